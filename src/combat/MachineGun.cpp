/*
 * Fires the car's gun and runs what a shot leaves behind: bullets in flight and the flicker of the
 * muzzle flash. FireStart and FireStop only switch a burst on and off; frameUpdate paces it and
 * calls Shoot, which either strikes the target within the same call or hands a pooled Bullet its
 * damage, speed and range. The ammunition count, isShooting and fireStopped tie these together,
 * since Shoot ends the burst itself on the last round. A loaded gun refuses to start until
 * CountDownFinished has arrived.
 */
#include "combat/MachineGun.h"

#include <algorithm>
#include <string>

#include "combat/CarHealth.h"
#include "core/CustomEventHandler.h"
#include "core/EffectPool.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"

namespace ironlap {

// Messages are looked up by these strings, so a renamed method keeps its senders only while its
// string stays the same. CountDownFinished is absent because it arrives through the subscription
// made in onEnable.
void MachineGun::describe(ComponentType<MachineGun>& t) {
    t.name("MachineGun")
        .field("fireRate", &MachineGun::fireRate)
        .field("firehole", &MachineGun::firehole)
        .field("damage", &MachineGun::damage)
        .field("DAMAGE_PERSENT", &MachineGun::DAMAGE_PERSENT)
        .field("shootAudioSource", &MachineGun::shootAudioSource)
        .field("muzzleFlashGO", &MachineGun::muzzleFlashGO)
        .field("isManualShooting", &MachineGun::isManualShooting)
        .field("maxAmmo", &MachineGun::maxAmmo)
        .field("ammo", &MachineGun::ammo)
        .field("showAmmo", &MachineGun::showAmmo)
        .field("ammoLabel", &MachineGun::ammoLabel)
        .field("bulletSpeed", &MachineGun::bulletSpeed)
        .field("tracer", &MachineGun::tracer)
        .field("tracerTime", &MachineGun::tracerTime)
        .message("FireStart", &MachineGun::FireStart)
        .message("FireStop", &MachineGun::FireStop)
        .message("AddMachineGunAmmo", &MachineGun::AddMachineGunAmmo)
        .message("OnFinish", &MachineGun::OnFinish)
        .message("OnRespawn", &MachineGun::OnRespawn);
}

void MachineGun::onEnable() {
    CustomEventHandler::CountDownFinished.subscribe(this, &MachineGun::CountDownFinished);
}

void MachineGun::onDisable() {
    CustomEventHandler::CountDownFinished.unsubscribe(this, &MachineGun::CountDownFinished);
}

void MachineGun::start() {
    isShooting = false;
    isAvailable = false;
    if (!firehole) logError("MachineGun on '" + object().path() + "': no firehole; shots start at the gun");
    if (SceneObject* f = muzzleFlashGO.get()) flash_.reset(f->getComponentInChildren<MeshRenderer>(true));
    setFlash(false);
    if (SceneObject* t = tracer.get()) t->setActive(false);
    if (showAmmo) updateLabel();
    // While this is false, a FireStart on an empty gun stays silent until a FireStop has come in
    // between.
    fireStopped = false;
}

void MachineGun::showTracer(Vec3 from, Vec3 to) {
    SceneObject* t = tracer.get();
    const float length = glm::length(to - from);
    // Besides a missing tracer, this drops near-zero lengths, for which the division by length
    // below would give no usable direction.
    if (!t || length < 0.1f) return;
    Transform& tt = t->transform();
    // World-space pose on a child: scale is local, so the streak is sized in the gun's frame.
    tt.setPositionAndRotation((from + to) * 0.5f, quatLookRotation((to - from) / length));
    const Vec3 parentScale = t->parent() ? t->parent()->transform().lossyScale() : Vec3(1);
    const Vec3 local = tt.localScale();
    // The parent's scale multiplies the local one, so it is divided out: a 20 m shot under a
    // parent scaled by 2 gets a local z of 10. The lower bound keeps a flattened parent from
    // causing a division by zero.
    tt.setLocalScale(Vec3(local.x, local.y, length / std::max(parentScale.z, 1e-3f)));
    t->setActive(true);
    tracerLeft_ = tracerTime;
}

SceneObject* MachineGun::ownCar() const {
    const CarHealth* h = getComponentInParent<CarHealth>();
    return h ? &h->object() : nullptr;
}

Vec3 MachineGun::muzzlePosition() const {
    return firehole ? firehole->transform().position() : transform().position();
}

void MachineGun::setFlash(bool on) {
    // Only the renderer is switched, not its object; a MuzzleFlashStill on the same object sees
    // that and stops flickering.
    if (MeshRenderer* r = flash_.get()) r->setEnabled(on);
}

void MachineGun::updateLabel() {
    if (Label* l = ammoLabel.get()) l->setText(std::to_string(ammo));
}

// Calls during a burst change nothing, so a caller may repeat this each frame. Zeroing the timer
// lets the next frameUpdate shoot without waiting out fireRate. On an empty gun fireStopped acts
// as a latch: EmptyClip is raised once, then not again until FireStop has set the latch anew.
void MachineGun::FireStart() {
    if (ammo > 0) {
        if (!isAvailable || isShooting) return;
        shootTimer = 0;
        isShooting = true;
        setFlash(true);
        if (SoundSource* s = shootAudioSource.get()) {
            s->volume = 1;
            s->play();
        }
        fireStopped = false;
    } else if (fireStopped) {
        if (showAmmo) CustomEventHandler::EmptyClip.raise();
        fireStopped = false;
    }
}

void MachineGun::FireStop() {
    if (fireStopped && !isShooting) return;  // already stopped (the aimer stops every frame without a target)
    fireStopped = true;
    isShooting = false;
    setFlash(false);
    if (SoundSource* s = shootAudioSource.get()) s->stop();
}

void MachineGun::OnFinish() {
    FireStop();
    isAvailable = false;
}

// With a null target, hit-scan shots return early in Shoot, which looks up the health on the
// target object for each shot.
void MachineGun::SetNewTargetTransform(SceneObject* newTargetTransform) {
    target.reset(newTargetTransform);
    if (newTargetTransform) targetCarHealth.reset(newTargetTransform->getComponent<CarHealth>());
}

// With 45 rounds and a maxAmmo of 50, adding 20 leaves 50 and the rest is lost. New rounds do not
// resume a burst that ran dry, because Shoot has cleared isShooting; another FireStart is needed.
void MachineGun::AddMachineGunAmmo(int addAmmo) {
    ammo = std::min(ammo + addAmmo, maxAmmo);
    if (showAmmo) {
        updateLabel();
        CustomEventHandler::PlayerAmmoAdded.raise();
    }
}

void MachineGun::frameUpdate() {
    // This comes before the isShooting check so that the streak of a burst's last shot still
    // disappears after the burst has ended.
    if (tracerLeft_ > 0) {
        tracerLeft_ -= world().time().deltaTime;
        if (tracerLeft_ <= 0)
            if (SceneObject* t = tracer.get()) t->setActive(false);
    }
    if (!isShooting) return;
    if (shootTimer > 0) shootTimer -= world().time().deltaTime;
    if (shootTimer <= 0) {
        // The timer restarts from the full fireRate and drops any overshoot: at 0.25 s and frames
        // of 0.1 s, shots fall on every third frame, 0.3 s apart.
        shootTimer = fireRate;
        Shoot();
    }
}

void MachineGun::Shoot() {
    if (SoundSource* s = shootAudioSource.get()) s->play();
    // A damage of 5 with a DAMAGE_PERSENT of 150 gives 7.5 per shot.
    const float shotDamage = damage / 100 * DAMAGE_PERSENT;
    const Vec3 muzzle = muzzlePosition();
    if (isManualShooting) {
        SpawnBullet(muzzle, muzzle + transform().forward() * 1000.0f, shotDamage);
    } else {
        SceneObject* t = target.get();
        // Without a target the round is kept and shotsFired stays put, though frameUpdate has
        // already restarted the timer.
        if (!t) return;
        Random& random = world().random();
        // The offsets bend only the direction passed to HitFrom; the impact point and the damage
        // do not depend on them. Two draws of 0.5 give left = 0 and up = -0.25.
        const float left = random.value() * 3 - 1.5f;
        const float up = random.value() * 0.5f - 0.5f;
        const Vec3 jittered = t->transform().position() - kRight * left + kUp * up - muzzle;
        if (CarHealth* h = t->getComponent<CarHealth>()) {
            const Vec3 impact = h->GetClosestPoint(muzzle);
            showTracer(muzzle, impact);
            h->HitFrom(shotDamage, impact, jittered, ownCar());
        }
    }
    ++shotsFired;
    ammo -= 1;
    // Running dry ends the burst here without FireStop. Setting fireStopped arms the latch in
    // FireStart, so the next attempt on the empty gun raises EmptyClip.
    if (ammo <= 0) {
        ammo = 0;
        fireStopped = true;
        isShooting = false;
        setFlash(false);
        if (SoundSource* s = shootAudioSource.get()) s->stop();
        if (showAmmo) CustomEventHandler::PlayerOutOfAmmo.raise();
    }
    if (showAmmo) updateLabel();
}

// A pooled object may still hold the values of an earlier flight, so damage, speed, shooter and
// distance are all written again for each launch.
void MachineGun::SpawnBullet(Vec3 sourcePosition, Vec3 targetPosition, float dmg) {
    EffectPool* pool = EffectPool::instance();
    SceneObject* o = pool ? pool->GetObjectForType("Bullet", false) : nullptr;
    if (!o) return;
    o->setParent(nullptr, false);
    o->transform().setPositionAndRotation(sourcePosition, transform().rotation());
    if (Bullet* b = o->getComponent<Bullet>()) {
        b->DMG = dmg;
        b->speed = bulletSpeed;
        b->shooter.reset(ownCar());
        // Shoot aims 1000 m ahead, so at a bulletSpeed of 300 the bullet flies for about 3.3 s
        // unless it strikes something first.
        b->ActivateBullet(glm::length(targetPosition - sourcePosition));
    }
}

void Bullet::describe(ComponentType<Bullet>& t) {
    t.name("Bullet")
        .field("speed", &Bullet::speed)
        .field("DMG", &Bullet::DMG)
        .field("distance", &Bullet::distance);
}

void Bullet::backToPool() {
    if (EffectPool* pool = EffectPool::instance())
        pool->PoolObject(object());
    else
        world().destroy(object());
}

void Bullet::frameUpdate() {
    const float step = world().time().deltaTime * speed;
    transform().translate(transform().forward() * step);
    distance -= step;
    if (distance <= 0) backToPool();
}

// A car is taken to be two levels above its collider, hence the grandparent. Colliders without the
// Vehicle tag, those named Obstacle and the shooter's own let the bullet fly on. A tagged one with
// no health behind it still ends the flight, but nothing is harmed.
void Bullet::triggerEntered(Component& otherCollider) {
    SceneObject& o = otherCollider.object();
    if (o.name() == "Obstacle" || !o.hasTag("Vehicle")) return;
    SceneObject* car = o.parent() ? o.parent()->parent() : nullptr;
    if (car && car == shooter.get()) return;  // leaving its own car's colliders
    if (CarHealth* h = car ? car->getComponent<CarHealth>() : nullptr)
        h->HitFrom(DMG, transform().position(), -transform().forward(), shooter.get());
    backToPool();
}

void MuzzleFlashStill::describe(ComponentType<MuzzleFlashStill>& t) {
    t.name("MuzzleFlashStill")
        .field("scaleMultiplyer", &MuzzleFlashStill::scaleMultiplyer)
        .field("stillRotation", &MuzzleFlashStill::stillRotation)
        .field("rotationSpeed", &MuzzleFlashStill::rotationSpeed);
}

void MuzzleFlashStill::start() {
    renderer_.reset(getComponent<MeshRenderer>());
    // A look, not a game event: its own numbers, so that drawing leaves the race's draws alone.
    random_.reseed(object().instanceId() * 0x9E3779B97F4A7C15ull + 7);
}

void MuzzleFlashStill::frameUpdate() {
    if (renderer_ && !renderer_->enabled()) return;  // the flash is off between bursts
    const float r = random_.range(0.5f, 1.5f);
    // With scaleMultiplyer at 25 the scale lands between 12.5 and 37.5. It is set afresh, not
    // multiplied onto the last one, so it cannot drift.
    transform().setLocalScale(Vec3(scaleMultiplyer * r));
    if (stillRotation) transform().rotateLocal(Vec3(0, 0, rotationSpeed * world().time().deltaTime));
}

}  // namespace ironlap
