// The lead bot's driver: passing with the ray probes, the hand brake, road following, the waypoint
// push and stopping while destroyed.

#include "opponents/VehicleBotControlFirst.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

class LeadBotTest : public RaceTest {
protected:
    SimpleVehicle* car = nullptr;
    VehicleBotControlFirst* bot = nullptr;

    void SetUp() override {
        // The probes and the cars' speeds need the physics; gravity would only pull the cars away.
        world.addSystem(std::make_unique<PhysicsWorld>()).setGravity(Vec3(0));
        buildRectangle(20);
    }

    /// The lead bot at `position`, heading for waypoint 1 at (0, 0, 100), at `kmh`.
    void placeBot(Vec3 position, float kmh = 90, float yaw = 0) {
        car = &addCar("Lead", position, yaw);
        car->currentWaypoint = 1;
        bot = &car->object().addComponent<VehicleBotControlFirst>();
        bot->carsContainer = &carsRoot;
        speed = kmh;
    }
    /// Another car `local` in the bot's frame, moving along +z at `kmh`.
    SceneObject& carAt(const std::string& name, Vec3 local, float kmh) {
        SimpleVehicle& other = addCar(name, car->object().transform().transformPoint(local));
        others.push_back({&other, kmh});
        return other.object();
    }
    void go() {
        collect();
        frames(1, step());
        car->CountDownFinished();
    }
    /// Puts every car back to its speed and runs one decision of the driver.
    void decide(float dt = kFrame) {
        setSpeed(*car, speed);
        for (auto& [other, kmh] : others) setSpeed(*other, kmh);
        bot->CalculateAI(dt);
    }
    static void setSpeed(SimpleVehicle& v, float kmh) {
        v.carSpeed = kmh;
        if (RigidBody* body = v.object().getComponent<RigidBody>()) body->setVelocity(Vec3(0, 0, kmh / 3.6f));
    }

    float speed = 90;
    std::vector<std::pair<SimpleVehicle*, float>> others;
};

