// The car's driving duty: fake gears, brake coefficient, the player's input, wheel torques and
// steering, the downward force, the stability assist and the body lean.

#include <algorithm>
#include <cmath>

#include "core/Settings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

constexpr int kFallbackGear = 5;          // the gear the schedule drops to when the throttle closes
constexpr float kCurveRate = 0.1f;        // share of the remaining curve time closed per second
constexpr float kGearChangeTime = 0.98f;  // curve time at which the next gear comes in
constexpr float kSteerDegreesPerInput = 0.5f * 16.0f;
constexpr float kStrongDownForce = 50000;
constexpr float kWeakDownForce = 10000;

}  // namespace

int SimpleVehicle::getParamValue(int paramIndex, int defaultValue) {
    if (paramIndex < 0 || paramIndex >= static_cast<int>(SettingsKeys::effectNames.size()))
        return defaultValue;
    return gameSettings().get(SettingsKeys::effectNames[static_cast<size_t>(paramIndex)], defaultValue);
}

int SimpleVehicle::getAffectedParameterValue(int effectIndex, int basicValue) {
    return basicValue + getParamValue(effectIndex, 0);
}

void SimpleVehicle::applyUpgrades() {
    auto raised = [](float value, int index) {
        return static_cast<float>(getAffectedParameterValue(index, static_cast<int>(value)));
    };
    dragCoeff = raised(dragCoeff, 1);
    mobileStearingCoeff = raised(mobileStearingCoeff, 2);
    EngineTorque = raised(EngineTorque, 0);
}

int SimpleVehicle::fallbackGear() const {
    const int count = static_cast<int>(FakeGearRatio.size());
    return std::min(kFallbackGear, std::max(count - 1, 0));
}

void SimpleVehicle::UpdateCurrentTorque(float step) {
    const int count = static_cast<int>(FakeGearRatio.size());
    if (count == 0) {
        fake2CurrentTorque = 0;
        return;
    }
    const int g = std::clamp(fakeCurrentGear, 0, count - 1);
    const float previous = g >= 1 ? fake2Torque * FakeGearRatio[static_cast<size_t>(g - 1)] : 0.0f;
    const float current = fake2Torque * FakeGearRatio[static_cast<size_t>(g)];

    float t = 0;
    if (inputTorque > 0) {
        t = lerpClamped(currentAccelerationCurveTime, 1, step * kCurveRate);
        currentAccelerationCurveTime = t;
        if (t > kGearChangeTime && g < count - 1) {
            currentAccelerationCurveTime = 0;
            fakeCurrentGear = g + 1;
            t = 0;
        }
    } else {
        currentAccelerationCurveTime = 0;
        fakeCurrentGear = fallbackGear();
        t = 0;
    }
    const float a = torqueChangingCurve.evaluate(t);
    currentAccelerationCurveValue = a;
    fake2CurrentTorque = std::max(0.0f, previous + (current - previous) * a);
}

void SimpleVehicle::UpdateBreakCoeffValue(float step) {
    if (inputBreak > 0 && fake2CurrentBrakeCoeff < fake2BreakingMin)
        fake2CurrentBrakeCoeff = lerpClamped(fake2CurrentBrakeCoeff, 1, step * fake2BreakingSpeed);
    else
        fake2CurrentBrakeCoeff = 0;
}

float SimpleVehicle::deviceTiltX() const {
    // The device tilt (in g, x to the right); a World without input reads as a flat phone.
    return InputSystem::stateOf(world()).acceleration().x;
}

bool SimpleVehicle::brakeKeyHeld() const {
    const InputState& in = InputSystem::stateOf(world());
    return in.key(brakeKey) || in.key(brakeAltKey) || in.key(brakeGamepadKey);
}

void SimpleVehicle::UpdateInputControls(float step, float tiltX, bool braking) {
    inputBreak = 0;
    const float s = turningRight ? 1.0f : (turningLeft ? -1.0f : tiltX);
    inputSteer = 1.5f * s;
    if (carSpeed > 50)
        inputTorque = std::max(0.0f, 1 - std::fabs(inputSteer * torqueLowerByStearingCoeff * step));
    else
        inputTorque = 1;
    inputBreak = 0;
    // A held brake key lifts off and brakes (FakeControlls2 gives the wheels the brake torque).
    playerBraking = braking;
    if (braking) {
        inputTorque = 0;
        inputBreak = 1;
    }
}

