/*
 * Finds the track registry by the name of its scene object and copies the waypoints into plain
 * lists of positions, axes and half widths.
 */
#include "sim/RoadOutline.h"

#include "track/TrackData.h"
#include "track/WayPoint.h"

namespace ironlap {

TrackData* RoadOutline::registryOf(World& world) {
    SceneObject* o = world.find("TrackData");
    return o ? o->getComponent<TrackData>() : nullptr;
}

RoadOutline RoadOutline::of(World& world) {
    RoadOutline road;
    const TrackData* track = registryOf(world);
    if (!track) return road;
    for (size_t i = 0; i < track->waypoints.size(); ++i) {
        const SceneObject* wp = track->waypoints[i].get();
        // Skipped in all three lists, so they stay equally long, but later outline indices then
        // lag behind the registry's.
        if (!wp) continue;
        road.centre.push_back(wp->transform().position());
        road.right.push_back(wp->transform().right());
        const WayPoint* data = i < track->waypointsDATA.size() ? track->waypointsDATA[i].get() : nullptr;
        road.halfWidth.push_back(data ? data->roadWidth * 0.5f : 2.0f);
    }
    return road;
}

}  // namespace ironlap
