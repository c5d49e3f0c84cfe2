#pragma once
// One visible wheel model: spins and steers with its physics wheel, reports the tyre's sideways
// slip to the car's skid sound and puffs skid smoke.

#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;
class WheelCollider;

class Wheel : public Component {
public:
    Ref<WheelCollider> CorrespondingCollider;  ///< the physics wheel (authored)
    Ref<SimpleVehicle> vehicle;    ///< the car; the one on the wheel's grandparent when not authored
    bool isRearWheels = false;     ///< a rear wheel does not steer
    Ref<Component> slideEmitter;   ///< skid smoke particles, may be absent
    float slipSmokeThrashold = 3;  ///< m/s of sideways slip above which smoke puffs
    float slipSmokeTime = 0.1f;    ///< s between two puffs
    float RotationValue = 0;       ///< accumulated spin, degrees
    double lastParticleEmittedTime = -std::numeric_limits<double>::infinity();

    static void describe(ComponentType<Wheel>& t);

protected:
    void start() override;
    void physicsStep() override;
};

}  // namespace ironlap
