#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/WheelCollider.h"

namespace ironlap::testing {
namespace {

class TestCarTest : public PhysicsTest {
protected:
    TestCarTest() { meshGround(4000, 80); }

    /// A car on the road at z, settled on its springs.
    TestCar carAt(float z, float x = 0) {
        TestCar car = TestCar::build(world, {x, TestCar::kRideHeight, z});
        steps(25);
        return car;
    }
    /// Drives with full torque until the car passes `kmh`.
    void accelerateTo(const TestCar& car, float kmh) {
        car.drive(2000, 0, 0);
        for (int i = 0; i < 2000 && car.speedKmh() < kmh; ++i) steps(1);
    }
    static float heading(const TestCar& car) {
        const Vec3 f = car.root->transform().forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
};

TEST_F(TestCarTest, RestsOnItsSpringsWithTheWheelsOnTheRoad) {
    TestCar car = carAt(0);
    steps(50);
    EXPECT_NEAR(car.root->transform().position().y, TestCar::kRideHeight, 0.02f);
    for (WheelCollider* w : car.wheels) {
        ASSERT_TRUE(w->isGrounded());
        WheelContact c;
        ASSERT_TRUE(w->groundContact(c));
        EXPECT_EQ(c.collider, world.find("Ground")->getComponent<MeshCollider>());
        EXPECT_NEAR(c.force, 1200 * 9.81f / 4, 150);  // a quarter of the weight each
        Vec3 centre;
        Quat rotation;
        w->pose(centre, rotation);
        EXPECT_NEAR(centre.y, w->radius, 0.01f);  // the visible wheel stands on the road
    }
}

TEST_F(TestCarTest, AWallIsNoGroundForTheWheels) {
    // A car on its side, high above the road, its wheels' rays reaching a wall: the tyres must not
    // stand on the wall's face (a car pressed against a barrier used to climb it), while the same
    // rays on a floor tilted to within the steepest slope still find ground.
    for (const float slope : {90.0f, 50.0f}) {
        SCOPED_TRACE(slope);
        TestCar car = TestCar::build(world, {0, 40, 0}, quatFromEuler(Vec3(0, 0, 90)));
        const Vec3 up = car.root->transform().up();
        const Vec3 top = car.wheels[0]->transform().position();
        SceneObject& wall = world.createObject("Wall");
        // The wall's face, facing the wheels (its normal along the car's up, level), tilted up by
        // 90 - slope degrees: 90 is a wall, 50 a steep floor.
        Quat tilt = quatAngleAxis(90 - slope, car.root->transform().forward());
        if ((tilt * up).y < 0) tilt = glm::inverse(tilt);
        wall.transform().setPositionAndRotation(top - up * 0.55f, tilt);
        wall.addComponent<BoxCollider>().setSize({0.2f, 12, 12});
        steps(1);
        EXPECT_EQ(car.wheels[0]->isGrounded(), slope < 60) << "up " << up.x << " " << up.y;
        world.destroyNow(wall);
        world.destroyNow(*car.root);
    }
}

TEST_F(TestCarTest, TopSpeedOnAFlatRoadWithTwoThousandNewtonMetres) {
    TestCar car = carAt(-1900);
    car.drive(2000, 0, 0);
    steps(40 * 50);
    EXPECT_GE(car.speedKmh(), 150);
    EXPECT_LE(car.speedKmh(), 200);
    EXPECT_NEAR(car.root->transform().position().x, 0, 0.5f);  // and straight
    EXPECT_GT(car.wheels[0]->rpm(), 1000);
}

TEST_F(TestCarTest, CircleAtTwelveDegreesHasTheGeometricRadiusAtLowSpeed) {
    TestCar car = carAt(0);
    Vec3 lo(1e9f);
    Vec3 hi(-1e9f);
    for (int i = 0; i < 60 * 50; ++i) {
        car.drive(car.speedKmh() < 10 ? 300.0f : 100.0f, 0, 12);  // hold about 10 km/h
        steps(1);
        if (i < 20 * 50) continue;
        lo = glm::min(lo, car.body->worldCentreOfMass());
        hi = glm::max(hi, car.body->worldCentreOfMass());
    }
    // The rear axle turns about the centre at L / tan 12°; the centre of mass, half the
    // wheelbase ahead of it, runs a little wider.
    const float rear = TestCar::kWheelbase / std::tan(12 * kDegToRad);
    const float expected = std::hypot(rear, TestCar::kWheelbase / 2);
    EXPECT_NEAR((hi.x - lo.x) / 2, expected, 0.05f * expected);
    EXPECT_NEAR((hi.z - lo.z) / 2, expected, 0.05f * expected);
    EXPECT_NEAR(car.speedKmh(), 10, 2);
}

TEST_F(TestCarTest, BrakesStopTheCarWithinWhatTheTyresGrip) {
    TestCar car = carAt(-1900);
    accelerateTo(car, 100);
    const float v = glm::length(car.body->velocity());
    const float start = car.root->transform().position().z;
    car.drive(0, 3000, 0);
    int steps100 = 0;
    while (car.speedKmh() > 0.1f && steps100 < 1000) {
        steps(1);
        ++steps100;
    }
    const float distance = car.root->transform().position().z - start;
    EXPECT_LT(car.speedKmh(), 0.1f);
    // Between the peak grip (1.2) and the sliding grip (0.9) of the tyres.
    EXPECT_GT(distance, v * v / (2 * 1.25f * 9.81f));
    EXPECT_LT(distance, v * v / (2 * 0.85f * 9.81f));
    steps(50);
    EXPECT_LT(car.speedKmh(), 0.1f);  // it stays stopped: no creeping backwards
}

TEST_F(TestCarTest, HardTurnAtSpeedSlidesWithoutRollingOver) {
    TestCar car = carAt(-1900);
    accelerateTo(car, 100);
    const float before = heading(car);
    float slip = 0;
    float lowestUp = 1;
    car.drive(2000, 0, 12);
    for (int i = 0; i < 3 * 50; ++i) {
        steps(1);
        slip = std::max(slip, car.maxSidewaysSlip());
        lowestUp = std::min(lowestUp, car.root->transform().up().y);
    }
    EXPECT_GT(slip, 2);
    EXPECT_GT(lowestUp, 0.95f);
    EXPECT_GT(std::abs(deltaAngle(before, heading(car))), 45);
    EXPECT_GT(heading(car) - before, 0);  // a positive steer angle turns right
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
}

// Six cars on a bumpy ground, steering this way and that and running into each other.
std::vector<float> raceSnapshot() {
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    world.setFixedDeltaTime(kStep);
    world.addSystem(std::make_unique<PhysicsWorld>());
    SceneObject& ground = world.createObject("Ground");
    std::vector<Vec3> v;
    std::vector<int> t;
    makeTestGround(600, 60, 1.5f, v, t);
    ground.addComponent<MeshCollider>().setMesh(std::move(v), std::move(t));
    std::vector<TestCar> cars;
    for (int i = 0; i < 6; ++i)
        cars.push_back(
            TestCar::build(world, {static_cast<float>(i % 2) * 3, 2, static_cast<float>(i / 2) * 7}));
    for (int step = 0; step < 1000; ++step) {
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i].drive(1500, 0,
                          20 * std::sin(0.01f * static_cast<float>(step) * static_cast<float>(i + 1)));
        world.runFrame(kStep);
    }
    std::vector<float> out;
    for (const TestCar& c : cars) {
        const Vec3 p = c.root->transform().position();
        const Quat q = c.root->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

// A car driven for 2 s, then rolling for 1 s with the given brake torque: its speed, km/h.
float speedAfterRolling(float brakeTorque) {
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    world.setFixedDeltaTime(kStep);
    world.addSystem(std::make_unique<PhysicsWorld>());
    SceneObject& ground = world.createObject("Ground");
    ground.addComponent<BoxCollider>().setSize({20, 1, 400});
    ground.transform().setPosition({0, -0.5f, 0});
    TestCar car = TestCar::build(world, {0, TestCar::kRideHeight, -150});
    car.drive(2000, 0, 0);
    for (int i = 0; i < 100; ++i) world.runFrame(kStep);
    car.drive(0, brakeTorque, 0);
    for (int i = 0; i < 50; ++i) world.runFrame(kStep);
    return car.speedKmh();
}

TEST(TestCarBrakes, ZeroOrNegativeBrakeTorqueBrakesNothing) {
    const float rolling = speedAfterRolling(0);
    EXPECT_GT(rolling, 30);
    EXPECT_EQ(speedAfterRolling(-3000), rolling);
    EXPECT_LT(speedAfterRolling(3000), rolling - 10);
}

// The car built in code, or the template file's copy: its pose after 3 s at full torque.
std::vector<float> driveTestCar(bool fromTemplate) {
    registerPhysicsComponents();
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    world.setFixedDeltaTime(kStep);
    world.addSystem(std::make_unique<PhysicsWorld>());
    SceneObject& ground = world.createObject("Ground");
    ground.addComponent<BoxCollider>().setSize({20, 1, 400});
    ground.transform().setPosition({0, -0.5f, 0});
    const Vec3 start{0, TestCar::kRideHeight, -150};
    SceneObject* root = nullptr;
    if (fromTemplate) {
        SceneObject* prototype = world.loadTemplate("templates/TestCar.json");
        if (!prototype) return {};
        root = &world.instantiate(*prototype, start, Quat(1, 0, 0, 0));
    } else {
        root = TestCar::build(world, start).root;
    }
    for (WheelCollider* w : root->getComponentsInChildren<WheelCollider>()) w->motorTorque = 2000;
    for (int i = 0; i < 150; ++i) world.runFrame(kStep);
    const Vec3 p = root->transform().position();
    const Vec3 v = root->getComponent<RigidBody>()->velocity();
    return {p.x, p.y, p.z, v.x, v.y, v.z};
}

TEST(TestCarTemplate, DrivesLikeTheCarBuiltInCode) {
    const std::vector<float> code = driveTestCar(false);
    const std::vector<float> file = driveTestCar(true);
    ASSERT_EQ(file.size(), 6u);
    for (size_t i = 0; i < code.size(); ++i) EXPECT_EQ(file[i], code[i]) << i;
    EXPECT_GT(code[2], -140);  // it did drive
}

TEST(TestCarRace, TwoIdenticalRunsGiveBitIdenticalPoses) {
    const std::vector<float> first = raceSnapshot();
    const std::vector<float> second = raceSnapshot();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The cars did move about.
    EXPECT_GT(std::abs(first[2]), 20.0f);
}

}  // namespace
}  // namespace ironlap::testing
