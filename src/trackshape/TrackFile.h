#pragma once
// A track as its author describes it: a closed loop of control points with road widths, and the
// few settings from which TrackShape makes the waypoints, road, barriers, start grid, finish,
// camera flight and scenery. docs/track-format.md describes the file for authors.
//
// Coordinates: metres, y up, z forward, x right. Angles in degrees.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "trackshape/TrackResult.h"
#include "trackshape/TrackTheme.h"

namespace ironlap {

/// One control point of the centreline, in racing order.
struct TrackControlPoint {
    float x = 0;      ///< metres
    float z = 0;      ///< metres
    float y = 0;      ///< height of the road surface, metres
    float width = 0;  ///< full road width (asphalt, edge to edge), metres
    float bank = 0;   ///< degrees; positive tips the road down towards its right edge
};

/// Where the finish line lies: a distance along the centreline from points[0], or a point.
struct TrackFinishSettings {
    float distance = 0;  ///< metres along the centreline from points[0] (used when point < 0)
    int point = 0;       ///< index of a control point, or −1 to use distance
};

/// Grass (or gravel) strips between the road edge and the barrier.
struct TrackVergeSettings {
    float width = 4;  ///< metres on each side
};

/// The walls that keep cars on the track, at the outer edge of each verge.
struct TrackBarrierSettings {
    float height = 1.2f;     ///< metres
    float thickness = 0.6f;  ///< metres
};

/// Red and white kerbs laid on the road edges through the turns.
struct TrackKerbSettings {
    float width = 1.0f;        ///< metres, measured inwards from the road edge
    float blockLength = 2.0f;  ///< metres of one coloured block
    float turnRadius = 120;    ///< kerbs where the turn is tighter than this, metres
};

/// How the bots' braking hints are worked out from the curvature ahead.
struct TrackSpeedSettings {
    float lateralGrip = 1.0f;  ///< sideways acceleration at the grip limit, in g (hardBrake)
    float softGrip = 0.8f;     ///< sideways acceleration at which bots start easing off, in g (softBrake)
    float braking = 0.6f;      ///< deceleration a bot can count on before a turn, in g
    float noLimitAbove = 200;  ///< km/h: limits at or above this are dropped (both hints 0)
    float inTurnRadius = 150;  ///< metres: a waypoint is inTurn where the road bends tighter
};

/// The six-car start grid, two columns by three rows, just past the finish line.
struct TrackGridSettings {
    float distance = 8;         ///< metres from the finish line to the last row
    float rowSpacing = 8;       ///< metres between rows
    float columnOffset = 3.2f;  ///< metres from the centreline to each column
    float stagger = 3;          ///< metres the left column stands ahead of the right one
};

/// The camera's flight along the last stretch of the lap, ending behind the grid.
struct TrackCameraSettings {
    float duration = 5;      ///< seconds
    float length = 500;      ///< metres of track flown over
    float startHeight = 40;  ///< metres above the road at the start of the flight
    float endHeight = 5;     ///< metres above the road at the end (the chase camera's height)
    float endDistance = 10;  ///< metres behind the last grid row at the end
    float lookAhead = 40;    ///< metres ahead along the track that the camera looks at
    int keys = 26;           ///< number of poses
};

/// Surface colours, linear RGBA in 0..1.
struct TrackColours {
    glm::vec4 road{0.23f, 0.23f, 0.25f, 1};
    glm::vec4 kerbA{0.80f, 0.10f, 0.10f, 1};
    glm::vec4 kerbB{0.95f, 0.95f, 0.95f, 1};
    glm::vec4 marking{0.92f, 0.92f, 0.92f, 1};
    glm::vec4 verge{0.30f, 0.52f, 0.22f, 1};
    glm::vec4 barrier{0.75f, 0.75f, 0.78f, 1};
    glm::vec4 barrierTop{0.85f, 0.20f, 0.15f, 1};
};

/// Kinds of scenery object; the game draws each with its own model (TrackTheme::scenery).
enum class TrackSceneryKind { Tree, Pine, Bush, Rock, Stand };

/// Which side of the track a scenery rule fills, looking along the racing direction.
enum class TrackSide { Left, Right, Both };

/// One rule that scatters (or places) scenery beside the track.
struct TrackSceneryRule {
    TrackSceneryKind kind = TrackSceneryKind::Tree;
    uint32_t seed = 1;      ///< the same seed gives the same placement
    float density = 0;      ///< objects per 100 m of track on each side (when `at` is empty)
    std::vector<float> at;  ///< metres along the centreline: one object at each (else density)
    TrackSide side = TrackSide::Both;
    float offsetMin = 2;  ///< metres beyond the barrier's outer face
    float offsetMax = 20;
    float scaleMin = 1;
    float scaleMax = 1;
    float length = 24;  ///< metres, stands only: along the track
};

/// Kinds of pickup a track places, in the game's own order of pickup kinds; the game stands each
/// on its kind's template.
enum class TrackPickupKind { Nitro, Freeze, Repair, Rocket, Shield, Bullet, SimpleMissile };
constexpr int kTrackPickupKinds = 7;

/// One pickup standing on the road.
struct TrackPickupPlace {
    TrackPickupKind kind = TrackPickupKind::Nitro;
    float at = 0;         ///< metres along the centreline from points[0]
    float offset = 0;     ///< metres to the right of the centreline (negative: to the left)
    float coolDown = -1;  ///< s away after being collected; −1: the kind's template decides
    int amount = -1;      ///< what the kind hands out (rounds, missiles, percent); −1: the template's
};

/// A row of coins along the road: `count` coins `spacing` metres apart from `at` on, their offset
/// going evenly from `offset` (the first) to `toOffset` (the last), so that a row can cross the road.
struct TrackCoinRow {
    float at = 0;        ///< metres along the centreline from points[0] to the first coin
    float offset = 0;    ///< metres to the right of the centreline of the first coin
    float toOffset = 0;  ///< metres to the right of the centreline of the last coin (default: offset)
    int count = 1;       ///< coins in the row
    float spacing = 6;   ///< metres between coins along the road
};

/// The whole description of one track, checked and with every default filled in.
struct TrackFile {
    std::string source;          ///< how errors name the file ("tracks/Level1.track.json")
    std::string name;            ///< the track's name ("Level1")
    float waypointSpacing = 25;  ///< metres between waypoints (adjusted to divide the lap evenly)
    std::vector<TrackControlPoint> points;
    TrackFinishSettings finish;
    TrackVergeSettings verge;
    TrackBarrierSettings barrier;
    TrackKerbSettings kerbs;
    TrackSpeedSettings speedLimits;
    TrackGridSettings grid;
    TrackCameraSettings camera;
    TrackColours colours;
    TrackTheme theme;
    std::vector<TrackSceneryRule> scenery;
    std::vector<TrackPickupPlace> pickups;
    std::vector<TrackCoinRow> coins;

    /// Reads and checks the JSON text of a track; `source` names it in the error text.
    static TrackResult<TrackFile> parse(std::string_view text, std::string source);
    /// Reads and checks a track file from disk; `source` (default: the path) names it in errors.
    static TrackResult<TrackFile> load(const std::string& path, std::string source = {});
};

/// The name used in track files for a scenery kind ("tree", "stand", ...).
std::string_view sceneryKindName(TrackSceneryKind kind);
/// The name used in track files (and by the pickup templates) for a pickup kind ("Nitro", ...).
std::string_view pickupKindName(TrackPickupKind kind);
/// Whether a pickup of the kind hands out an amount (the shield and the freeze do not).
bool pickupKindHasAmount(TrackPickupKind kind);

}  // namespace ironlap
