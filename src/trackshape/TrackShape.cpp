/*
 * Turns a track description into a finished TrackShape, or into the first error met on the way.
 * The centreline is sampled first and everything else is measured along it. The finish distance
 * then fixes the waypoints, which in turn feed the start grid and the pickups. The meshes come
 * last because they need the grid, the ground height and the reach of the scenery. A failing step
 * returns at once, and the half-filled shape is dropped with it.
 */
#include "trackshape/TrackShape.h"

#include <algorithm>
#include <cstdio>

#include "trackshape/TrackCameraPath.h"
#include "trackshape/TrackGeometryCheck.h"
#include "trackshape/TrackGrid.h"
#include "trackshape/TrackMeshBuilder.h"
#include "trackshape/TrackScenery.h"
#include "trackshape/TrackWaypointPlanner.h"

namespace ironlap {
namespace {

constexpr float kCentrelineStep = 1.0f;  // metres between centreline samples
constexpr float kGroundDrop = 0.05f;     // metres the ground plane lies below the lowest road
constexpr float kGroundRoom = 40.0f;     // metres of ground beyond the farthest scenery

}  // namespace

float TrackShape::outerOffset(float distance) const {
    return trackOuterOffset(file_, line_.at(distance).width);
}

int TrackShape::nearestForwardWaypoint(glm::vec3 position) const {
    return nearestForwardTrackWaypoint(waypoints_, position);
}

TrackResult<TrackShape> TrackShape::build(const TrackFile& file) {
    using Result = TrackResult<TrackShape>;
    if (file.points.size() < 4)
        return Result::failure(file.source + ": points: at least 4 control points needed");

    TrackShape shape;
    shape.name_ = file.name;
    shape.file_ = file;
    shape.line_ = TrackCentreline::build(file.points, kCentrelineStep);
    const TrackCentreline& line = shape.line_;
    // An empty string means the geometry passed; any other text becomes the failure before more is
    // derived from the line.
    if (std::string error = checkTrackGeometry(file, line); !error.empty()) return Result::failure(error);

    // Starting from infinity lets the first finite radius win, and the strict test keeps the
    // earlier sample on a tie. On a lap with no finite radius the distance stays at its initial 0.
    shape.minRadius_ = std::numeric_limits<float>::infinity();
    for (const TrackCentrePoint& p : line.samples()) {
        if (p.radius() < shape.minRadius_) {
            shape.minRadius_ = p.radius();
            shape.minRadiusDistance_ = p.distance;
        }
    }

    // The finish line, and waypoint 0 on it.
    float finish = file.finish.distance;
    // A point index of 0 or more overrides finish.distance. A plain distance must be less than the
    // lap length: on a 900 m lap, 900 is already refused.
    if (file.finish.point >= 0) {
        finish = line.pointDistance(file.finish.point);
    } else if (finish >= line.length()) {
        char buf[128];
        std::snprintf(buf, sizeof buf, ": finish.distance: %.1f m is past the end of the %.1f m lap", finish,
                      line.length());
        return Result::failure(file.source + buf);
    }

    auto waypoints = planTrackWaypoints(file, line, finish);
    if (!waypoints) return Result::failure(waypoints.error());
    shape.waypoints_ = std::move(waypoints.value());
    shape.turns_ = findTrackTurns(line, file.speedLimits.inTurnRadius, finish);

    auto grid = buildTrackGrid(file, line, finish, shape.waypoints_);
    if (!grid) return Result::failure(grid.error());
    shape.grid_ = grid.value();
    shape.finish_ = buildTrackFinish(file, line, finish);
    shape.camera_ = buildTrackCameraPath(file, line, finish + file.grid.distance);

    float lowest = line.samples().front().position.y;
    for (const TrackCentrePoint& p : line.samples()) lowest = std::min(lowest, p.position.y);
    // A lowest road sample at 2.00 m puts the ground at 1.95 m, so the plane never coincides with
    // the road surface there.
    const float ground = lowest - kGroundDrop;
    auto scenery = placeTrackScenery(file, line, ground);
    if (!scenery) return Result::failure(scenery.error());
    shape.scenery_ = std::move(scenery.value());
    auto pickups = placeTrackPickups(file, line, shape.waypoints_);
    if (!pickups) return Result::failure(pickups.error());
    shape.pickups_ = std::move(pickups.value());
    auto coins = placeTrackCoins(file, line);
    if (!coins) return Result::failure(coins.error());
    shape.coins_ = std::move(coins.value());

    // The farthest anything may stand from the centreline: the widest barrier offset of the lap,
    // or a scenery rule's outer limit plus its full length. An offsetMax of 30 and a length of 20
    // add 50 m to the barrier offset.
    float reach = 0;
    for (const TrackCentrePoint& p : line.samples()) reach = std::max(reach, trackOuterOffset(file, p.width));
    for (const TrackSceneryRule& rule : file.scenery)
        reach = std::max(reach, trackOuterOffset(file, 40) + rule.offsetMax + rule.length);
    shape.meshes_ = buildTrackMeshes(file, line, finish, shape.grid_, ground, reach + kGroundRoom);
    return Result::success(std::move(shape));
}

}  // namespace ironlap
