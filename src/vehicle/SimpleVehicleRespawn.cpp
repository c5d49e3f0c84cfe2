// Destruction, respawn and restart. The car's health sends "OnKill" at zero; the car explodes,
// rolls out without control and (a bot at once, every car when the player's kill protocol ends)
// comes back as a ghost at its respawn point: collisions with cars off for a second while it
// blinks, 0.1 s kinematic, then a push forward. A stuck or overturned car explodes and respawns
// in place of a kill, without the ghost layers. A car without a health component takes no part in
// any of this (it was reported at creation).

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CustomEventHandler.h"
#include "core/EffectPool.h"
#include "core/NickNames.h"
#include "core/Settings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "track/TrackData.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void SimpleVehicle::LevelRestart() {
    isFinished = false;
    placeAtFinish = 0;
    isStarted = false;
    isNeedToApplyAdditionalGravityForce = false;
    ControlledByPlayer = controlledByPlayerBackup;
    currentLap = 1;

    const Vec3 up = initialRotation * kUp;
    transform().setPositionAndRotation(initialPos + 0.5f * up, initialRotation);

    inputBreak = inputSteer = inputTorque = 0;
    respawnDeadTimer = 0;
    currentWaypoint = currentWaypointBackup;
    UpdateWPData();

    if (RigidBody* rb = body()) {
        rb->addForce(-rb->velocity(), ForceMode::VelocityChange);
        rb->addForce(10.0f * up, ForceMode::Force);
        rb->setAngularVelocity(Vec3(0));
        rb->setKinematic(true);
    }
    stopSequence("RestoreGravityForce");
    startSequence("RestoreGravityForce", RestoreGravityForce(0.5f));

    fakeCurrentGear = fallbackGear();
    fake2CurrentTorque = 1;
    currentAccelerationCurveTime = 0;

    if (health) {
        // Back on the grid whole: a destroyed or ghost car is restored as at a respawn.
        stopSequence("RespawnAfterKill");
        stopSequence("Blinking");
        setGhost(false);
        for (const Ref<MeshRenderer>& r : renderers)
            if (r) r->setEnabled(true);
        isSteeringUnderControl = isTorqueUnderControl = true;
        needToTrackRespawn = false;
        object().broadcast("OnRespawn");
    }
}

Sequence SimpleVehicle::RestoreGravityForce(float seconds) {
    co_await waitSeconds(seconds);
    isNeedToApplyAdditionalGravityForce = true;
}

void SimpleVehicle::collectCarParts() {
    colliders.clear();
    for (Collider* c : object().getComponentsInChildren<Collider>(true))
        if (!c->isTrigger()) colliders.emplace_back(c);
    renderers.clear();
    for (MeshRenderer* r : object().getComponentsInChildren<MeshRenderer>(true))
        if (r->object().layer() != kFxLayer) renderers.emplace_back(r);
}

void SimpleVehicle::TrackRespawning() {
    if (isGhost) ghostSeconds += world().time().deltaTime;
    if (!health || !isStarted || isFinished) return;
    if (glm::dot(transform().up(), kUp) < 0) {  // more than 90° from the world's up
        ++respawnsOverturned;
        Suicide();
        return;
    }
    if (!needToTrackRespawn) return;
    if (carSpeed < respawnSpeedThrash) {
        respawnDeadTimer += world().time().deltaTime;
        if (respawnDeadTimer > respawnTime) {
            ++respawnsStuck;
            Suicide();
        }
    } else {
        respawnDeadTimer = 0;
    }
}

void SimpleVehicle::OnKill() {
    isSteeringUnderControl = false;
    isTorqueUnderControl = false;
    stopSequence("Explosions");
    startSequence("Explosions", Explosions());
    if (ControlledByPlayer)
        CustomEventHandler::PlayerKilled.raise();
    else
        KillAnimationEnded();
}

Sequence SimpleVehicle::Explosions() {
    RandomExplosion();
    RandomExplosion();
    co_await nextFrame();
}

void SimpleVehicle::attachEffect(std::string_view kind) {
    EffectPool* pool = EffectPool::instance();
    if (SceneObject* fx = pool ? pool->GetObjectForType(kind, false) : nullptr) {
        fx->transform().setPosition(transform().position());
        fx->setParent(&object(), true);
    }
}

void SimpleVehicle::RandomExplosion() {
    EffectPool* pool = EffectPool::instance();
    SceneObject* fx = pool ? pool->GetObjectForType(explosionEffectName, false) : nullptr;
    if (!fx) return;
    Random& random = world().random();
    const float r1 = random.value();
    const float r2 = random.value();
    fx->transform().setPosition(transform().position() + transform().forward() * (2 * r1 - 1) +
                                transform().right() * (2 * r2 - 1));
    fx->setParent(&object(), true);
}

