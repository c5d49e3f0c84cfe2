/*
 * Drives the test car through set manoeuvres and prints the measurements to stdout, with no
 * expectations of its own, so a run gives figures to read rather than a verdict. The driving tests
 * share one pattern: lay ground, build a car at ride height, let it settle, then call drive() with
 * motor torque, brake torque and steer angle in degrees. Those inputs stay in force over the steps
 * that follow until the next drive() call. One test uses no car and probes the bare ground with
 * rays.
 */
#include <cstdio>
#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

namespace ironlap::testing {
namespace {

TEST_F(PhysicsTest, Tune) {
    meshGround(3000, 60, 0);
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, -1400});
    steps(50);
    printf("rest y %.3f travel %.3f\n", car.root->transform().position().y, car.wheels[0]->suspensionTravel());
    car.drive(2000, 0, 0);
    // Sixty blocks of 50 steps make 3000 steps; a line after every fifth block gives 12 lines.
    for (int s = 1; s <= 60; ++s) {
        steps(50);
        if (s % 5 == 0) printf("t=%d v=%.1f rpm=%.0f slipF=%.2f x=%.2f\n", s, car.speedKmh(), car.wheels[0]->rpm(),
            [&]{WheelContact c; car.wheels[0]->groundContact(c); return c.forwardSlip;}(), car.root->transform().position().x);
    }
}

TEST_F(PhysicsTest, TuneTurn) {
    meshGround(3000, 60, 0);
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, -1400});
    steps(20);
    // 100 / 3.6 is about 27.8 m/s along +z, which spares the run-up that reaching 100 km/h on the
    // motor would need.
    car.body->setVelocity({0, 0, 100 / 3.6f});
    car.drive(900, 0, 0);
    steps(50);
    printf("before turn v=%.1f\n", car.speedKmh());
    car.drive(900, 0, 12);
    float maxSlip = 0, minUp = 1;
    for (int s = 0; s < 200; ++s) {
        steps(1);
        // The extremes are taken on every step while a line is printed only on every 25th, so a
        // short peak between two lines still reaches the summary.
        maxSlip = std::max(maxSlip, car.maxSidewaysSlip());
        minUp = std::min(minUp, car.root->transform().up().y);
        if (s % 25 == 0) printf("s=%d v=%.1f slip=%.2f up=%.3f yaw=%.1f w=%.2f\n", s, car.speedKmh(), car.maxSidewaysSlip(), car.root->transform().up().y, car.root->transform().eulerAngles().y, glm::length(car.body->angularVelocity()));
    }
    printf("maxSlip %.2f minUp %.3f\n", maxSlip, minUp);
}

TEST_F(PhysicsTest, TuneCircle) {
    meshGround(3000, 60, 0);
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, 0});
    steps(20);
    car.drive(0, 0, 12);
    // The bounds start inverted, so the first sample replaces both.
    Vec3 lo(1e9), hi(-1e9);
    for (int s = 0; s < 3000; ++s) {
        const float v = car.speedKmh();
        car.drive(v < 10 ? 400.0f : 150.0f, 0, 12);
        steps(1);
        // The first 1001 steps are left out, so that getting under way does not widen the box. hi
        // - lo is a diameter but the last printed figure is a radius, about 4.7 wheelbases at 12
        // degrees: halve the extents before comparing.
        if (s > 1000) { lo = glm::min(lo, car.body->worldCentreOfMass()); hi = glm::max(hi, car.body->worldCentreOfMass()); }
    }
    printf("circle v=%.1f diameter x %.2f z %.2f expected radius %.2f\n", car.speedKmh(), hi.x - lo.x, hi.z - lo.z, TestCar::kWheelbase / std::tan(12 * kDegToRad));
}

TEST_F(PhysicsTest, TuneBrake) {
    meshGround(3000, 60, 0);
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, -1400});
    steps(20);
    car.body->setVelocity({0, 0, 100 / 3.6f});
    steps(1);
    const float z0 = car.root->transform().position().z;
    car.drive(0, 3000, 0);
    int s = 0;
    // The cap ends the loop for a car that never slows to 0.5 km/h, so a printed count of 1000 may
    // mean that it did not stop.
    while (car.speedKmh() > 0.5f && s < 1000) { steps(1); ++s; }
    printf("brake: %d steps, %.1f m\n", s, car.root->transform().position().z - z0);
}

}  // namespace
}  // namespace ironlap::testing
namespace ironlap::testing {
namespace {
TEST_F(PhysicsTest, TuneSteady) {
    meshGround(3000, 60, 0);
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, -1400});
    steps(50);
    car.drive(2000, 0, 0);
    steps(1500);
    for (int s = 0; s < 12; ++s) {
        steps(1);
        WheelContact c; car.wheels[0]->groundContact(c);
        WheelContact d; car.wheels[2]->groundContact(d);
        printf("v=%.2f spin=%.2f slipF=%.3f load=%.0f | rear spin=%.2f slip=%.3f load=%.0f pitchw=%.3f\n", glm::length(car.body->velocity()), car.wheels[0]->spin(), c.forwardSlip, c.force, car.wheels[2]->spin(), d.forwardSlip, d.force, car.body->angularVelocity().x);
    }
}
}}
namespace ironlap::testing {
namespace {
TEST_F(PhysicsTest, TuneRayMiss) {
    meshGround(3000, 60, 0);
    int misses = 0;
    for (int i = 0; i < 100000; ++i) {
        // The rays run from z = -1400 to about -400, one every centimetre. Each starts at 0.6 and
        // is 0.65 long, so it ends only 5 cm below height zero.
        const float z = -1400 + i * 0.01f;
        RayHit hit;
        if (!physics->rayCast({-0.8f, 0.6f, z}, {0, -1, 0}, 0.65f, hit)) { if (misses < 5) printf("miss at z=%.4f\n", z); ++misses; }
    }
    printf("misses %d\n", misses);
}
}}
namespace ironlap::testing {
namespace {
TEST_F(PhysicsTest, TuneTrace) {
    meshGround(3000, 60, 0);
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, -1400});
    steps(50);
    car.drive(2000, 0, 0);
    steps(1500);
    for (int s = 0; s < 120; ++s) {
        steps(1);
        const Vec3 p = car.root->transform().position();
        printf("%d z=%.2f y=%.4f pitch=%.3f g=%d%d%d%d travel=%.3f %.3f touching=%d\n", s, p.z, p.y, car.root->transform().eulerAngles().x,
          car.wheels[0]->isGrounded(), car.wheels[1]->isGrounded(), car.wheels[2]->isGrounded(), car.wheels[3]->isGrounded(),
          car.wheels[0]->suspensionTravel(), car.wheels[2]->suspensionTravel(), physics->touchingPairCount());
    }
}
}}
