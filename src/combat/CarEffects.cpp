/*
 * Switches a car's shield by changing two things together, the effect object's visibility and the
 * invulnerable flag in CarHealth, and animates the glow. Activation sets both and launches a timer
 * sequence; that timer, a message or a respawn clears both. The references are resolved in
 * start(), and a missing one is skipped, so a car without a shield object still becomes
 * invulnerable.
 */
#include "combat/CarEffects.h"

#include <cmath>

#include "combat/CarHealth.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void CarEffects::describe(ComponentType<CarEffects>& t) {
    t.name("CarEffects")
        .field("isPlayer", &CarEffects::isPlayer)
        .field("shieldTime", &CarEffects::shieldTime)
        .message("EnergyShieldActivated", &CarEffects::EnergyShieldActivated)
        .message("ActivateEnergyShield", &CarEffects::ActivateEnergyShield)
        .message("DeActivateEnergyShield", &CarEffects::DeActivateEnergyShield)
        .message("OnRespawn", &CarEffects::OnRespawn);
}

void CarEffects::start() {
    health.reset(getComponent<CarHealth>());
    // The flag is only ever raised here, so a value of true from the scene file stays even without
    // a player's vehicle.
    if (const SimpleVehicle* v = getComponent<SimpleVehicle>(); v && v->ControlledByPlayer) isPlayer = true;
    if (SceneObject* effects = object().child("Effects"))
        shieldEffectObject.reset(effects->child("ShieldEffect"));
    if (SceneObject* shield = shieldEffectObject.get()) shield->setActive(false);
}

void CarEffects::ActivateEnergyShield() {
    if (isPlayer) CustomEventHandler::PlayerShieldActivated.raise();
    if (SceneObject* shield = shieldEffectObject.get()) shield->setActive(true);
    if (CarHealth* h = health.get()) h->invulnerable = true;
    startSequence("TrackShieldTime", TrackShieldTime());
}

void CarEffects::DeActivateEnergyShield() {
    if (SceneObject* shield = shieldEffectObject.get()) shield->setActive(false);
    if (CarHealth* h = health.get()) h->invulnerable = false;
}

Sequence CarEffects::TrackShieldTime() {
    co_await waitSeconds(shieldTime);
    DeActivateEnergyShield();
}

void ShieldAnimation::describe(ComponentType<ShieldAnimation>& t) {
    t.name("ShieldAnimation")
        .field("iShield", &ShieldAnimation::iShield)
        .field("iSpeed", &ShieldAnimation::iSpeed);
}

void ShieldAnimation::start() {
    SceneObject* shield = iShield ? iShield.get() : &object();
    renderer_.reset(shield->getComponent<MeshRenderer>());
    mTime = 0;
}

void ShieldAnimation::frameUpdate() {
    // Scaling by the frame time keeps the pulse independent of the frame rate: at iSpeed 4 one
    // cycle takes 2 pi / 4, about 1.57 s. The strength swings between 0.5 and 2.5, so it never
    // reaches zero.
    mTime += world().time().deltaTime * iSpeed;
    if (MeshRenderer* r = renderer_.get()) r->ownMaterial().setFloat("_Strength", std::sin(mTime) + 1.5f);
}

}  // namespace ironlap
