/*
 * Puts a car into a frozen state, counts it down and undoes it. Both ways in lead to
 * ActivateEffect, which changes the car's drive, mass and ice, attaches the pooled effects and
 * starts the TrackEffectTime sequence; the ways out lead to DeactivateEffect, which reverses those
 * changes. Both test isActivated, so neither takes effect twice for one freeze. Taps only lower
 * timeLeft, which the sequence reads at its next step. Whoever calls ActivateEffect directly sets
 * timeDropPerTouch first, as FreezeForSeconds does.
 */
#include "combat/FreezeEffect.h"

#include "core/CustomEventHandler.h"
#include "core/EffectPool.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

constexpr float kStep = 0.5f;  // s between two looks at the time left

/// Takes a pooled effect, puts it on `car` at the car's own position and finds its particles.
SceneObject* attachPooled(const char* kind, SceneObject& car, Ref<ParticleEmitter>& emitter) {
    EffectPool* pool = EffectPool::instance();
    SceneObject* fx = pool ? pool->GetObjectForType(kind, false) : nullptr;
    if (!fx) return nullptr;
    fx->setParent(&car, false);
    fx->transform().setLocalPosition(Vec3(0));
    fx->transform().setLocalRotation(Quat(1, 0, 0, 0));
    emitter.reset(fx->getComponentInChildren<ParticleEmitter>(true));
    return fx;
}

/// Stops a pooled effect's particles and gives it back to the pool.
void givePooledBack(Ref<SceneObject>& fx, Ref<ParticleEmitter>& emitter) {
    if (ParticleEmitter* e = emitter.get()) e->stop(true);
    if (SceneObject* o = fx.get()) {
        // Detached before pooling, so that the effect no longer moves with this car while it waits
        // for its next use.
        o->setParent(nullptr);
        o->setActive(false);
        if (EffectPool* pool = EffectPool::instance()) pool->PoolObject(*o);
    }
    // With both refs cleared a second call does nothing, and neither does a call for a car that
    // never got a tap burst.
    fx.reset();
    emitter.reset();
}

}  // namespace

void FreezeEffect::describe(ComponentType<FreezeEffect>& t) {
    t.name("FreezeEffect")
        .field("vehicle", &FreezeEffect::vehicle)
        .field("speedSlowCoeff", &FreezeEffect::speedSlowCoeff)
        .field("touchesCount", &FreezeEffect::touchesCount)
        .field("timeDropPerTouch", &FreezeEffect::timeDropPerTouch)
        .field("timeLeft", &FreezeEffect::timeLeft)
        .field("frozenMass", &FreezeEffect::frozenMass)
        .range(0.001, 1000000)
        .field("freezeEffect", &FreezeEffect::freezeEffect)
        .field("tapEffect", &FreezeEffect::tapEffect)
        .field("ice", &FreezeEffect::ice)
        .field("freezeEmitter", &FreezeEffect::freezeEmitter)
        .field("tapEmitter", &FreezeEffect::tapEmitter)
        .field("isActivated", &FreezeEffect::isActivated)
        .field("realMass", &FreezeEffect::realMass)
        .message("FreezeForSeconds", &FreezeEffect::FreezeForSeconds)
        .message("ActivateEffect", &FreezeEffect::ActivateEffect)
        .message("Touched", &FreezeEffect::Touched)
        .message("StopEffect", &FreezeEffect::StopEffect)
        .message("OnRespawn", &FreezeEffect::OnRespawn);
}

void FreezeEffect::start() {
    if (!vehicle) vehicle.reset(getComponent<SimpleVehicle>());
    if (!vehicle) logError("FreezeEffect: can't find SimpleVehicle");
    if (const RigidBody* rb = body()) realMass = rb->mass();
    if (SceneObject* shell = ice.get(); shell && !isActivated) shell->setActive(false);
}

bool FreezeEffect::isPlayer() const {
    const SimpleVehicle* v = vehicle.get();
    return v && v->ControlledByPlayer;
}