void SimpleVehicle::KillAnimationEnded() {
    if (!health) return;
    stopSequence("RespawnAfterKill");
    startSequence("RespawnAfterKill", RespawnAfterKill());
}

void SimpleVehicle::setGhost(bool ghost) {
    isGhost = ghost;
    // A car across the finish line stays on the ghost layer: parked or cruising after the
    // line, a pack of finished cars would otherwise hold a car still racing behind it for good.
    for (const Ref<Collider>& c : colliders)
        if (c) c->object().setLayer(ghost || isFinished ? kGhostLayer : kCarLayer);
}

Sequence SimpleVehicle::RespawnAfterKill() {
    // Every car comes back when the player's was destroyed; a car that was not is counted apart.
    if (isTorqueUnderControl)
        ++respawnsWithPlayer;
    else
        ++respawnsKilled;
    setGhost(true);
    Respawn();
    Blink();
    isSteeringUnderControl = true;
    isTorqueUnderControl = true;
    co_await waitSeconds(1);
    setGhost(false);
}

void SimpleVehicle::Suicide() {
    attachEffect(explosionEffectName);
    Respawn();
    Blink();
}

void SimpleVehicle::Respawn() {
    attachEffect(respawnEffectName);
    isNeedToApplyAdditionalGravityForce = false;
    respawnDeadTimer = 0;

    Vec3 heading = nextWPpos - previousWPPos;
    const Vec3 spot = RespawnPosition(&heading);
    heading.y = 0;
    const Quat facing =
        glm::length(heading) > 1e-4f ? quatLookRotation(glm::normalize(heading)) : transform().rotation();
    // The body jumps to the spot while dynamic and turns kinematic from the next physics step:
    // a kinematic body moved that far would sweep over the track and shove every car in its way.
    if (RigidBody* rb = body()) rb->setKinematic(false);
    transform().setPositionAndRotation(spot + kUp, facing);
    if (RigidBody* rb = body()) {
        rb->addForce(-rb->velocity(), ForceMode::VelocityChange);
        rb->setAngularVelocity(Vec3(0));
    }
    stopSequence("MakeDynamicLater");
    stopSequence("RestoreGravityForce");
    stopSequence("KickLater");
    startSequence("MakeDynamicLater", MakeDynamicLater(0.1f));
    startSequence("RestoreGravityForce", RestoreGravityForce(0.5f));
    startSequence("KickLater", KickLater(0.15f));
    needToTrackRespawn = false;
    object().broadcast("OnRespawn");
    if (ControlledByPlayer) CustomEventHandler::OnPlayerRespawn.raise();
    if (SceneObject* b = bodyTransform.get()) b->transform().setLocalRotation(Quat(1, 0, 0, 0));
}

Sequence SimpleVehicle::MakeDynamicLater(float seconds) {
    // Two waits: a respawn started from a contact call resumes the first in the same step,
    // before the jump has reached the physics.
    co_await nextPhysicsStep();
    co_await nextPhysicsStep();
    if (RigidBody* rb = body()) rb->setKinematic(true);
    co_await waitSeconds(seconds);
    if (RigidBody* rb = body()) rb->setKinematic(false);
}

Sequence SimpleVehicle::KickLater(float seconds) {
    co_await waitSeconds(seconds);
    if (RigidBody* rb = body())
        rb->addForce(transform().forward() * (respawnForwardKick / 3.6f), ForceMode::VelocityChange);
}

namespace {

constexpr float kFinishLineReach = 20;  // m either side of the line's middle that count as on it
constexpr float kFinishLineMargin = 5;  // m between a respawned car's middle and the finish line

/// Where the finish line crosses the road walked back from the next waypoint: `along` metres back
/// along `path` (next waypoint first), on segment `segment`; `along` < 0 when it does not.
struct FinishCrossing {
    float along = -1;
    size_t segment = 0;
};

FinishCrossing finishCrossing(const Transform& line, const std::vector<Vec3>& path) {
    FinishCrossing crossing;
    float walked = 0;
    for (size_t seg = 0; seg + 1 < path.size(); ++seg) {
        const Vec3 a = line.inverseTransformPoint(path[seg]);
        const Vec3 b = line.inverseTransformPoint(path[seg + 1]);
        const float length = glm::length(path[seg + 1] - path[seg]);
        if (a.z > 0 && b.z <= 0) {  // walking back, from past the line to before it
            const float t = a.z / (a.z - b.z);
            if (std::fabs(a.x + (b.x - a.x) * t) < kFinishLineReach) {
                crossing.along = walked + length * t;
                crossing.segment = seg;
                return crossing;
            }
        }
        walked += length;
    }
    return crossing;
}

}  // namespace

