/*
 * Launches a pooled orb along the track when a car collects the pickup. The waypoints on either
 * side are found once in start(); FireEffect then takes an orb from the pool, places it ahead of
 * the pickup, turns it towards a waypoint and marks it with the collecting car's collider set.
 * Without a collider set, a pool or a free orb, nothing is launched.
 */
#include "combat/FreezeBonus.h"

#include "combat/FrozingOrb.h"
#include "core/EffectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "track/TrackData.h"

namespace ironlap {

void FreezeBonus::describe(ComponentType<FreezeBonus>& t) {
    t.name("FreezeBonus");
    describeBasic(t);
}

void FreezeBonus::start() {
    // This override replaces the base's start(), so the shared pickup setup has to be called
    // explicitly.
    BasicBonus::start();
    SceneObject* registry = world().find("TrackData");
    trackData.reset(registry ? registry->getComponent<TrackData>() : nullptr);
    const TrackData* track = trackData.get();
    if (!track || track->waypoints.empty()) return;
    const Vec3 here = transform().position();
    const int next = track->NearestForwardWPIndex(here);
    const int prev = track->PreviousWPIndex(next);
    nextIndex_ = next;
    nextWaypoint = track->waypoints[static_cast<size_t>(next)];
    prevWaypoint = track->waypoints[static_cast<size_t>(prev)];
    // Keeps the waypoint's x and z but takes the pickup's height, so the orb flies level: waypoint
    // (10, 7, 20) and a pickup at height 2 give (10, 2, 20).
    if (nextWaypoint)
        nextPosition = nextWaypoint->transform().position() * Vec3(1, 0, 1) + Vec3(0, here.y, 0);
    if (prevWaypoint)
        prevPosition = prevWaypoint->transform().position() * Vec3(1, 0, 1) + Vec3(0, here.y, 0);
}

FrozingOrb* FreezeBonus::orbOn(SceneObject& orb) {
    // Found by its class name: the pickup builds on the orb's declaration alone.
    for (const auto& c : orb.components())
        if (c->typeInfo().name == "FrozingOrb" && !orb.destroyPending())
            return static_cast<FrozingOrb*>(c.get());
    return nullptr;
}

void FreezeBonus::FireEffect(SceneObject& targetGO) {
    const SceneObject* colliderSet = targetGO.parent();
    EffectPool* pool = EffectPool::instance();
    if (!colliderSet || !pool) return;
    SceneObject* orbObject = pool->GetObjectForType("FrozingOrb", false);
    if (!orbObject) return;
    orbObject->setParent(nullptr, false);
    const Vec3 spot = transform().position() + transform().forward() * kLaunchAhead;
    // The orb heads for the next waypoint; when the spot 5 m ahead is already past it, for the one
    // after (turned to the waypoint behind it, the orb would run back up the track).
    Vec3 aim = nextPosition;
    if (const TrackData* track = trackData.get();
        track && nextWaypoint && !TrackData::isPositionBeforeTransform(spot, *nextWaypoint)) {
        const int after = track->NextWPIndex(nextIndex_);
        if (const SceneObject* wp = track->waypoints[static_cast<size_t>(after)].get())
            aim = wp->transform().position() * Vec3(1, 0, 1) + Vec3(0, spot.y, 0);
    }
    // A target practically on the launch spot has no direction to normalize, so the orb then takes
    // the pickup's own rotation.
    const Vec3 towards = aim - spot;
    const Quat facing =
        glm::length(towards) > 1e-3f ? quatLookRotation(glm::normalize(towards)) : transform().rotation();
    orbObject->transform().setPositionAndRotation(spot, facing);
    // A pooled orb may carry state from an earlier flight, so its timer and alive flag are reset
    // on each launch.
    if (FrozingOrb* orb = orbOn(*orbObject)) {
        orb->lifeTimer = 0;
        orb->isObjectAlive = true;
        orb->parentID = static_cast<int64_t>(colliderSet->instanceId());
    }
}

}  // namespace ironlap
