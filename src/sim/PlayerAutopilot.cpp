/*
 * Plays the player's side: it plans a smooth closed line round the track once, then answers what
 * the steering and buttons should do now. Whichever query comes first triggers the search for car,
 * keys and road. tilt() finds the line's point nearest the car and keeps it in hint_;
 * brakeButton() and nitroButton() look ahead from there, so they depend on tilt() being called as
 * the car moves. The button methods also keep state between calls, such as whether a button is
 * held.
 */
#include "sim/PlayerAutopilot.h"

#include <cmath>
#include <limits>

#include "combat/FreezeEffect.h"
#include "combat/GunAutoAiming.h"
#include "combat/ManualNitro.h"
#include "combat/RocketLauncher.h"
#include "sim/RoadOutline.h"
#include "track/TrackData.h"
#include "vehicle/InputController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {
constexpr float kGravity = 9.81f;  // m/s²
}  // namespace

void PlayerAutopilot::prepare(World& world) {
    if (!searched_) findTrack(world);
}

// Runs once, even when it finds nothing: a car or road added later is not noticed. If several cars
// are marked as the player's, the last one found is driven.
void PlayerAutopilot::findTrack(World& world) {
    searched_ = true;
    for (SimpleVehicle* v : world.findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) car_ = v;
    if (SimpleVehicle* car = car_.get()) {
        freeze_.reset(car->getComponent<FreezeEffect>());
        brakeKey_ = car->brakeKey;
    }
    if (const InputController* input = world.findComponent<InputController>()) tapKey_ = input->tapKey;
    const RoadOutline road = RoadOutline::of(world);
    // A closed line needs three points. With fewer, line_ stays empty, and steering, brake and
    // nitro all answer neutral.
    if (road.size() >= 3) planLine(road.centre, road.right, road.halfWidth);
}

void PlayerAutopilot::planLine(const std::vector<Vec3>& centre, const std::vector<Vec3>& right,
                               const std::vector<float>& half) {
    // Points every few metres between the waypoints, each free to slide across the road.
    std::vector<Vec3> base, across;
    // How far a point may slide to either side of the centre.
    std::vector<float> room;
    const size_t n = centre.size();
    for (size_t i = 0; i < n; ++i) {
        // The last waypoint joins the first, so the line is a loop.
        const size_t j = (i + 1) % n;
        // A gap of 30 m is cut into 7 pieces of about 4.3 m; a gap under 8 m stays whole.
        const int pieces = std::max(1, static_cast<int>(glm::length(centre[j] - centre[i]) / 4.0f));
        for (int k = 0; k < pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            base.push_back(centre[i] + (centre[j] - centre[i]) * t);
            Vec3 r = right[i] + (right[j] - right[i]) * t;
            // Flattened before it is normalized, so that sliding across the road never changes a
            // point's height.
            r.y = 0;
            across.push_back(glm::normalize(r));
            // Where the margin is wider than the half road, the room is 0 and the point stays on
            // the centre.
            room.push_back(std::max(0.0f, half[i] + (half[j] - half[i]) * t - edgeMargin));
        }
    }
    // Pull every point towards the middle of its neighbours (straightening the line) and keep
    // it on the road: the line settles where it bends least.
    const size_t m = base.size();
    std::vector<float> offset(m, 0.0f);
    std::vector<Vec3> p(base);
    // Points are moved in place, so a point already sees its predecessor's new position in the
    // same pass.
    for (int iteration = 0; iteration < 600; ++iteration) {
        for (size_t i = 0; i < m; ++i) {
            const Vec3 mid = (p[(i + m - 1) % m] + p[(i + 1) % m]) * 0.5f;
            // Only the part of the pull that runs across the road counts; points do not drift
            // along it and bunch up.
            const float wanted = offset[i] + glm::dot(mid - p[i], across[i]);
            offset[i] = glm::clamp(wanted, -room[i], room[i]);
            p[i] = base[i] + across[i] * offset[i];
        }
    }
    line_ = std::move(p);
    // The radius of turn at each point, through the points about 12 m before and after it.
    radius_.assign(m, 1e6f);
    for (size_t i = 0; i < m; ++i) {
        const Vec3 a = line_[(i + m - 3) % m], b = line_[i], c = line_[(i + 3) % m];
        const Vec2 ab(b.x - a.x, b.z - a.z), bc(c.x - b.x, c.z - b.z), ac(c.x - a.x, c.z - a.z);
        const float cross = std::fabs(ab.x * bc.y - ab.y * bc.x);
        // The radius of the circle through three points is the product of the sides over twice the
        // cross product. Sides 3, 4 and 5 give 60 / (2·12) = 2.5. Points nearly in a row would
        // divide by almost zero and keep the huge radius set above.
        if (cross > 1e-6f) radius_[i] = glm::length(ab) * glm::length(bc) * glm::length(ac) / (2 * cross);
    }
}

