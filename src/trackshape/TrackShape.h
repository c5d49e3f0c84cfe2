#pragma once
// Everything a race scene needs from one track description: waypoints with their braking hints,
// the road, kerbs, markings, verges and barriers as meshes, the six-car start grid just past the
// finish line, the finish trigger, the camera's intro flight, the scenery beside the track and
// the pickups on it.
// Built once from a TrackFile; pure geometry, no engine objects.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "trackshape/TrackCentreline.h"
#include "trackshape/TrackCoins.h"
#include "trackshape/TrackFile.h"
#include "trackshape/TrackMesh.h"
#include "trackshape/TrackPickups.h"
#include "trackshape/TrackResult.h"

namespace ironlap {

/// One waypoint, in racing order; index 0 lies on the finish line.
struct TrackWaypoint {
    int index = 0;
    float distance = 0;          ///< metres along the centreline from points[0]
    glm::vec3 position{0};       ///< centre of the road surface
    glm::vec3 forward{0, 0, 1};  ///< racing direction
    glm::vec3 right{1, 0, 0};    ///< across the road, to the right
    glm::vec3 up{0, 1, 0};
    glm::quat rotation{1, 0, 0, 0};  ///< forward as local z, right as local x
    float roadWidth = 0;             ///< metres, edge to edge
    int softBrake = 0;               ///< km/h: a bot heading here eases off above this (0: no limit)
    int hardBrake = 0;               ///< km/h: a bot heading here brakes hard above this (0: no limit)
    bool inTurn = false;             ///< the road bends tighter than speedLimits.inTurnRadius here
    float turnRadius = 0;  ///< tightest radius on the way to this waypoint, metres (infinity: straight)
};

/// One car's place on the start grid.
struct TrackGridSlot {
    int slot = 0;                ///< 0..5; 0 and 1 are the front row
    int row = 0;                 ///< 0 front, 2 back
    int column = 0;              ///< 0 left, 1 right
    float distance = 0;          ///< metres along the centreline
    glm::vec3 position{0};       ///< on the road surface (lift by the car's own ride height)
    glm::vec3 forward{0, 0, 1};  ///< racing direction
    glm::quat rotation{1, 0, 0, 0};
    int currentWaypoint = 0;  ///< the first waypoint ahead of the car: the car's start value
};

/// The trigger box of the finish line (FinishCollider).
struct TrackFinishTrigger {
    float distance = 0;              ///< metres along the centreline
    glm::vec3 centre{0};             ///< centre of the box
    glm::quat rotation{1, 0, 0, 0};  ///< local z along the racing direction
    glm::vec3 size{0};               ///< metres: x across the road, y up, z along
};

/// One key of the camera's intro flight.
struct TrackCameraPose {
    float time = 0;  ///< seconds from the start of the flight
    glm::vec3 position{0};
    glm::vec3 target{0};             ///< the point looked at
    glm::quat rotation{1, 0, 0, 0};  ///< looking along local z at the target, up near world up
};

/// One placed scenery object.
struct TrackSceneryInstance {
    TrackSceneryKind kind = TrackSceneryKind::Tree;
    glm::vec3 position{0};  ///< on the ground
    float yaw = 0;          ///< degrees about y; positive turns local z towards x
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};  ///< of the kind's model; a stand's x is its length / 10 m
    float radius = 0;    ///< footprint kept clear of the road and of other objects, metres
};

/// A bend of the road: a run of the centreline tighter than speedLimits.inTurnRadius.
struct TrackTurn {
    float start = 0;       ///< metres along the centreline
    float end = 0;         ///< metres (past start, may exceed the lap length when it wraps)
    float apex = 0;        ///< metres: where it is tightest
    float minRadius = 0;   ///< metres
    int direction = 0;     ///< +1 right, −1 left
    bool chicane = false;  ///< part of a quick left-right (or right-left) pair
};

/// The meshes of a track. road and verges are colliders, and barrierWalls, the barriers made at
/// least kBarrierWallHeight tall and never drawn (a car shoved or spun in a pack must not get over
/// a wall it could climb); kerbs, markings and barriers (at their own height) are drawn only.
struct TrackMeshes {
    static constexpr float kBarrierWallHeight = 3.0f;  ///< m above the road
    TrackMesh road;
    TrackMesh kerbs;
    TrackMesh markings;
    TrackMesh verges;
    TrackMesh barriers;
    TrackMesh barrierWalls;
    TrackMesh ground;  ///< a flat plane under the whole track
};

/// The geometry of one track, made from its description.
class TrackShape {
public:
    static constexpr int kGridSize = 6;       ///< cars on the grid
    static constexpr int kMaxWaypoints = 99;  ///< the race order counts waypoints in hundreds

    /// Builds the track; a description that cannot make a drivable track gives an error naming
    /// the file and the point or field at fault.
    static TrackResult<TrackShape> build(const TrackFile& file);

    const std::string& name() const { return name_; }
    const TrackFile& file() const { return file_; }
    const TrackCentreline& centreline() const { return line_; }
    /// Length of the lap along the centreline, metres.
    float length() const { return line_.length(); }
    /// Tightest turn radius of the lap, metres, and where it is.
    float minTurnRadius() const { return minRadius_; }
    float minTurnRadiusDistance() const { return minRadiusDistance_; }
    /// Distance of the finish line along the centreline, metres.
    float finishDistance() const { return finish_.distance; }

    const std::vector<TrackWaypoint>& waypoints() const { return waypoints_; }
    const std::vector<TrackTurn>& turns() const { return turns_; }
    const std::array<TrackGridSlot, kGridSize>& grid() const { return grid_; }
    const TrackFinishTrigger& finish() const { return finish_; }
    const std::vector<TrackCameraPose>& cameraPath() const { return camera_; }
    const std::vector<TrackSceneryInstance>& scenery() const { return scenery_; }
    const std::vector<TrackPickup>& pickups() const { return pickups_; }
    const std::vector<TrackCoin>& coins() const { return coins_; }
    const TrackMeshes& meshes() const { return meshes_; }

    /// Distance from the centreline to the outer face of either barrier at a distance along
    /// the lap, metres.
    float outerOffset(float distance) const;
    /// The first waypoint not yet passed from a position, as the track registry finds it: the
    /// nearest waypoint, or the one after it when the position is on or past its plane.
    int nearestForwardWaypoint(glm::vec3 position) const;

private:
    std::string name_;
    TrackFile file_;
    TrackCentreline line_;
    float minRadius_ = 0;
    float minRadiusDistance_ = 0;
    std::vector<TrackWaypoint> waypoints_;
    std::vector<TrackTurn> turns_;
    std::array<TrackGridSlot, kGridSize> grid_{};
    TrackFinishTrigger finish_;
    std::vector<TrackCameraPose> camera_;
    std::vector<TrackSceneryInstance> scenery_;
    std::vector<TrackPickup> pickups_;
    std::vector<TrackCoin> coins_;
    TrackMeshes meshes_;
};

}  // namespace ironlap