void SimpleVehicle::FakeControlls2(float step) {
    UpdateCurrentTorque(step);
    if (isSteeringUnderControl) {
        const float angle = inputSteer * kSteerDegreesPerInput;
        if (FrontLeftWheel) FrontLeftWheel->steerAngle = angle;
        if (FrontRightWheel) FrontRightWheel->steerAngle = angle;
    }
    float torque = 0;
    if (isTorqueUnderControl) {
        torque = fake2CurrentTorque * dragCoeffMultiplayer * fakeOvertackingBoostCoeff * fakeSlowDownCoeff *
                 fakeDistanceSpeedCoeff;
    } else {
        inputBreak = 1;
    }
    currentTorque = torque;
    UpdateBreakCoeffValue(step);
    if (isFinished || !isStarted) currentTorque = 0;

    // The brake torque comes out 0 or negative. Our wheels brake on a positive torque and ignore a
    // negative one, so they are given its size: a held brake then takes back, every other step,
    // up to the drive torque it is paired with. The player's brake key lifts off and brakes
    // with its own torque instead: paired with the drive torque it would only halve the drive.
    float brake = -(currentTorque * fake2CurrentBrakeCoeff);
    if (playerBraking && ControlledByPlayer && isTorqueUnderControl) {
        currentTorque = 0;
        brake = -playerBrakeTorque;
    }
    for (const Ref<WheelCollider>* wheel :
         {&BackLeftWheel, &BackRightWheel, &FrontLeftWheel, &FrontRightWheel})
        if (*wheel) (*wheel)->brakeTorque = std::fabs(brake);
    for (const Ref<WheelCollider>* wheel :
         {&FrontLeftWheel, &FrontRightWheel, &BackLeftWheel, &BackRightWheel})
        if (*wheel) (*wheel)->motorTorque = currentTorque;

    if (RigidBody* rb = body()) {
        const float force = isNeedToApplyAdditionalGravityForce ? kStrongDownForce : kWeakDownForce;
        rb->addForce(Vec3(0, -force * step, 0), ForceMode::Force);
    }
}

void SimpleVehicle::ConstrainAngles() {
    RigidBody* rb = body();
    if (!rb) return;
    const Vec3 worldSpin = rb->angularVelocity();
    const Vec3 w = transform().inverseTransformDirection(worldSpin);
    if (w.x < -1 || w.x > 1 || w.z < -1 || w.z > 1) {
        rb->setMaxAngularVelocity(0.1f);
        rb->addTorque(-2.0f * worldSpin, ForceMode::Force);
        stopSequence("NormalizeAngularVelocity");
        startSequence("NormalizeAngularVelocity", NormalizeAngularVelocity(1));
    }
}

Sequence SimpleVehicle::NormalizeAngularVelocity(float seconds) {
    co_await waitSeconds(seconds);
    if (RigidBody* rb = body()) rb->setMaxAngularVelocity(normalMaxAngleVelocity);
}

void SimpleVehicle::FakeBodyRotation() {
    SceneObject* bodyObject = bodyTransform.get();
    if (!bodyObject) return;
    const RigidBody* rb = body();
    const Vec3 spin = rb ? transform().inverseTransformDirection(rb->angularVelocity()) : Vec3(0);
    float a = -50.0f * spin.z;
    if (std::fabs(a) < 1) a = 0;

    const float change = 40.0f * world().time().deltaTime;
    if (bodyZAngle < a) {
        const bool wasBelow = bodyZAngle < 0;
        bodyZAngle += change;
        if (wasBelow && bodyZAngle > 0) bodyZAngle = 0;
    }
    if (bodyZAngle > a) {
        const bool wasAbove = bodyZAngle > 0;
        bodyZAngle -= change;
        if (wasAbove && bodyZAngle < 0) bodyZAngle = 0;
    }

    Transform& body = bodyObject->transform();
    const Vec3 angles = body.localEulerAngles();
    body.setLocalEulerAngles(Vec3(angles.x, angles.y, lerpAngle(angles.z, bodyZAngle, 0.25f)));
}

}  // namespace ironlap
