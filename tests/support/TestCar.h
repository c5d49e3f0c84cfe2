#pragma once
// The physics test car: a 1,200 kg body on four wheels, tuned so that about 2,000 N m per wheel
// takes it to 150-200 km/h on a flat road, it turns at 12 degrees of steering at 100 km/h
// without rolling over, and it slides (sideways slip above 2 m/s) in a hard turn at speed.
// Used by the physics tests and benchmark (the car tests drive on makeTestGround);
// assets/templates/TestCar.json is the same car as a template.
//
//   TestCar                    RigidBody (mass 1200, centre of mass 0.47 m above the road)
//     CarCollidersSet
//       Body, Cabin, Nose      BoxColliders, tag "Vehicle", layer 17
//     FrontLeftWheel ...       WheelColliders, 2.6 m wheelbase, 1.6 m track
//
// The car's origin rides 0.57 m above the road at rest, inside the Body box: a ray cast level
// from the origin leaves the car without touching it.

#include <array>
#include <vector>

#include "platform/engine/Math.h"

namespace ironlap {
class RigidBody;
class SceneObject;
class WheelCollider;
class World;
}  // namespace ironlap

namespace ironlap::testing {

/// One test car built in code.
class TestCar {
public:
    static constexpr float kWheelbase = 2.6f;    ///< m between the axles
    static constexpr float kTrack = 1.6f;        ///< m between left and right wheels
    static constexpr float kRideHeight = 0.57f;  ///< m from the road to the car's origin at rest
    static constexpr int kCarLayer = 17;         ///< layer of the car's colliders

    /// Builds a car with its origin at `position` (put it kRideHeight above the road).
    static TestCar build(World& world, Vec3 position, Quat rotation = Quat(1, 0, 0, 0),
                         SceneObject* parent = nullptr);

    /// Sets every wheel's motor and brake torque (N m) and the front wheels' steer angle (degrees).
    void drive(float motorTorque, float brakeTorque, float steerDegrees) const;
    /// Speed in km/h.
    float speedKmh() const;
    /// Largest |sideways slip| of the four wheels, m/s (0 for wheels in the air).
    float maxSidewaysSlip() const;

    SceneObject* root = nullptr;
    RigidBody* body = nullptr;
    /// Front left, front right, back left, back right.
    std::array<WheelCollider*, 4> wheels{};
};

/// A flat, gently rolling ground of `cells` × `cells` squares (two triangles each), `size` metres
/// across, centred on the origin; `bumps` is the height of the rolling in metres.
void makeTestGround(float size, int cells, float bumps, std::vector<Vec3>& vertices,
                    std::vector<int>& triangles);

}  // namespace ironlap::testing
