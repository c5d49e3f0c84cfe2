/*
 * Works a turret at two rates: the Targeting sequence picks a car at intervals, and frameUpdate
 * turns towards it every frame. SwitchTarget writes the target and its rigid body, and Aim needs
 * both, so a target without a body is treated as none. The gun is started and stopped from Aim and
 * SwitchTarget when autoFire is on and from frameUpdate when it is off, so the two modes don't
 * give it opposite orders. Picking waits for the countdown event, which is heard only while the
 * component is enabled.
 */
#include "combat/GunAutoAiming.h"

#include <algorithm>
#include <cmath>

#include "combat/MachineGun.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/RigidBody.h"
#include "track/TrackData.h"

namespace ironlap {

void GunAutoAiming::describe(ComponentType<GunAutoAiming>& t) {
    t.name("GunAutoAiming")
        .field("autoFire", &GunAutoAiming::autoFire)
        .field("aimingSpeed", &GunAutoAiming::aimingSpeed)
        .field("startFiringAngle", &GunAutoAiming::startFiringAngle)
        .field("radius", &GunAutoAiming::radius)
        .field("gun", &GunAutoAiming::gun)
        .field("trackingInterval", &GunAutoAiming::trackingInterval)
        .field("gunKey", &GunAutoAiming::gunKey)
        .message("GunButtonPressed", &GunAutoAiming::GunButtonPressed)
        .message("GunButtonReleased", &GunAutoAiming::GunButtonReleased)
        .message("StartTracking", &GunAutoAiming::StartTracking);
}

void GunAutoAiming::onEnable() {
    CustomEventHandler::CountDownFinished.subscribe(this, &GunAutoAiming::CountDownFinished);
}

void GunAutoAiming::onDisable() {
    CustomEventHandler::CountDownFinished.unsubscribe(this, &GunAutoAiming::CountDownFinished);
}

SceneObject& GunAutoAiming::mount() const {
    return object().parent() ? *object().parent() : object();
}

void GunAutoAiming::start() {
    if (SceneObject* registry = world().find("TrackData"))
        trackData.reset(registry->getComponent<TrackData>());
    SceneObject* parent = object().parent();
    RigidBody* own = parent ? parent->getComponent<RigidBody>() : nullptr;
    // The car's body may sit on the parent or one level above it. Without one, Aim takes the car's
    // own speed as 0.
    if (!own && parent && parent->parent()) own = parent->parent()->getComponent<RigidBody>();
    selfRigidBody.reset(own);
    if (!own) logError("NO RIGIDBODY");
    if (!gun) gun.reset(getComponent<MachineGun>());
    StartTracking();
}

void GunAutoAiming::StartTracking() {
    // A repeated StartTracking message replaces the loop instead of adding a second one.
    stopSequence("Targeting");
    startSequence("Targeting", Targeting());
}

Sequence GunAutoAiming::Targeting() {
    for (;;) {
        // The loop also runs before the countdown ends but picks nothing, so the first choice
        // comes within about one interval of isActive turning true.
        if (isActive) SwitchTarget();
        co_await waitSeconds(trackingInterval);
    }
}

void GunAutoAiming::SwitchTarget() {
    SceneObject* choice = nullptr;
    if (TrackData* track = trackData.get())
        choice = track->NearestAliveForwardCarTransform(radius, mount(), 2, -1);
    currentTargetTransform.reset(choice);
    if (choice)
        currentRigidBody.reset(choice->getComponent<RigidBody>());
    else if (autoFire && gun)
        gun->FireStop();
    // Told only on a change, null included, so the gun isn't handed the same car again at each
    // choice.
    if (MachineGun* g = gun.get(); g && g->target.get() != choice) g->SetNewTargetTransform(choice);
}

void GunAutoAiming::frameUpdate() {
    const float dt = world().time().deltaTime;
    Aim(dt);
    if (!autoFire && gun) {
        // The button (NP, told by the HUD) or the desktop key, whichever is held.
        if (NP || InputSystem::stateOf(world()).key(gunKey))
            gun->FireStart();
        else
            gun->FireStop();
    }
}

void GunAutoAiming::Aim(float dt) {
    Transform& turret = transform();
    Quat wanted;
    SceneObject* t = currentTargetTransform.get();
    RigidBody* targetBody = currentRigidBody.get();
    if (t && targetBody) {
        const Vec3 from = turret.position();
        const Vec3 targetPos = t->transform().position();
        const float d = glm::length(targetPos - from);
        const Vec3 vt = targetBody->velocity();
        const float own = selfRigidBody ? glm::length(selfRigidBody->velocity()) : 0.0f;
        // The floor keeps the division below finite when both cars go equally fast. With the
        // target at 30 m/s, this car at 20 and 10 m between them, d / s is 1, and a 0.02 s frame
        // puts the aim point 0.6 m along the target's path.
        const float s = std::max(std::fabs(glm::length(vt) - own), 0.001f);
        const Vec3 aimPoint = targetPos + vt * (d / s) * dt;
        const Vec3 direction = aimPoint - from;
        const float len = glm::length(direction);
        // An aim point on the turret itself gives no direction, so the turret keeps its rotation
        // for this frame.
        if (len < 1e-4f) return;
        wanted = quatLookRotation(direction / len);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
        // and the angle test would fail.
        const float cosAngle = std::clamp(glm::dot(turret.forward(), direction / len), -1.0f, 1.0f);
        if (autoFire && gun && glm::degrees(std::acos(cosAngle)) < startFiringAngle) gun->FireStart();
    } else {
        if (autoFire && gun) gun->FireStop();
        wanted = quatLookRotation(mount().transform().forward());
    }
    const Quat current = turret.rotation();
    // The absolute value is needed because q and -q are the same rotation.
    if (std::fabs(glm::dot(current, wanted)) > 0.9999999f) return;  // already there: leave the subtree clean
    // At the default aimingSpeed of 100 a 0.004 s frame turns 0.4 of the way; from 0.01 s on the
    // cap of 1 applies and the turret gets there at once.
    turret.setRotation(glm::slerp(current, wanted, std::min(dt * aimingSpeed, 1.0f)));
}

}  // namespace ironlap
