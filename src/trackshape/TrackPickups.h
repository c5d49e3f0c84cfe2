#pragma once
// Where the track file's pickups stand: on the road at their distance along the lap and their
// offset across it, facing the racing direction, each with the first waypoint ahead of it.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "trackshape/TrackCentreline.h"
#include "trackshape/TrackFile.h"
#include "trackshape/TrackResult.h"

namespace ironlap {

struct TrackWaypoint;

/// One placed pickup.
struct TrackPickup {
    TrackPickupKind kind = TrackPickupKind::Nitro;
    int entry = 0;                   ///< index in the file's "pickups" list
    float distance = 0;              ///< metres along the centreline from points[0]
    float offset = 0;                ///< metres to the right of the centreline
    glm::vec3 position{0};           ///< on the road surface
    glm::quat rotation{1, 0, 0, 0};  ///< local z along the racing direction, y the road's normal
    float coolDown = -1;             ///< s; −1: the template's
    int amount = -1;                 ///< −1: the template's
    int forwardWaypoint = 0;         ///< the first waypoint not yet passed at the pickup
};

/// Places the file's pickups; a pickup past the end of the lap or beside the road is an error
/// naming the file, the entry and the field.
TrackResult<std::vector<TrackPickup>> placeTrackPickups(const TrackFile& file, const TrackCentreline& line,
                                                        const std::vector<TrackWaypoint>& waypoints);

}  // namespace ironlap