TEST_F(LeadBotTest, PassesASlowerCarWithAStrengthThatGrowsAsTheGapCloses) {
    struct Case {
        float ahead;     // m straight ahead
        float strength;  // passing strength kept for the next frame
        float steer;     // inputSteer in that frame
    };
    // 80 / (gap + 0.001) × (1.25 − 90 / 180), at most 3, times 4 / gap; clamped to 1, times 2.
    const float at50 = std::min(80 / 50.001f * 0.75f, 3.0f) * 4 / 50;
    const Case cases[] = {{10, 1.2f, 2.0f}, {50, at50, 2 * at50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        placeBot(Vec3(0, 0, 20));
        carAt("Slow", Vec3(0, 0, c.ahead), 60);
        go();
        decide();
        EXPECT_EQ(bot->frontCar()->name(), "Slow");
        EXPECT_NEAR(bot->passingStrength(), c.strength, 1e-3f);  // the middle third: right probe first
        EXPECT_FALSE(car->HandBrake);
        decide();
        EXPECT_TRUE(bot->isOvertaking);
        EXPECT_NEAR(car->inputSteer, c.steer, 1e-3f);
        world.destroy(car->object());
        for (auto& [other, kmh] : others) world.destroy(other->object());
        others.clear();
        frames(1, step());
    }
}

TEST_F(LeadBotTest, ACarAsFastAsItselfIsNotPassedAndAPassUnderWayGoesStraight) {
    placeBot(Vec3(0, 0, 20));
    carAt("Same", Vec3(0, 0, 20), 90);
    go();
    decide();
    EXPECT_EQ(bot->passingStrength(), 0);
    EXPECT_FALSE(bot->isOvertaking);
    bot->isOvertaking = true;  // a pass begun earlier, the car still in the lane
    decide();
    EXPECT_TRUE(bot->isOvertaking);
    EXPECT_EQ(car->inputSteer, 0);
}

TEST_F(LeadBotTest, BlockedProbesOrACarJustBesideTheLanePullTheHandBrakeForAQuarterSecond) {
    placeBot(Vec3(0, 0, 20));
    carAt("Slow", Vec3(0, 0, 15), 50);
    // A wall across the way ahead: both probes hit it.
    SceneObject& wall = world.createObject("Wall");
    wall.transform().setPosition(Vec3(0, 0, 28));
    wall.addComponent<BoxCollider>().setSize(Vec3(20, 4, 1));
    go();
    decide();
    EXPECT_TRUE(car->HandBrake);
    EXPECT_EQ(car->inputBreak, 1);
    EXPECT_EQ(car->inputSteer, 0);
    // While it is on, nothing else is decided: the inputs stay as they were.
    car->inputSteer = 0.7f;
    int frames = 0;
    while (car->HandBrake && frames < 100) {
        decide(0.02f);
        ++frames;
        if (car->HandBrake) {
            EXPECT_EQ(car->inputSteer, 0.7f);
        }
    }
    EXPECT_EQ(frames, 13);

    // A car in the right-front slot 1.8 m away: hand brake as well.
    placeBot(Vec3(50, 0, 20));
    carAt("Beside", Vec3(1.7f, 0, 0.8f), 90);
    go();
    decide();
    EXPECT_TRUE(car->HandBrake);
}

TEST_F(LeadBotTest, FollowsTheRoadAndLiftsOffWhenTheSteeringReachesOne) {
    placeBot(Vec3(4, 0, 20), 90, 20);
    go();
    struct Case {
        float gain;
        float torque;
    };
    for (const Case c : {Case{0.1f, 1}, Case{40, 0}}) {
        bot->WayPointTurningSpeed = c.gain;
        decide();
        const Vec3 l = car->object().transform().inverseTransformPoint(car->closestWPPoint);
        EXPECT_LT(l.x, -1);  // the gate lies to the left
        EXPECT_NEAR(car->inputSteer, l.x / glm::length(l) * c.gain, 1e-4f * c.gain);
        EXPECT_EQ(car->inputTorque, c.torque) << c.gain;
    }
}

TEST_F(LeadBotTest, SendsTheCarOnWhenItsNextWaypointLiesToTheSide) {
    placeBot(Vec3(0, 0, 20));
    go();
    EXPECT_TRUE(bot->isBehindWPPoint());
    car->object().transform().setPosition(Vec3(-30, 0, 100));  // waypoint 1 straight to the right
    EXPECT_FALSE(bot->isBehindWPPoint());
    steps(1);
    EXPECT_EQ(car->currentWaypoint, 2);
}

// A 90° corner at (0, 0, 200) onto a straight whose waypoints come every 12 m.
class LeadBotCornerTest : public LeadBotTest {
protected:
    void SetUp() override {
        world.addSystem(std::make_unique<PhysicsWorld>()).setGravity(Vec3(0));
        buildLoop({{0, 0, 0},
                   {0, 0, 100},
                   {0, 0, 200},
                   {12, 0, 200},
                   {24, 0, 200},
                   {36, 0, 200},
                   {48, 0, 200},
                   {100, 0, 200},
                   {100, 0, 0}},
                  20);
    }
};

TEST_F(LeadBotCornerTest, ACarOutWideAfterACornerIsNotSentOnDownTheStraight) {
    // 30 m past the corner, still heading +z: the straight's waypoints all lie to its side.
    placeBot(Vec3(0, 0, 230));
    go();
    car->currentWaypoint = 3;
    car->UpdateWPData();
    EXPECT_FALSE(bot->isBehindWPPoint());
    steps(20);
    EXPECT_EQ(car->currentWaypoint, 4);  // sent on once, not down the straight
}

TEST_F(LeadBotTest, StopsDrivingWhileDestroyed) {
    placeBot(Vec3(0, 0, 20));
    go();
    car->object().send("OnKill");
    for (int i = 0; i < 3; ++i) {
        car->inputTorque = car->inputSteer = car->inputBreak = 1;
        frames(1);
        EXPECT_EQ(car->inputTorque + car->inputSteer + car->inputBreak, 0);
    }
    car->object().send("OnRespawn");
    frames(1);
    EXPECT_TRUE(bot->alive());
    EXPECT_EQ(car->inputTorque, 1);
}

}  // namespace
}  // namespace ironlap::testing
