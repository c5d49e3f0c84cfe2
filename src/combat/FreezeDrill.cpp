/*
 * Runs a timed script of freezes and orb launches over the cars gathered once at start. Each frame
 * the scene clock is checked against two time lists, each with its own cursor that moves only
 * forward, so an entry plays once, in the first frame at or after its time. Entries that fall due
 * within one long frame play together. An orb is skipped, though its entry is used up, when no car
 * is left to launch it or the pool gives none.
 */
#include "combat/FreezeDrill.h"

#include "combat/FrozingOrb.h"
#include "core/EffectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void FreezeDrill::describe(ComponentType<FreezeDrill>& t) {
    t.name("FreezeDrill")
        .field("playerFreezeTimes", &FreezeDrill::playerFreezeTimes)
        .field("playerFreezeSeconds", &FreezeDrill::playerFreezeSeconds)
        .range(0, 1000)
        .field("orbTimes", &FreezeDrill::orbTimes)
        .field("orbLauncherPlaces", &FreezeDrill::orbLauncherPlaces);
}

void FreezeDrill::start() {
    for (SimpleVehicle* v : world().findComponents<SimpleVehicle>()) cars_.emplace_back(v);
}

// Falls back to the unfinished car furthest back when none holds `place`: with places 1, 2 and 4
// still racing, 3 gives the car in place 4. Null once no car is left racing.
SimpleVehicle* FreezeDrill::carAtPlace(int place) const {
    SimpleVehicle* last = nullptr;
    for (const Ref<SimpleVehicle>& c : cars_) {
        SimpleVehicle* v = c.get();
        if (!v || v->isFinished) continue;
        if (v->currentPlaceOnTheTrack == place) return v;
        if (!last || v->currentPlaceOnTheTrack > last->currentPlaceOnTheTrack) last = v;
    }
    return last;
}

void FreezeDrill::launchOrb(SimpleVehicle& launcher) {
    EffectPool* pool = EffectPool::instance();
    SceneObject* orbObject = pool ? pool->GetObjectForType("FrozingOrb", false) : nullptr;
    FrozingOrb* orb = orbObject ? orbObject->getComponent<FrozingOrb>() : nullptr;
    if (!orb) return;
    const Transform& car = launcher.transform();
    const Vec3 from = car.position() + car.forward() * 5.0f;
    orbObject->transform().setPosition(from);
    orbObject->transform().lookAt(Vec3(launcher.nextWPpos.x, from.y, launcher.nextWPpos.z));
    // KillObject leaves a pooled orb dead with its old timer, and a dead orb neither flies nor
    // freezes, so both fields are set anew.
    orb->lifeTimer = 0;
    orb->isObjectAlive = true;
    const SceneObject* colliderSet = launcher.object().child("CarCollidersSet");
    orb->parentID = colliderSet ? static_cast<int64_t>(colliderSet->instanceId()) : -1;
    ++orbsLaunched;
}

void FreezeDrill::frameUpdate() {
    const double now = world().time().timeSinceSceneLoad;
    while (nextFreeze_ < playerFreezeTimes.size() && now >= playerFreezeTimes[nextFreeze_]) {
        ++nextFreeze_;
        for (const Ref<SimpleVehicle>& c : cars_)
            if (SimpleVehicle* v = c.get(); v && v->ControlledByPlayer)
                v->object().send("FreezeForSeconds", playerFreezeSeconds);
    }
    while (nextOrb_ < orbTimes.size() && now >= orbTimes[nextOrb_]) {
        // Places {1, 3} give 1, 3, 1 for the first three orbs.
        const int place =
            orbLauncherPlaces.empty() ? 0 : orbLauncherPlaces[nextOrb_ % orbLauncherPlaces.size()];
        ++nextOrb_;
        if (SimpleVehicle* launcher = carAtPlace(place)) launchOrb(*launcher);
    }
}

}  // namespace ironlap
