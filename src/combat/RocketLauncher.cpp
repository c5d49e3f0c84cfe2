/*
 * Turns the held state of the rocket button into missile launches. Each frame, frameUpdate()
 * counts the reload down, reads button and keys, lets FireStart() engage the trigger and then has
 * Shooting() decide whether a missile leaves. isShooting means the trigger is engaged, while
 * fireStopped records that the button has been up; together they make a held button fire once in
 * single-shot mode. Shoot() spends the round, and SpawnProjectile() takes the missile from the
 * pool and hands its warhead the ids found in start().
 */
#include "combat/RocketLauncher.h"

#include <algorithm>

#include "combat/MissileWarhead.h"
#include "core/CustomEventHandler.h"
#include "core/EffectPool.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Label.h"

namespace ironlap {

void RocketLauncher::describe(ComponentType<RocketLauncher>& t) {
    t.name("RocketLauncher")
        .field("reloadTime", &RocketLauncher::reloadTime)
        .range(0, 60)
        .field("firehole", &RocketLauncher::firehole)
        .field("shootAudioSource", &RocketLauncher::shootAudioSource)
        .field("shootVolume", &RocketLauncher::shootVolume)
        .range(0, 1)
        .field("maxAmmo", &RocketLauncher::maxAmmo)
        .range(0, 1000)
        .field("ammo", &RocketLauncher::ammo)
        .range(0, 1000)
        .field("ammoType", &RocketLauncher::ammoType)
        .range(0, static_cast<int>(AmmoType::nAmmoTypeCount) - 1)
        .field("ammoLabel", &RocketLauncher::ammoLabel)
        .field("showAmmo", &RocketLauncher::showAmmo)
        .field("singleShot", &RocketLauncher::singleShot)
        .field("rocketKey", &RocketLauncher::rocketKey)
        .field("rocketPadKey", &RocketLauncher::rocketPadKey)
        .message("RocketButtonPressed", &RocketLauncher::RocketButtonPressed)
        .message("RocketButtonReleased", &RocketLauncher::RocketButtonReleased)
        .message("AddAmmo", &RocketLauncher::AddAmmo)
        .message("OnFinish", &RocketLauncher::OnFinish);
}

// Every type other than FrozenMissile gets the plain missile. The strings must match template
// names in the pool.
const char* RocketLauncher::missileKind(AmmoType type) {
    return type == AmmoType::FrozenMissile ? "HomingFrozenMissile" : "HomingMissile";
}

// Only an enabled launcher hears the countdown end, which is what sets isAvailable.
void RocketLauncher::onEnable() {
    CustomEventHandler::CountDownFinished.subscribe(this, &RocketLauncher::CountDownFinished);
}

void RocketLauncher::onDisable() {
    CustomEventHandler::CountDownFinished.unsubscribe(this, &RocketLauncher::CountDownFinished);
}

void RocketLauncher::start() {
    isAvailable = false;
    if (SoundSource* s = shootAudioSource.get()) {
        s->minDistance = 5;
        s->volume = shootVolume;
    }
    isShooting = false;
    if (showAmmo) updateLabel();
    fireStopped = false;
    // The car is the grandparent; its collider set is where a missile leaving the muzzle starts.
    SceneObject* car = object().parent() ? object().parent()->parent() : nullptr;
    SceneObject* colliders = car ? car->child("CarCollidersSet") : nullptr;
    if (colliders) {
        parentID = static_cast<int64_t>(colliders->instanceId());
        ownerCarTransformID = static_cast<int64_t>(car->instanceId());
    } else {
        logError("Can't find GO named CarColliderSet in parent object");
        parentID = ownerCarTransformID = -1;
    }
}

void RocketLauncher::frameUpdate() {
    if (reloadTimer > 0) reloadTimer -= world().time().deltaTime;
    const InputState& input = InputSystem::stateOf(world());
    if (NP || input.key(rocketKey) || input.key(rocketPadKey)) {
        FireStart();
    } else {
        // This arms a single shot again. As start() clears the flag, the button must also have
        // been up for a frame before the first launch.
        fireStopped = true;
        isShooting = false;
        stopSound();
    }
    Shooting();
}

void RocketLauncher::FireStart() {
    if (ammo <= 0) {
        // Raised once per press: the flag is cleared here and set again when the button comes up.
        // The press that fires the last missile raises PlayerOutOfAmmo instead, since Shooting()
        // clears the flag after it.
        if (fireStopped) {
            if (showAmmo) CustomEventHandler::EmptyClip.raise();
            fireStopped = false;
        }
    } else if (isAvailable && !isShooting) {
        isShooting = true;
    }
}

void RocketLauncher::Shooting() {
    // In single-shot mode the press sets isShooting, the launch clears fireStopped, and further
    // held frames stop here until a release. If the reload is still running at the press, the
    // launch waits for it as long as the button is held. With singleShot off and reloadTime 0.25,
    // a held button launches at most about four times a second.
    if ((singleShot && !fireStopped) || !isShooting || reloadTimer > 0) return;
    reloadTimer = reloadTime;
    Shoot();
    fireStopped = false;
}

void RocketLauncher::Shoot() {
    if (SoundSource* s = shootAudioSource.get()) {
        Random& random = world().random();
        s->volume = std::min(random.range(0.9f, 1.4f), 1.0f);
        s->pitch = random.range(0.95f, 0.975f);
        s->play();
    }
    SpawnProjectile(firehole ? firehole->transform().position() : transform().position());
    ammo -= 1;
    if (ammo <= 0) {
        ammo = 0;
        fireStopped = true;
        isShooting = false;
        stopSound();
        if (showAmmo) CustomEventHandler::PlayerOutOfAmmo.raise();
    }
    if (showAmmo) updateLabel();
}

void RocketLauncher::SpawnProjectile(Vec3 sourcePosition) {
    EffectPool* pool = EffectPool::instance();
    // Passing false lets the pool make a new copy when none is waiting.
    SceneObject* missile = pool ? pool->GetObjectForType(missileKind(ammoType), false) : nullptr;
    if (!missile) return;  // the round is spent all the same
    missile->setParent(nullptr, false);
    // The missile is placed before it is activated, so that "Activate" finds it at the muzzle.
    missile->transform().setPositionAndRotation(sourcePosition, transform().rotation());
    static const MessageName activate("Activate");
    missile->send(activate);
    if (MissileWarhead* warhead = missile->getComponent<MissileWarhead>()) {
        warhead->activatorID = parentID;
        warhead->ownerCarID = ownerCarTransformID;
        warhead->launcher.reset(this);
    }
    ++missilesFired;
}

void RocketLauncher::missileStruck(Vec3 position) {
    ++missileHits;
    lastHitPosition = position;
}

void RocketLauncher::AddAmmo(const AmmoClip& ammoClip) {
    if (ammoClip.ammoType == ammoType) {
        // A clip of 5 on top of 48 with maxAmmo 50 leaves 50; the surplus is lost.
        ammo = std::min(ammo + ammoClip.amount, maxAmmo);
    } else {
        ammoType = ammoClip.ammoType;
        ammo = ammoClip.amount;  // another kind replaces the magazine, beyond the limit if it must
    }
    if (showAmmo) {
        updateLabel();
        CustomEventHandler::PlayerAmmoAdded.raise();
    }
}

void RocketLauncher::stopSound() {
    if (SoundSource* s = shootAudioSource.get()) s->stop();
}

void RocketLauncher::updateLabel() {
    if (Label* l = ammoLabel.get()) l->setText(std::to_string(ammo));
}

}  // namespace ironlap
