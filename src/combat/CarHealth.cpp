/*
 * Turns gun hits, blasts and repairs into changes of HP_CUR and shows them on the health bar.
 * HitFrom rolls for the outcome of a shot and passes a damaging one to Hurt, which applies armour,
 * keeps the report's counts and calls Kill when the points run out; WaveHit skips the roll. The
 * shooter reaches Hurt through attacker_, which is set only around that one call. Sounds, emitters
 * and the bar are looked up in start() and may each be absent.
 */
#include "combat/CarHealth.h"

#include <algorithm>

#include "core/CustomEventHandler.h"
#include "core/EffectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/ProgressBar.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void CarHealth::describe(ComponentType<CarHealth>& t) {
    t.name("CarHealth")
        .field("isAlive", &CarHealth::isAlive)
        .field("HP_MAX", &CarHealth::HP_MAX)
        .field("HP_CUR", &CarHealth::HP_CUR)
        .field("DAMAGE_DEFLECTION_PERSENT", &CarHealth::DAMAGE_DEFLECTION_PERSENT)
        .field("fireEffectObject", &CarHealth::fireEffectObject)
        .field("healthBarTemplate", &CarHealth::healthBarTemplate)
        .field("invulnerable", &CarHealth::invulnerable)
        .field("explosionEffectName", &CarHealth::explosionEffectName)
        .field("canExplode", &CarHealth::canExplode)
        .field("sparksEffect", &CarHealth::sparksEffect)
        .field("hitEffect", &CarHealth::hitEffect)
        .field("damageCollider", &CarHealth::damageCollider)
        .field("isPlayer", &CarHealth::isPlayer)
        .message("Hurt", &CarHealth::Hurt)
        .message("WaveHit", &CarHealth::WaveHit)
        .message("RepairPersents", &CarHealth::RepairPersents)
        .message("Kill", &CarHealth::Kill)
        .message("ShowHealthBar", &CarHealth::ShowHealthBar)
        .message("HideHealthBar", &CarHealth::HideHealthBar)
        .message("OnRespawn", &CarHealth::OnRespawn);
}

// The copy is made once as a child of the car and stopped at once, so that it stays quiet until
// playAt moves it to a hit and plays it. An effect without a prototype yields an empty reference,
// which playAt ignores.
Ref<ParticleEmitter> CarHealth::placeEffect(const TemplateRef& effect) {
    if (!effect.prototype) return {};
    SceneObject& copy =
        world().instantiate(*effect.prototype, transform().position(), Quat(1, 0, 0, 0), &object());
    ParticleEmitter* emitter = copy.getComponentInChildren<ParticleEmitter>(true);
    if (emitter) emitter->stop(true, true);
    return emitter;
}

void CarHealth::start() {
    // The sound component is recognised by the message it handles, not by its class. Only direct
    // children are searched, and when several match, the last one is kept.
    if (!soundController)
        for (SceneObject* child : object().children())
            for (const auto& c : child->components())
                if (c->typeInfo().message(MessageName("PlayBulletHitSound").id()))
                    soundController.reset(c.get());
    vehicle.reset(getComponent<SimpleVehicle>());
    if (vehicle && vehicle->ControlledByPlayer) isPlayer = true;
    sparksEmitter = placeEffect(sparksEffect);
    hitEmitter = placeEffect(hitEffect);
    if (SceneObject* panel = world().find("UIPanel - 2D UI"); panel && healthBarTemplate.prototype) {
        SceneObject& bar =
            world().instantiate(*healthBarTemplate.prototype, Vec3(0), Quat(1, 0, 0, 0), panel);
        healthBar.reset(&bar);
        healthBarSlider.reset(bar.getComponentInChildren<ProgressBar>(true));
        bar.send("SetTarget", &object());  // the bar's UnitHUD follows this car
    }
    // The points may come from a scene file, so they are brought into 0..HP_MAX before the first
    // ratio is shown.
    HP_CUR = std::clamp(HP_CUR, 0.0f, HP_MAX);
    UpdateHealthBArProgress(HP_MAX > 0 ? HP_CUR / HP_MAX : 0);
    HideHealthBar();
}

void CarHealth::frameUpdate() {
    SceneObject* bar = healthBar.get();
    if (!bar) return;
    // The timer runs only while the bar is visible. ShowHealthBar sets it back to 1 s, so a car
    // under steady fire keeps its bar up.
    if (bar->activeSelf() && hideHealthBarTimer > 0) {
        hideHealthBarTimer -= world().time().deltaTime;
        if (hideHealthBarTimer <= 0) HideHealthBar();
    }
    if (bar->activeSelf())
        if (const SimpleVehicle* v = vehicle.get())
            bar->send("SetCurrentCarPlace", v->currentPlaceOnTheTrack);
}

void CarHealth::Hit(float damage, Vec3 point, Vec3 normal) {
    HitFrom(damage, point, normal, nullptr);
}

