#pragma once
// The road as the simulator's tools see it: the waypoints' positions, their right axes and half
// the road's width at each, in track order, read from the scene's track registry.

#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

class TrackData;

struct RoadOutline {
    std::vector<Vec3> centre;      ///< waypoint positions, m
    std::vector<Vec3> right;       ///< unit right axis of each waypoint
    std::vector<float> halfWidth;  ///< m, half of each waypoint's roadWidth (2 m without a record)

    /// The registry on the scene object "TrackData", or null.
    static TrackData* registryOf(World& world);
    /// The outline of the registry's waypoints; empty without a registry.
    static RoadOutline of(World& world);
    size_t size() const { return centre.size(); }
};

}  // namespace ironlap