// From v² = grip·g·r, in m/s: a grip of 1 and a radius of 40 m allow about 19.8 m/s, or 71 km/h.
// Without a line there is no limit.
float PlayerAutopilot::cornerSpeed(size_t i) const {
    if (radius_.empty()) return std::numeric_limits<float>::infinity();
    return std::sqrt(cornerGripG * kGravity * radius_[i % radius_.size()]);
}

bool PlayerAutopilot::brakeButton(World& world) {
    if (!searched_) prepare(world);
    const SimpleVehicle* car = car_.get();
    const size_t n = line_.size();
    if (!car || n < 3 || cornerGripG <= 0 || !car->isStarted || !car->ControlledByPlayer) {
        braking_ = false;
        return false;
    }
    // Brake while some point ahead could not be reached at its corner speed braking from here
    // (with a little more room asked once the brake is on, so that it does not flutter).
    const float v = car->carSpeed / 3.6f;
    const float decel = brakingG * kGravity * (braking_ ? 1.15f : 1.0f);
    bool brake = false;
    float d = 0;
    for (size_t k = 0; k < n && d < brakeLookAhead && !brake; ++k) {
        const size_t i = (hint_ + k) % n;
        const float limit = cornerSpeed(i);
        // The right side is the square of the highest speed from which the car can still slow to
        // `limit` over d metres. With a limit of 20 m/s, 9.81 m/s² and 30 m it is 988.6, so
        // braking starts above 31.4 m/s.
        brake = v * v > limit * limit + 2 * decel * d;
        d += glm::length(line_[(i + 1) % n] - line_[i]);
    }
    braking_ = brake;
    return brake;
}

Vec3 PlayerAutopilot::tilt(World& world) {
    if (!searched_) findTrack(world);
    SimpleVehicle* car = car_.get();
    const size_t n = line_.size();
    if (!car || n < 3) return Vec3(0);
    const Vec3 pos = car->transform().position();
    // The nearest point of the line, searched near the last one (the car moves a few metres a frame).
    auto distanceTo = [&](size_t i) { return glm::length(Vec2(line_[i].x - pos.x, line_[i].z - pos.z)); };
    size_t best = hint_ % n;
    float bestDist = distanceTo(best);
    for (size_t k = 1; k < 10; ++k) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: from
        // point 2 of 100, five back is 97.
        for (size_t i : {(best + k) % n, (hint_ + n - k % n) % n}) {
            const float d = distanceTo(i);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
    }
    if (bestDist > 30) {  // lost: look everywhere
        for (size_t i = 0; i < n; ++i)
            if (const float d = distanceTo(i); d < bestDist) {
                bestDist = d;
                best = i;
            }
    }
    hint_ = best;
    // Walk the look-ahead distance along the line.
    float remaining = lookAhead + lookAheadPerKmh * car->carSpeed;
    if (tightTurnLookAhead > 0 && turnAhead(best, remaining) > kPi / 3) remaining += tightTurnLookAhead;
    Vec3 aim = line_[best];
    for (size_t k = 0; k < n && remaining > 0; ++k) {
        const Vec3 a = line_[(best + k) % n], b = line_[(best + k + 1) % n];
        const float len = glm::length(b - a);
        if (remaining <= len) {
            aim = a + (b - a) * (len > 0 ? remaining / len : 0.0f);
            break;
        }
        remaining -= len;
        aim = b;
    }
    if (lineOffset != 0) {
        const Vec3 along = line_[(best + 1) % n] - line_[best];
        // The heading turned a quarter to the right: +z becomes +x. The tiny term keeps
        // normalize() from dividing by zero when two points coincide.
        const Vec3 right = glm::normalize(Vec3(along.z, 0, -along.x) + Vec3(1e-6f, 0, 0));
        aim += right * lineOffset;
    }
    const Vec3 local = car->transform().inverseTransformPoint(aim);
    // The floor on z keeps the angle under 90° even for an aim behind the car, so it still steers
    // to the proper side.
    const float angle = std::atan2(local.x, std::max(local.z, 0.1f));
    return Vec3(glm::clamp(gain * angle, -maxTilt, maxTilt), 0, 0);
}

float PlayerAutopilot::turnAhead(size_t from, float metres) const {
    // The angle between the line's heading here and its heading `metres` further on.
    const size_t n = line_.size();
    size_t k = from;
    // Stops after one lap at the latest, also when the line has no length.
    for (float walked = 0; walked < metres && k < from + n; ++k)
        walked += glm::length(line_[(k + 1) % n] - line_[k % n]);
    const Vec3 a = line_[(from + 1) % n] - line_[from % n], b = line_[(k + 1) % n] - line_[k % n];
    const float la = glm::length(Vec2(a.x, a.z)), lb = glm::length(Vec2(b.x, b.z));
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the cosine just past 1, for which acos gives NaN.
    return std::acos(std::clamp((a.x * b.x + a.z * b.z) / (la * lb), -1.0f, 1.0f));
}