Vec3 SimpleVehicle::RespawnPosition(Vec3* heading) const {
    // Other cars' positions, once.
    std::vector<Vec3> others;
    if (const SceneObject* container = carsContainer.get())
        for (const SceneObject* car : container->children())
            if (car != &object() && car->activeInHierarchy()) others.push_back(car->transform().position());
    auto clearance = [&](Vec3 p) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vec3& o : others) nearest = std::min(nearest, glm::length(o - p));
        return nearest;
    };

    // Walk back along the road from the next waypoint, segment by segment, never off the
    // centreline, for at most one lap: the walk always ends.
    const TrackData* track = trackData.get();
    const int count = track ? static_cast<int>(track->waypoints.size()) : 0;
    std::vector<Vec3> path;  // next waypoint first, then backwards
    if (count >= 2) {
        for (int i = 0, wp = currentWaypoint; i <= count; ++i, wp = track->PreviousWPIndex(wp))
            if (const SceneObject* o =
                    track->waypoints[static_cast<size_t>((wp % count + count) % count)].get())
                path.push_back(o->transform().position());
    } else {
        path = {nextWPpos, previousWPPos};
    }
    if (!path.empty()) path.front() = nextWPpos;

    // A car still racing comes back on its own side of the finish line: one on its last stretch
    // (whose next waypoint may already lie past the line) behind it, so that it still crosses
    // it; one that has just started ahead of it, so that it does not cross it again at once.
    float before = 0;                                       // the spot at least this far back
    float beyond = std::numeric_limits<float>::infinity();  // and no further back than this
    if (const SceneObject* line = isFinished ? nullptr : world().find(kFinishLineName)) {
        const FinishCrossing crossing = finishCrossing(line->transform(), path);
        if (crossing.along >= 0) {
            const Vec3 car = line->transform().inverseTransformPoint(transform().position());
            const bool onLastStretch =
                car.z < 0 && std::fabs(car.x) < kFinishLineReach && crossing.segment <= 1;
            if (onLastStretch)
                before = crossing.along + kFinishLineMargin;
            else
                beyond = std::max(0.0f, crossing.along - kFinishLineMargin);
        }
    }

    Vec3 best = nextWPpos;
    float bestClearance = before > 0 ? -1.0f : clearance(best);
    Vec3 bestHeading = nextWPpos - previousWPPos;
    constexpr float kStep = 2;
    float walked = 0;
    for (size_t seg = 0; seg + 1 < path.size() && walked <= beyond; ++seg) {
        const Vec3 a = path[seg];
        const Vec3 b = path[seg + 1];
        const float length = glm::length(b - a);
        if (length < 1e-3f) continue;  // coinciding waypoints: nothing to walk
        const Vec3 u = (b - a) / length;
        // The walk's own 2 m steps, and the first allowed spot when that falls between them.
        std::vector<float> stops;
        if (before > walked && before <= walked + length) stops.push_back(before - walked);
        for (float along = 0; along <= length; along += kStep) stops.push_back(along);
        for (const float along : stops) {
            const float back = walked + along;
            if (back < before) continue;
            if (back > beyond) break;
            const Vec3 p = a + u * along;
            const float c = clearance(p);
            if (c >= kRespawnClearance) {
                if (heading) *heading = a - b;
                return p;
            }
            if (c > bestClearance) {
                best = p;
                bestClearance = c;
                bestHeading = a - b;
            }
        }
        walked += length;
    }
    if (heading) *heading = bestHeading;
    return best;
}

void SimpleVehicle::Blink() {
    stopSequence("Blinking");
    startSequence("Blinking", Blinking(1));
}

Sequence SimpleVehicle::Blinking(float seconds) {
    const double end = world().time().time + seconds;
    while (world().time().time < end) {
        for (const Ref<MeshRenderer>& r : renderers)
            if (r) r->setEnabled(false);
        co_await waitSeconds(0.1f);
        for (const Ref<MeshRenderer>& r : renderers)
            if (r) r->setEnabled(true);
        co_await waitSeconds(0.1f);
    }
}

void SimpleVehicle::MakeNickname() {
    // Bots draw a new name from the scene's name generator at every countdown; without one they
    // keep their authored nicknames. The player's car keeps the player's name.
    if (!ControlledByPlayer)
        if (BotNaming* naming = BotNaming::instance()) nickName = naming->GetRandomName();
    SetNameLabel();
}

void SimpleVehicle::MakePlayerNickName() {
    // The stored name is cleaned again: a settings file may hold anything.
    std::string name = cleanPlayerName(gameSettings().get(SettingsKeys::PlayerName));
    nickName = upperCaseName(name.empty() ? SettingsKeys::PlayerName.fallback : name);
    SetNameLabel();
}

void SimpleVehicle::SetNameLabel() {
    // The name label sits on the car's health bar, which comes with the health component.
}

}  // namespace ironlap
