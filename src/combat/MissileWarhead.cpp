/*
 * Carries a missile from launch to its end and lets that end happen once per flight. A hit in
 * triggerEntered and an expired lifeTimer in frameUpdate both lead to WarheadKill, where
 * isWarheadAlive makes a second call do nothing. The object is pooled, so Activate puts the timer,
 * the flag and the ids back for each launch. The launcher must fill in its ids after that call, as
 * earlier values would be wiped.
 */
#include "combat/MissileWarhead.h"

#include "combat/RocketLauncher.h"
#include "core/EffectPool.h"
#include "core/HealthStatus.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace ironlap {

void MissileWarhead::describe(ComponentType<MissileWarhead>& t) {
    t.name("MissileWarhead")
        .field("influenceName", &MissileWarhead::influenceName)
        .field("influenceAmount", &MissileWarhead::influenceAmount)
        .range(0, 1e6)
        .field("lifeTime", &MissileWarhead::lifeTime)
        .field("flightSound", &MissileWarhead::flightSound)
        .field("explosionEffectName", &MissileWarhead::explosionEffectName)
        .message("Activate", &MissileWarhead::Activate)
        .message("WarheadKill", &MissileWarhead::WarheadKill);
}

Component::AuthoredProblem MissileWarhead::checkAuthored() const {
    if (influenceName.empty())
        return {"influenceName", "a warhead needs the message it sends to what it hits"};
    return {};
}

void MissileWarhead::start() {
    if (flightSound.empty()) return;
    SoundSource& s = object().addComponent<SoundSource>();
    s.setClip(flightSound);
    s.loop = true;
    s.spatial = true;
    s.minDistance = 10;
    s.maxDistance = 50;
    flightAudio.reset(&s);
    if (isWarheadAlive) s.play();  // launched before its first frame: the sound starts now
}

void MissileWarhead::Activate() {
    lifeTimer = 0;
    activatorID = -1;  // the launcher sets it right after
    ownerCarID = -1;
    launcher.reset();
    isWarheadAlive = true;
    // If Activate runs before start, flightAudio is still empty and start plays the sound instead.
    // On later flights the source exists and is started here.
    if (SoundSource* s = flightAudio.get()) s->play();
}

void MissileWarhead::frameUpdate() {
    if (lifeTime < 0) return;
    lifeTimer += world().time().deltaTime;
    if (lifeTimer > lifeTime) WarheadKill();
}

void MissileWarhead::triggerEntered(Component& otherCollider) {
    if (!isWarheadAlive) return;  // two colliders of one car in the same step strike once
    if (const auto* c = dynamic_cast<const Collider*>(&otherCollider); c && c->isTrigger()) return;
    SceneObject& struck = otherCollider.object();
    const SceneObject* parent = struck.parent();
    if (!parent) return;
    // The instance id is cast to a signed type because activatorID uses -1 for "not set".
    if (static_cast<int64_t>(parent->instanceId()) == activatorID) return;  // leaving its own car
    struck.send(MessageName(influenceName), influenceAmount, Reach::Upwards);
    if (RocketLauncher* l = launcher.get())
        for (const SceneObject* o = &struck; o; o = o->parent())
            if (o->componentImplementing<HealthStatus>()) {  // a car: the report counts a hit
                // The walk ends at the nearest ancestor with a HealthStatus. A strike on the
                // launching car itself has already delivered its influence above, but it is not
                // reported as a hit.
                if (static_cast<int64_t>(o->instanceId()) != ownerCarID)
                    l->missileStruck(transform().position());
                break;
            }
    WarheadKill();
}

void MissileWarhead::WarheadKill() {
    if (!isWarheadAlive) return;
    // Lowered before the effects and the message below, so a further call made while they run
    // returns at once.
    isWarheadAlive = false;
    if (SoundSource* s = flightAudio.get()) s->stop();
    if (!explosionEffectName.empty())
        if (EffectPool* pool = EffectPool::instance())
            if (SceneObject* boom = pool->GetObjectForType(explosionEffectName, false)) {
                // The blast gets no parent and takes the missile's world position, so it stays
                // where the flight ended.
                boom->setParent(nullptr, false);
                boom->transform().setPosition(transform().position());
            }
    static const MessageName destroyAndPool("DestroyAndPool");
    // Sent last, because the blast needs this object's position before the missile is handed back.
    object().send(destroyAndPool, {}, Reach::Upwards);
}

}  // namespace ironlap
