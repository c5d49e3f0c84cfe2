// What a car does on contact: a hard hit at speed shoves it off an obstacle or brakes it behind
// the car it ran into and hurts both (the faster car takes the smaller share); grazing contacts
// throw sparks; every contact plays the impact sound. And the skid sound, fed by the wheels.

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

// Either vector near zero length gives 0, which fails all the angle tests in contactBegan. The
// clamp keeps a rounding error such as 1.0000001 from turning acos into NaN.
float angleDegrees(Vec3 a, Vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Vec3 reflect(Vec3 d, Vec3 n) {
    return d - 2 * glm::dot(d, n) * n;
}

}  // namespace

void SimpleVehicle::contactBegan(const Contact& contact) {
    if (!health || !contact.other) return;
    const Vec3 v = contact.relativeVelocity;
    // The cap bounds the damage computed from m below, however violent the contact.
    const float m = std::min(glm::length(v), 250.0f);
    const Vec3 vLocal = transform().inverseTransformDirection(v);
    const float alpha = angleDegrees(vLocal, kUp);
    const float beta = contact.points.empty() ? 0 : angleDegrees(contact.points.back().normal, vLocal);
    SceneObject& other = *contact.other;
    RigidBody* rb = body();

    if (alpha > 60 && carSpeed > 100) {
        if (other.hasTag("Obstacle") && !contact.points.empty()) {
            Vec3 n = contact.points.front().normal;
            // Normal and velocity are both flattened, so the shove stays level and cannot launch
            // the car or press it down.
            n.y = 0;
            Vec3 h = v;
            h.y = 0;
            if (rb && glm::length(h) > 1e-6f)
                rb->addForce(0.5f * reflect(-glm::normalize(h), n), ForceMode::VelocityChange);
            PlayImpactSample(1);
            // m moves this only a little: 3 at m = 0, 3.6 at the cap of 250.
            object().sendUpwards(collisionHurtMessage, (m / 250 + 5) / 100 * 60);
        } else if (other.hasTag("Vehicle") && other.name() != "Obstacle" &&
                   transform().inverseTransformPoint(other.transform().position()).z > 0) {
            inputSteer = 0;
            inputTorque = 0;
            inputBreak = 1;
            if (rb) {
                rb->addForce(-0.25f * rb->velocity(), ForceMode::VelocityChange);
                rb->setAngularVelocity(Vec3(0));
            }
            PlayImpactSample(1);
            // Runs from 5 at m = 0 to 45 at the cap; m = 125 gives 25, so one car loses 25 and the
            // other 50.
            const float d = m / 250 * 40 + 5;
            const RigidBody* otherBody = other.getComponent<RigidBody>();
            const float ownSpeed = rb ? glm::length(rb->velocity()) : 0.0f;
            // Equal speeds, or another car without a body, count as not faster: this car then
            // takes d and the other 2 * d.
            const bool otherFaster = otherBody && glm::length(otherBody->velocity()) > ownSpeed;
            other.sendUpwards(collisionHurtMessage, otherFaster ? d : 2 * d);
            object().sendUpwards(collisionHurtMessage, otherFaster ? 2 * d : d);
        }
        if (ParticleEmitter* sparks = collideEmitter.get()) sparks->emit(10);
    }
    // Tested apart from the hard hit, so one contact can emit twice, 20 particles in all. Without
    // contact points beta is 0 and this never fires.
    if (alpha > 80 && beta > 45 && carSpeed > 40)
        if (ParticleEmitter* sparks = collideEmitter.get()) sparks->emit(10);
    PlayImpactSample(1);
}

void SimpleVehicle::PlayImpactSample(float volume) {
    if (SoundSource* s = effectsSound.get()) {
        s->volume = volume;
        s->pitch = volume * 0.5f + 0.5f;
        // Stopping first restarts the sample from its beginning, so the second call after a hard
        // hit does not layer another sound.
        s->stop();
        s->play();
    }
}

// Only a value above the held one is taken and rearms the 0.25 s hold; an equal or weaker one
// leaves the timer running down.
void SimpleVehicle::SetSkidParam(float newSkidParam) {
    if (newSkidParam > skidParam) {
        skidParam = newSkidParam;
        skidTime = 0.25f;
    }
}

void SimpleVehicle::UpdateSkidSound() {
    if (!isStarted) return;
    if (skidTime > 0) skidTime -= world().time().deltaTime;
    if (std::fabs(skidParam) > 2 && skidTime > 0) {
        if (SoundSource* s = skidSound.get()) {
            s->volume = skidPitchVolume;
            s->pitch = 1;
        }
    } else {
        // Clearing the held value lets the next skid register, even one weaker than the last.
        skidParam = 0;
        if (SoundSource* s = skidSound.get()) s->volume = 0;
    }
}

}  // namespace ironlap