void CarHealth::HitFrom(float damage, Vec3 point, Vec3 normal, SceneObject* attacker) {
    if (invulnerable) return;
    const double now = world().time().time;
    // Raised before the roll, so ricochets and misses count as being under fire too, at most once
    // in 10 s. With the initial -1 the first event needs a game time above 9 s.
    if (isPlayer && now - lastGunFireTime > 10) {
        lastGunFireTime = now;
        CustomEventHandler::TakingGunFire.raise();
    }
    // One roll decides the shot: 0.8 ricochets with a sound, 0.6 misses silently, and 0.5 or less
    // does damage.
    const float r = world().random().value();
    if (r > 0.75f) {
        if (soundController) soundController->object().send("PlayRicochetSound");
        return;
    }
    if (r > 0.5f) return;  // a miss
    if (soundController) soundController->object().send("PlayBulletHitSound");
    if (SceneObject* fire = fireEffectObject.get()) fire->setActive(true);
    // Must be cleared again after Hurt, or later damage from a blast or a message would be
    // credited to this shooter. A shooter without CarHealth gets no credit.
    attacker_ = attacker ? attacker->getComponent<CarHealth>() : nullptr;
    Hurt(damage);
    attacker_ = nullptr;
    playAt(sparksEmitter.get(), point, normal);
    playAt(hitEmitter.get(), point, normal);
}

void CarHealth::playAt(ParticleEmitter* emitter, Vec3 point, Vec3 normal) {
    if (!emitter) return;
    Transform& t = emitter->transform();
    const float len = glm::length(normal);
    // A normal of almost no length gives no direction and could not be divided by, so the emitter
    // keeps its last rotation.
    t.setPositionAndRotation(point, len > 1e-6f ? quatLookRotation(normal / len) : t.rotation());
    emitter->play(true);
}

void CarHealth::Hurt(float damage) {
    if (invulnerable) return;
    ShowHealthBar();
    // With 25 percent armour, damage 20 becomes 20 - 20 / 100 * 25 = 15. The floor at zero keeps
    // armour above 100 percent from healing the car.
    const float effective = std::max(damage - damage / 100 * DAMAGE_DEFLECTION_PERSENT, 0.0f);
    const float before = HP_CUR;
    HP_CUR = std::max(HP_CUR - effective, 0.0f);
    // Counts the points really lost: a hit of 15 on a car with 10 left adds 10.
    damageTaken += before - HP_CUR;
    if (attacker_ && attacker_ != this) {
        ++attacker_->hitsMade;
        attacker_->damageDealt += before - HP_CUR;
    }
    UpdateHealthBArProgress(HP_MAX > 0 ? HP_CUR / HP_MAX : 0);
    if (HP_CUR <= 0 && canExplode) {
        if (attacker_ && attacker_ != this) ++attacker_->kills;
        Kill();
    }
}

void CarHealth::WaveHit(float damage) {
    if (!invulnerable) Hurt(damage);
}

void CarHealth::RepairPersents(int persents) {
    // The percentage is of HP_MAX, not of what is left: 30 on a car with HP_MAX 200 adds 60,
    // capped at the maximum.
    HP_CUR = std::min(HP_CUR + HP_MAX / 100 * static_cast<float>(persents), HP_MAX);
    UpdateHealthBArProgress(HP_MAX > 0 ? HP_CUR / HP_MAX : 0);
    ShowHealthBar();
    if (isPlayer) CustomEventHandler::PlayerRepaired.raise();
}

void CarHealth::Kill() {
    canExplode = false;
    HideHealthBar();
    isAlive = false;
    ++timesDestroyed;
    // Hurt returns early under a shield, so this matters only when Kill is called directly: the
    // car still dies, but without the explosion.
    if (!invulnerable)
        if (EffectPool* pool = EffectPool::instance())
            if (SceneObject* boom = pool->GetObjectForType(explosionEffectName, false)) {
                boom->transform().setPosition(transform().position());
                boom->setParent(&object(), true);
            }
    // Sent last, so that receivers asking carIsAlive() already get false.
    object().send("OnKill");
}

Vec3 CarHealth::GetClosestPoint(Vec3 point) const {
    if (const Collider* c = damageCollider.get()) return c->bounds().closestPoint(point);
    return transform().position();
}

void CarHealth::ShowHealthBar() {
    if (SceneObject* bar = healthBar.get()) {
        hideHealthBarTimer = 1;
        bar->setActive(true);
    }
}

void CarHealth::HideHealthBar() {
    if (SceneObject* bar = healthBar.get()) bar->setActive(false);
}

void CarHealth::UpdateHealthBArProgress(float persent) {
    if (ProgressBar* b = healthBarSlider.get()) b->setValue(persent);
}

// Setting canExplode again is what allows the next Kill. The report's counters are left alone
// because they run over the whole race.
void CarHealth::OnRespawn() {
    isAlive = true;
    canExplode = true;
    HP_CUR = HP_MAX;
    if (SceneObject* fire = fireEffectObject.get()) fire->setActive(false);
    HideHealthBar();
    UpdateHealthBArProgress(1);
}

}  // namespace ironlap
