/*
 * Makes a wheel model follow its physics wheel and passes the slip on the ground to the car and
 * the smoke emitter. start() looks for a car only when none was authored. Each physics step then
 * sets the pose before it asks for ground contact, so a wheel in the air still turns and steers
 * but reports no slip.
 */
#include "vehicle/Wheel.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void Wheel::describe(ComponentType<Wheel>& t) {
    t.name("Wheel")
        .field("CorrespondingCollider", &Wheel::CorrespondingCollider)
        .field("vehicle", &Wheel::vehicle)
        .field("isRearWheels", &Wheel::isRearWheels)
        .field("slipSmokeThrashold", &Wheel::slipSmokeThrashold)
        .field("slipSmokeTime", &Wheel::slipSmokeTime)
        .field("slideEmitter", &Wheel::slideEmitter);
}

void Wheel::start() {
    if (!vehicle) {
        const SceneObject* parent = object().parent();
        if (const SceneObject* grandparent = parent ? parent->parent() : nullptr)
            vehicle.reset(grandparent->getComponent<SimpleVehicle>());
    }
}

void Wheel::physicsStep() {
    WheelCollider* wheel = CorrespondingCollider.get();
    if (!wheel) return;
    const float step = world().time().deltaTime;
    // One rpm is 360 degrees in 60 s, or 6 degrees a second: 100 rpm over a 0.02 s step adds 12
    // degrees.
    RotationValue += wheel->rpm() * 6.0f * step;
    const float steer = isRearWheels ? 0.0f : wheel->steerAngle;
    transform().setLocalEulerAngles(Vec3(RotationValue, steer, 0));

    WheelContact hit;
    if (!wheel->groundContact(hit)) return;
    if (vehicle) vehicle->SetSkidParam(hit.sidewaysSlip);
    const double now = world().time().time;
    // Slip to either side counts, hence the absolute value. The last puff time starts at minus
    // infinity, so the first puff has no wait.
    if (std::fabs(hit.sidewaysSlip) > slipSmokeThrashold && slideEmitter &&
        now > lastParticleEmittedTime + slipSmokeTime) {
        lastParticleEmittedTime = now;
        slideEmitter->object().broadcast("Play");
    }
}

}  // namespace ironlap
