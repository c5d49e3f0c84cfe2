#include "combat/PooledEffect.h"

#include "core/EffectPool.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/ParticleEmitter.h"

namespace ironlap {

namespace {

void giveBack(SceneObject& o) {
    if (EffectPool* pool = EffectPool::instance()) pool->PoolObject(o);
}

}  // namespace

void PooledObject::DestroyAndPool() {
    giveBack(object());
}

void PooledObject::describe(ComponentType<PooledObject>& t) {
    t.name("PooledObject").message("DestroyAndPool", &PooledObject::DestroyAndPool);
}

void PooledEffect::describe(ComponentType<PooledEffect>& t) {
    t.name("PooledEffect")
        .field("emitters", &PooledEffect::emitters)
        .field("effectLength", &PooledEffect::effectLength)
        .field("poolAfterComplete", &PooledEffect::poolAfterComplete)
        .field("audioSource", &PooledEffect::audioSource)
        .message("StartEffect", &PooledEffect::StartEffect)
        .message("ResetEffect", &PooledEffect::ResetEffect);
}

void PooledEffect::created() {
    if (emitters.empty()) {
        for (ParticleEmitter* e : object().getComponentsInChildren<ParticleEmitter>(true))
            emitters.emplace_back(e);
        everyEmitterListed_ = true;
    }
}

void PooledEffect::onEnable() {
    // Whoever takes the effect from the pool places it after taking it (the pool hands it out
    // active): the burst and the sound wait for the frame update, so that they come out where the
    // effect was put and not where it last lay.
    startPending_ = true;
}

void PooledEffect::StartEffect() {
    for (const Ref<ParticleEmitter>& e : emitters)
        if (e) e->play(!everyEmitterListed_);  // all listed: each alone, no gathering on the heap
    // The wait for completion counts game time down in the frame update: a timed sequence would
    // take a heap block at every hand-out.
    timeLeft_ = effectLength;
    waiting_ = true;
}

void PooledEffect::frameUpdate() {
    if (startPending_) {
        startPending_ = false;
        StartEffect();
        if (SoundSource* s = audioSource.get()) s->play();
        return;
    }
    if (!waiting_) return;
    timeLeft_ -= world().time().deltaTime;
    if (timeLeft_ <= 0) {
        waiting_ = false;
        ResetEffect();
    }
}

void PooledEffect::ResetEffect() {
    if (poolAfterComplete) {
        for (const Ref<ParticleEmitter>& e : emitters)
            if (e) e->stop(!everyEmitterListed_, true);
        giveBack(object());
    } else {
        world().destroy(object());
    }
}

void TimedObjectDestructor::describe(ComponentType<TimedObjectDestructor>& t) {
    t.name("TimedObjectDestructor").field("TimeOut", &TimedObjectDestructor::TimeOut);
}

void TimedObjectDestructor::start() {
    startSequence("DestroyLater", DestroyLater());
}

Sequence TimedObjectDestructor::DestroyLater() {
    co_await waitSeconds(TimeOut);
    world().destroy(object());
}

}  // namespace ironlap