RigidBody* FreezeEffect::body() const {
    if (const SimpleVehicle* v = vehicle.get()) return v->body();
    return getComponent<RigidBody>();
}

void FreezeEffect::FreezeForSeconds(float time) {
    if (isActivated) return;
    // An even share of the freeze for each tap: 6 s over 6 taps gives 1 s. The guard above keeps a
    // second message from changing the tap value of a running freeze. With no touches set, taps
    // take nothing off.
    timeDropPerTouch = touchesCount > 0 ? time / touchesCount : 0;
    ActivateEffect(time);
}

void FreezeEffect::ActivateEffect(float time) {
    if (isActivated) return;
    if (SceneObject* shell = ice.get()) shell->setActive(true);
    const bool player = isPlayer();
    if (player) CustomEventHandler::PlayerFrozen.raise();
    isActivated = true;
    ++freezes;
    frozenSince = world().time().time;

    if (SceneObject* snow = attachPooled(kSnowTrailKind, object(), freezeEmitter)) {
        freezeEffect.reset(snow);
        if (ParticleEmitter* e = freezeEmitter.get()) e->play(true);
    }
    if (player)
        if (SceneObject* burst = attachPooled(kSnowTapKind, object(), tapEmitter)) tapEffect.reset(burst);

    if (SimpleVehicle* v = vehicle.get()) v->fakeSlowDownCoeff = speedSlowCoeff;
    if (RigidBody* rb = body()) rb->setMass(frozenMass);
    timeLeft = time;
    // A leftover countdown would take its own steps off the new timeLeft.
    stopSequence("TrackEffectTime");
    startSequence("TrackEffectTime", TrackEffectTime());
}

Sequence FreezeEffect::TrackEffectTime() {
    // A freeze of no length ends without waiting for a step.
    if (timeLeft <= 0) {
        DeactivateEffect();
        co_return;
    }
    for (;;) {
        co_await waitSeconds(kStep);
        // Time is looked at only in whole steps: 1.2 s goes to 0.7, 0.2 and -0.3, so that freeze
        // lasts about 1.5 s.
        timeLeft -= kStep;
        if (timeLeft <= 0) {
            DeactivateEffect();
            co_return;
        }
    }
}

void FreezeEffect::Touched() {
    if (!isPlayer() || timeLeft <= 0) return;
    CustomEventHandler::PlayerFrozenTap.raise();
    // This may go below zero. The car stays frozen until the sequence takes its next step, up to
    // about half a second later, and the check above ignores further taps meanwhile.
    timeLeft -= timeDropPerTouch;
    if (ParticleEmitter* e = tapEmitter.get()) e->play(true);
}

void FreezeEffect::StopEffect() {
    if (!isActivated) return;
    stopSequence("TrackEffectTime");
    timeLeft = 0;  // a tap on a car that is free again counts for nothing
    DeactivateEffect();
}

void FreezeEffect::DeactivateEffect() {
    if (!isActivated) return;
    if (SceneObject* shell = ice.get()) shell->setActive(false);
    if (isPlayer()) CustomEventHandler::PlayerUnfrozen.raise();
    if (SimpleVehicle* v = vehicle.get()) v->fakeSlowDownCoeff = 1;
    givePooledBack(freezeEffect, freezeEmitter);
    givePooledBack(tapEffect, tapEmitter);
    // realMass stays at its default 0 if start found no body; the test keeps that from being
    // written as a mass.
    if (RigidBody* rb = body(); rb && realMass > 0) rb->setMass(realMass);
    // Cleared only now, so a freeze asked for by a PlayerUnfrozen handler is ignored instead of
    // being half undone by the lines above.
    isActivated = false;
    secondsFrozen += static_cast<float>(world().time().time - frozenSince);
}

// Adds the running freeze on the fly, since secondsFrozen grows only when a freeze ends: 4 s
// finished and 1.5 s running give 5.5.
float FreezeEffect::secondsFrozenNow() const {
    if (!isActivated) return secondsFrozen;
    return secondsFrozen + static_cast<float>(world().time().time - frozenSince);
}

}  // namespace ironlap