bool PlayerAutopilot::gunButton(World& world) {
    if (!searched_) prepare(world);
    const SimpleVehicle* car = car_.get();
    if (!car) return false;
    if (!aimersFound_) {
        aimersFound_ = true;
        // Guns that fire by themselves need no button and are left out. The list is gathered once,
        // so guns added later are not seen.
        for (GunAutoAiming* aimer : car->object().getComponentsInChildren<GunAutoAiming>(true))
            if (!aimer->autoFire) aimers_.emplace_back(aimer);
    }
    for (const Ref<GunAutoAiming>& aimer : aimers_)
        if (aimer && aimer->currentTargetTransform) return true;
    return false;
}

bool PlayerAutopilot::rocketButton(World& world) {
    if (!searched_) prepare(world);
    const SimpleVehicle* car = car_.get();
    if (!car) return false;
    if (!launchersFound_) {
        launchersFound_ = true;
        for (RocketLauncher* l : car->object().getComponentsInChildren<RocketLauncher>(true))
            launchers_.emplace_back(l);
    }
    if (rocketHeld_) {  // let go after one frame, so that the next press is a new one
        rocketHeld_ = false;
        return false;
    }
    const double now = world.time().time;
    // The time is stored only on an actual press, so without a target or a loaded launcher the
    // next frame tries again.
    if (now - lastRocketPress_ < rocketInterval) return false;
    const TrackData* track = car->trackData.get();
    if (!track) return false;
    bool loaded = false;
    for (const Ref<RocketLauncher>& l : launchers_)
        if (l && l->isAvailable && l->ammo > 0) loaded = true;
    if (!loaded || !track->NearestAliveForwardCarTransform(rocketReach, car->object(), 5, -1)) return false;
    rocketHeld_ = true;
    lastRocketPress_ = now;
    return true;
}

bool PlayerAutopilot::freezeTap(World& world) {
    if (!searched_) prepare(world);
    const FreezeEffect* freeze = freeze_.get();
    if (!freeze || !freeze->isActivated || freeze->timeLeft <= 0) {
        // Forgets the start, so that the next freeze waits out the reaction time afresh.
        frozenAt_ = -1;
        return false;
    }
    const double now = world.time().time;
    if (frozenAt_ < 0) frozenAt_ = now;
    const double tapping = now - frozenAt_ - tapReaction;
    if (tapping < 0 || tapsPerSecond <= 0) return false;
    // Down for the first half of every tap's period, up for the second.
    const double period = 1.0 / tapsPerSecond;
    // At 5 taps a second the key is down for 0.1 s and up for 0.1 s.
    return std::fmod(tapping, period) < period * 0.5;
}

float PlayerAutopilot::angleAlongLine(float metres) const {
    const SimpleVehicle* car = car_.get();
    const size_t n = line_.size();
    // Wider than any angle measured below, which stays under 90°.
    if (!car || n < 3) return 180;
    float remaining = metres;
    Vec3 point = line_[hint_ % n];
    for (size_t k = 0; k < n && remaining > 0; ++k) {
        const Vec3 a = line_[(hint_ + k) % n], b = line_[(hint_ + k + 1) % n];
        const float len = glm::length(b - a);
        point = remaining <= len && len > 0 ? a + (b - a) * (remaining / len) : b;
        remaining -= len;
    }
    const Vec3 local = car->transform().inverseTransformPoint(point);
    return std::abs(std::atan2(local.x, std::max(local.z, 0.1f))) * 57.29578f;
}

bool PlayerAutopilot::nitroButton(World& world) {
    if (!searched_) prepare(world);
    const SimpleVehicle* car = car_.get();
    if (!nitroFound_ && car) {
        // Set only once there is a car, so the search is not used up before.
        nitroFound_ = true;
        nitro_.reset(car->getComponent<ManualNitro>());
    }
    const ManualNitro* nitro = nitro_.get();
    if (!car || !nitro || !car->isStarted || !car->ControlledByPlayer || nitro->useTime <= 0) {
        nitroHeld_ = false;
        return false;
    }
    // Looked at along the line, from its point nearest the car (as tilt() found it this frame).
    const bool straight = angleAlongLine(straightLength * 0.4f) < straightAngle &&
                          angleAlongLine(straightLength) < straightAngle;
    const float share = nitro->useTimer / nitro->useTime;
    // Starting and going on have separate thresholds: with 0.8 and 0.2, say, nitro starts at 80 %
    // and is held down to 20 %, instead of switching at one level. The division above is safe from
    // zero because useTime was checked.
    nitroHeld_ = straight && share >= (nitroHeld_ ? nitroStopShare : nitroStartShare);
    return nitroHeld_;
}

}  // namespace ironlap
