/*
 * Assembles a car from a root with a rigid body, three collider boxes and four wheels, and returns
 * a small handle of pointers to them. The World owns the parts: copying the handle does not copy
 * the car, and the handle must not be used once the car is gone. Building and steering share one
 * wheel order, front pair first. Torques and angles stay on the wheels until they are set again,
 * while speed and slip are read afresh from the body and the wheel contacts. A separate function
 * makes a triangle grid to drive on.
 */
#include "TestCar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace ironlap::testing {

namespace {

// The set sits at the root's origin, so `centre` is in effect a position in the car's own frame.
void addBox(SceneObject& set, const char* name, Vec3 centre, Vec3 size) {
    SceneObject& o = set.world().createObject(name, &set);
    o.setTag("Vehicle");
    o.setLayer(TestCar::kCarLayer);
    o.transform().setLocalPosition(centre);
    o.addComponent<BoxCollider>().setSize(size);
}

}  // namespace

TestCar TestCar::build(World& world, Vec3 position, Quat rotation, SceneObject* parent) {
    TestCar car;
    SceneObject& root = world.createObject("TestCar", parent);
    root.transform().setPositionAndRotation(position, rotation);
    car.root = &root;

    // Colliders first, so that the body finds them all when it is enabled.
    SceneObject& set = world.createObject("CarCollidersSet", &root);
    // The boxes meet without overlapping: the body spans heights −0.2 to 0.4 and the cabin 0.4 to
    // 0.9, and the nose starts at z 2.1, where the body ends. The nose's top is at −0.04, just
    // under the origin.
    addBox(set, "Body", {0, 0.1f, 0}, {1.8f, 0.6f, 4.2f});
    addBox(set, "Cabin", {0, 0.65f, -0.2f}, {1.5f, 0.5f, 2.0f});
    // Low enough that a ray cast level from the car's origin passes over it.
    addBox(set, "Nose", {0, -0.12f, 2.25f}, {1.7f, 0.16f, 0.3f});

    RigidBody& body = root.addComponent<RigidBody>();
    body.setMass(1200);
    body.setLinearDrag(0.12f);
    body.setAngularDrag(0.5f);
    body.setCentreOfMass({0, -0.1f, 0});
    car.body = &body;

    const char* names[4] = {"FrontLeftWheel", "FrontRightWheel", "BackLeftWheel", "BackRightWheel"};
    // Same order as the names: left is −x and front is +z, which puts the wheels at x ±0.8 and z
    // ±1.3.
    const Vec3 mounts[4] = {{-kTrack / 2, 0, kWheelbase / 2},
                            {kTrack / 2, 0, kWheelbase / 2},
                            {-kTrack / 2, 0, -kWheelbase / 2},
                            {kTrack / 2, 0, -kWheelbase / 2}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = world.createObject(names[i], &root);
        w.transform().setLocalPosition(mounts[i]);
        WheelCollider& wheel = w.addComponent<WheelCollider>();
        wheel.spinDamping = 10;
        wheel.tyreForceHeight = 0.3f;
        car.wheels[i] = &wheel;
    }
    return car;
}

void TestCar::drive(float motorTorque, float brakeTorque, float steerDegrees) const {
    for (int i = 0; i < 4; ++i) {
        // All four wheels are driven, so 2,000 N m here is 8,000 N m for the car.
        wheels[i]->motorTorque = motorTorque;
        wheels[i]->brakeTorque = brakeTorque;
        // Indices 0 and 1 are the front pair. The rear wheels are set to zero each time, so they
        // stay straight.
        wheels[i]->steerAngle = i < 2 ? steerDegrees : 0;
    }
}

float TestCar::speedKmh() const {
    // Converts m/s to km/h: 10 m/s reads 36. The length of the velocity has no sign and includes
    // vertical motion, so reversing or falling also reads as positive speed.
    return glm::length(body->velocity()) * 3.6f;
}

float TestCar::maxSidewaysSlip() const {
    float slip = 0;
    for (const WheelCollider* w : wheels) {
        WheelContact c;
        // A wheel without ground contact is skipped. Slips of −3 and 2 give 3, as the side does
        // not matter.
        if (w->groundContact(c)) slip = std::max(slip, std::abs(c.sidewaysSlip));
    }
    return slip;
}

void makeTestGround(float size, int cells, float bumps, std::vector<Vec3>& vertices,
                    std::vector<int>& triangles) {
    // Zero or negative counts become one square, which keeps the division below valid.
    cells = std::max(1, cells);
    vertices.clear();
    triangles.clear();
    const float cell = size / static_cast<float>(cells);
    const float half = size / 2;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            // With size 100 and 4 cells the columns lie at −50, −25, 0, 25 and 50.
            const float px = -half + static_cast<float>(x) * cell;
            const float pz = -half + static_cast<float>(z) * cell;
            // The product of sine and cosine stays within ±1, so heights stay within ±`bumps`, and
            // zero gives a flat plane.
            const float y = bumps * std::sin(px * 0.05f) * std::cos(pz * 0.043f);
            vertices.push_back({px, y, pz});
        }
    // A row has one more vertex than it has squares.
    const int row = cells + 1;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const int a = z * row + x;
            // For 2 cells a row is 3 vertices, and the square at x 1, z 1 starts at vertex 4,
            // giving triangles 4, 7, 5 and 5, 7, 8. Both are wound so that the cross product of
            // their edges points up; changing the order would turn the ground over.
            triangles.insert(triangles.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
}

}  // namespace ironlap::testing
