/*
 * Steers by chasing a point ahead on the centreline. The first call stores the waypoint positions,
 * treated as a closed loop; each call then projects the car onto the nearest segment, walks on by
 * a speed-dependent distance and turns the bearing of the point reached into a clamped tilt.
 */
#include "game/PlayerAutopilot.h"

#include <cmath>
#include <limits>

#include "track/registry/TrackData.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void PlayerAutopilot::findTrack(World& world) {
    searched_ = true;
    if (SceneObject* o = world.find("TrackData"))
        if (TrackData* track = o->getComponent<TrackData>())
            for (const Ref<SceneObject>& wp : track->waypoints)
                if (wp) centre_.push_back(wp->transform().position());
    for (SimpleVehicle* v : world.findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) car_ = v;
}

Vec3 PlayerAutopilot::tilt(World& world) {
    if (!searched_) findTrack(world);
    SimpleVehicle* car = car_.get();
    const size_t n = centre_.size();
    if (!car || n < 2) return Vec3(0);
    const Vec3 pos = car->transform().position();
    // Where the car is along the centreline: the nearest segment and the point on it.
    size_t seg = 0;
    float bestDist = std::numeric_limits<float>::max();
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 a = centre_[i], b = centre_[(i + 1) % n];
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? glm::clamp(glm::dot(pos - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(pos - (a + ab * t));
        if (d < bestDist) {
            bestDist = d;
            seg = i;
            along = t * std::sqrt(len2);
        }
    }
    // Walk the look-ahead distance along the centreline from there.
    float remaining = lookAhead + lookAheadPerKmh * car->carSpeed + along;
    // The walk starts at the segment's first point, not at the car, which is why remaining
    // includes along: at 50 km/h and 4 m into the segment it is 9 + 6 + 4 = 19 m.
    Vec3 aim = centre_[seg];
    for (size_t k = 0; k < n; ++k) {
        const Vec3 a = centre_[(seg + k) % n], b = centre_[(seg + k + 1) % n];
        const float len = glm::length(b - a);
        if (remaining <= len) {
            aim = a + (b - a) * (len > 0 ? remaining / len : 0.0f);
            break;
        }
        remaining -= len;
        aim = b;
    }
    const Vec3 local = car->transform().inverseTransformPoint(aim);
    // The floor of 0.1 m keeps the angle within a quarter turn when the point lies beside or
    // behind the car. A point 2 m right and 10 m ahead gives about 0.2 rad, hence 0.43 g.
    const float angle = std::atan2(local.x, std::max(local.z, 0.1f));
    return Vec3(glm::clamp(gain * angle, -maxTilt, maxTilt), 0, 0);
}

}  // namespace ironlap
