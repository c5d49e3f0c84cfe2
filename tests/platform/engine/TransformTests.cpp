#include "EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace ironlap::testing {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(MathTest, AxesAreLeftHandedYUpZForward) {
    // Yaw +90 turns forward to the right; pitch +90 turns it down.
    expectNear(quatFromEuler({0, 90, 0}) * kForward, kRight);
    expectNear(quatFromEuler({90, 0, 0}) * kForward, -kUp);
    expectNear(quatFromEuler({0, 0, 90}) * kRight, kUp);
    expectNear(glm::cross(kUp, kForward), kRight);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 45, 5), Vec3(0, 0, 0)}) {
        expectNear(eulerFromQuat(quatFromEuler(e)), e, 1e-2f);
    }
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
}

// The nearest point clamps to the ends and reports where it lies; a segment of no length gives
// its start. The ground-plane (Vec2) form is the one the track and the simulator use.
TEST(MathTest, NearestPointOnSegment) {
    const SegmentPoint<Vec3> inside = nearestOnSegment(Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(4, 3, -2));
    EXPECT_EQ(inside.point, Vec3(4, 0, 0));
    EXPECT_FLOAT_EQ(inside.t, 0.4f);
    EXPECT_EQ(nearestOnSegment(Vec2(0, 0), Vec2(0, 10), Vec2(1, -5)).point, Vec2(0, 0));
    const SegmentPoint<Vec2> beyond = nearestOnSegment(Vec2(0, 0), Vec2(0, 10), Vec2(-1, 25));
    EXPECT_EQ(beyond.point, Vec2(0, 10));
    EXPECT_EQ(beyond.t, 1.0f);
    const SegmentPoint<Vec3> point = nearestOnSegment(Vec3(2, 2, 2), Vec3(2, 2, 2), Vec3(5, 5, 5));
    EXPECT_EQ(point.point, Vec3(2, 2, 2));
    EXPECT_EQ(point.t, 0.0f);
}

TEST_F(EngineTest, WorldAndLocalFramesConvert) {
    SceneObject& car = world.createObject("Car");
    SceneObject& wheel = world.createObject("Wheel", &car);
    car.transform().setPosition({10, 0, 0});
    car.transform().setEulerAngles({0, 90, 0});
    wheel.transform().setLocalPosition({0, 0, 2});  // two metres ahead of the car
    expectNear(wheel.transform().position(), {12, 0, 0});
    expectNear(wheel.transform().forward(), kRight);
    expectNear(car.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 2});
    expectNear(car.transform().inverseTransformDirection(kRight), kForward);
    wheel.setParent(nullptr, true);
    expectNear(wheel.transform().position(), {12, 0, 0});
    car.transform().lookAt({10, 0, -5});
    expectNear(car.transform().forward(), -kForward);
}

TEST_F(EngineTest, CachedWorldPosesFollowEveryMoveAboveThem) {
    SceneObject& car = world.createObject("Car");
    SceneObject& body = world.createObject("Body", &car);
    SceneObject& lamp = world.createObject("Lamp", &body);
    lamp.transform().setLocalPosition({0, 1, 0});
    expectNear(lamp.transform().position(), {0, 1, 0});  // caches every level
    car.transform().setPosition({5, 0, 0});
    expectNear(lamp.transform().position(), {5, 1, 0});
    body.transform().setLocalEulerAngles({0, 0, 90});  // roll: the lamp swings to the left
    expectNear(lamp.transform().position(), {4, 0, 0});
    expectNear(lamp.transform().inverseTransformPoint({4, 0, 0}), {0, 0, 0});
    SceneObject& other = world.createObject("Other");
    other.transform().setPosition({0, 10, 0});
    lamp.setParent(&other, false);
    expectNear(lamp.transform().position(), {0, 11, 0});
}

}  // namespace
}  // namespace ironlap::testing
