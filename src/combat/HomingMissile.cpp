/*
 * Flies one missile from launch until it is used again. Activate resets the flight; frameUpdate
 * runs the launch timer, starts the target loop and keeps the waypoint fresh, while afterFrame
 * steers in Navigate and then moves in MoveForward. SwitchTarget gives those two the target, the
 * aim offset and the turn rate. It also clears `skipping`, which MoveForward sets and Navigate
 * obeys from the following frame. Waypoints, targets and the player's car all come from the track
 * registry found when the missile is created.
 */
#include "combat/HomingMissile.h"

#include <algorithm>

#include "combat/MissileWarhead.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/TrailRenderer.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

/// Linear interpolation of rotations along the shorter way, normalised.
Quat lerpRotation(Quat from, Quat to, float t) {
    // q and -q are the same rotation, but with a negative dot product the blend would go the long
    // way round.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                               from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

void HomingMissile::describe(ComponentType<HomingMissile>& t) {
    t.name("HomingMissile")
        .field("movementSpeed", &HomingMissile::movementSpeed)
        .range(0, 1000)
        .field("dangerDistance", &HomingMissile::dangerDistance)
        .range(0, 1000)
        .field("aimingSpeed", &HomingMissile::aimingSpeed)
        .range(0, 1000)
        .field("seekRadius", &HomingMissile::seekRadius)
        .range(0, 100000)
        .message("Activate", &HomingMissile::Activate)
        .message("LookAtNearestWP", &HomingMissile::LookAtNearestWP)
        .message("SwitchTarget", &HomingMissile::SwitchTarget);
}

void HomingMissile::created() {
    warhead.reset(getComponent<MissileWarhead>());
    if (SceneObject* registry = world().find("TrackData"))
        trackData.reset(registry->getComponent<TrackData>());
    trail.reset(getComponentInChildren<TrailRenderer>(true));
    // Read before Activate sets the trail's time to 0, or the authored length would be lost.
    if (TrailRenderer* t = trail.get()) railTimeDefault = t->time;
    Activate();
}

void HomingMissile::Activate() {
    if (TrailRenderer* t = trail.get()) t->time = 0;  // hidden until it is clear of the launcher
    trailTimer = 0.1f;
    unnavigatedFlightTimer = 0.1f;
    currentTargetTransform.reset();
    currentMovementSpeed = movementSpeed;
    // A copy from the pool starts a new chase: the last flight's warning and give-up are over.
    skipping = false;
    followThePlayer = false;
    stopSequence("TrackTargets");
}

bool HomingMissile::chasingPlayer() const {
    const SceneObject* target = currentTargetTransform.get();
    const TrackData* track = trackData.get();
    return target && track && target == track->playerTransform.get();
}

void HomingMissile::storeWaypoint(int index) {
    const TrackData* track = trackData.get();
    // An index out of range leaves the last waypoint in place, so steering keeps the point it had.
    if (!track || index < 0 || index >= static_cast<int>(track->waypoints.size())) return;
    const SceneObject* wp = track->waypoints[static_cast<size_t>(index)].get();
    if (!wp) return;
    currentWaypoint = index;
    wpPosition = wp->transform().position();
    // Levelled to the missile, so that following waypoints doesn't make it climb or dive.
    wpPosition.y = transform().position().y;
}

void HomingMissile::frameUpdate() {
    if (trailTimer > 0) {
        trailTimer -= world().time().deltaTime;
        // Reached once per launch, because trailTimer then stays at or below 0 until the next
        // Activate.
        if (trailTimer <= 0) {
            if (TrailRenderer* t = trail.get()) t->time = railTimeDefault;
            stopSequence("TrackTargets");
            startSequence("TrackTargets", TrackTargets());
        }
    }
    // A missile chasing the player doesn't steer by waypoints unless it is skipping, so only then
    // is the lookup left out. In the other cases the waypoint and its height are renewed every
    // frame.
    if (!currentTargetTransform || skipping || !chasingPlayer())
        if (const TrackData* track = trackData.get())
            storeWaypoint(track->NearestForwardWPIndex(transform().position()));
}

Sequence HomingMissile::TrackTargets() {
    for (;;) {
        SwitchTarget();
        co_await waitSeconds(kTrackingInterval);
    }
}

void HomingMissile::afterFrame() {
    Navigate(world().time().deltaTime);
}

void HomingMissile::LookAtNearestWP() {
    const TrackData* track = trackData.get();
    if (!track) return;
    storeWaypoint(track->NearestForwardWPIndex(transform().position()));
    const Vec3 toward = wpPosition - transform().position();
    if (glm::length(toward) > 1e-4f) transform().setRotation(quatLookRotation(glm::normalize(toward)));
}

void HomingMissile::Navigate(float dt) {
    if (unnavigatedFlightTimer > 0) {
        unnavigatedFlightTimer -= dt;
        // The first turn is a snap to the waypoint; the ones after it are gradual.
        if (unnavigatedFlightTimer <= 0) LookAtNearestWP();
    }
    if (unnavigatedFlightTimer <= 0) {
        const SceneObject* target = currentTargetTransform.get();
        const Vec3 point =
            !target || skipping ? wpPosition : target->transform().position() + currentTargetingOffset;
        const Vec3 toward = point - transform().position();
        if (glm::length(toward) > 1e-4f) {
            const Quat wanted = quatLookRotation(glm::normalize(toward));
            // At a turn rate of 20 a 0.02 s frame turns 0.4 of the way; from 0.05 s on the cap of
            // 1 makes the missile face the point at once.
            transform().setRotation(
                lerpRotation(transform().rotation(), wanted, std::min(dt * currentAimingSpeed, 1.0f)));
        }
    }
    MoveForward(dt);
}

void HomingMissile::SwitchTarget() {
    SceneObject* target = nullptr;
    if (const TrackData* track = trackData.get()) {
        const MissileWarhead* w = warhead.get();
        target = track->NearestAliveForwardCarTransform(seekRadius, object(), kMinForwardDistance,
                                                        w ? w->ownerCarID : -1);
    }
    currentTargetTransform.reset(target);
    skipping = false;
    if (chasingPlayer()) {
        // A sideways miss of up to 3 m either way, drawn anew at every choice.
        targetingOffset.x = currentTargetingOffset.x = world().random().value() * 6 - 3;
        currentTargetingOffset.y = targetingOffset.y;
        currentTargetingOffset.z = targetingOffset.z;
        currentAimingSpeed = aimingSpeed;
        // Set back at every choice, so the growth of 1 m per second in a turn adds only about 0.25
        // m before it starts over.
        dangerDistanceCurrent = dangerDistance;
    } else {
        targetingOffset.x = 0;
        currentTargetingOffset = Vec3(0);
        currentAimingSpeed = aimingSpeed;
    }
}

void HomingMissile::MoveForward(float dt) {
    const SceneObject* target = currentTargetTransform.get();
    SimpleVehicle* player = nullptr;
    if (target && chasingPlayer()) {
        // Looked up once and kept. If the player's vehicle is no SimpleVehicle, `player` stays
        // null and the missile cruises as it does behind a slow car.
        if (!player_) player_.reset(dynamic_cast<SimpleVehicle*>(trackData->playerVehicle.get()));
        player = player_.get();
    }
    // With the factor 0.92 the limit of 80 m/s is passed above a carSpeed of about 313.
    if (player && player->carSpeed / 3.6f * 0.92f > kFastPlayerSpeed) {
        const float d = glm::length(target->transform().position() - transform().position());
        const TrackData& track = *trackData;
        const auto wp = static_cast<size_t>(player->currentWaypoint);
        // A negative currentWaypoint becomes a huge size_t and fails the range test, which then
        // counts as not being in a turn.
        const WayPoint* data = wp < track.waypointsDATA.size() ? track.waypointsDATA[wp].get() : nullptr;
        if (data && data->inTurn) {
            // In a turn the aim drifts out towards ten times the drawn miss, 15 m for a draw of
            // 1.5 m, at half the rate at which it comes back on a straight.
            currentTargetingOffset.x =
                lerpClamped(currentTargetingOffset.x, 10 * targetingOffset.x, dt * 0.5f);
            localTargetCoords = transform().inverseTransformPoint(target->transform().position());
            dangerDistanceCurrent += dt;
            // The sideways distance is measured in the missile's own frame. Giving up here also
            // ends the shadowing in this same frame, through the test below.
            if (std::abs(localTargetCoords.x) > 3) skipping = true;
        } else {
            dangerDistanceCurrent = std::max(0.0f, dangerDistanceCurrent - 0.1f * dt);
            currentTargetingOffset.x = lerpClamped(currentTargetingOffset.x, targetingOffset.x, dt);
        }
        if (d < dangerDistanceCurrent && !skipping) {
            if (!followThePlayer) {
                followThePlayer = true;
                CustomEventHandler::PlayerRocketTriggered.raise();
            }
            currentMovementSpeed = player->carSpeed / 3.6f;  // shadows the car at that distance
        } else {
            currentMovementSpeed = lerpClamped(currentMovementSpeed, movementSpeed, dt);
        }
    } else {
        // A lost target leaves the flag set, so picking the player up again after a gap doesn't
        // warn twice; another car or a slow player clears it.
        if (target) followThePlayer = false;
        // Eases back to cruise speed: a 0.02 s frame closes 2% of the gap, so a missile that has
        // shadowed a fast car doesn't brake at once.
        currentMovementSpeed = lerpClamped(currentMovementSpeed, movementSpeed, dt);
    }
    transform().translate(transform().forward() * (currentMovementSpeed * dt));
}

}  // namespace ironlap
