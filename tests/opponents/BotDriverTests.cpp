// The bot driver: braking for the waypoints, the hand brake, overtaking, pickups and steering.

#include "opponents/VehicleBotControl.h"
#include "platform/physics/Collider.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

constexpr float kStep = 0.02f;

class BotDriverTest : public RaceTest {
protected:
    SimpleVehicle* car = nullptr;
    VehicleBotControl* bot = nullptr;

    void SetUp() override { buildRectangle(20); }

    /// The bot at `position` (turned by `yaw` degrees), heading for waypoint 1 at (0, 0, 100).
    void placeBot(Vec3 position, float yaw = 0) {
        car = &addCar("Bot", position, yaw);
        car->currentWaypoint = 1;
        bot = &car->object().addComponent<VehicleBotControl>();
        bot->carsContainer = &carsRoot;
    }
    /// Another car at a position given in the bot's own frame.
    SceneObject& carAt(const std::string& name, Vec3 local) {
        SimpleVehicle& other = addCar(name, car->object().transform().transformPoint(local));
        return other.object();
    }
    /// Starts the race: one frame to start everything and load the waypoint data.
    void go() {
        collect();
        step();
        car->CountDownFinished();
    }
    /// One frame of exactly one physics step.
    void step(int n = 1) { frames(n, kStep); }
    float steerFor(Vec3 worldTarget, float gain) const {
        const Transform& t = car->object().transform();
        const Vec3 l = t.inverseTransformPoint(Vec3(worldTarget.x, t.position().y, worldTarget.z));
        return kStep * (l.x / glm::length(l)) * gain;
    }
};

TEST_F(BotDriverTest, BrakesAboveTheWaypointsLimits) {
    placeBot(Vec3(0, 0, 20));
    go();
    struct Case {
        int soft, hard;
        float speed, brake;
    };
    const Case cases[] = {
        {80, 120, 95, 0.3f}, {80, 120, 125, 0.5f}, {80, 120, 80, 0},   {80, 120, 120, 0},
        {80, 120, 60, 0},    {0, 0, 200, 0},       {90, 0, 100, 0.5f},
    };
    for (const Case& c : cases) {
        car->softBrake = c.soft;
        car->hardBrake = c.hard;
        car->carSpeed = c.speed;
        car->inputBreak = 0;
        bot->CalculateAutoBreaking();
        EXPECT_EQ(car->inputBreak, c.brake) << c.soft << "/" << c.hard << " at " << c.speed;
    }
}

TEST_F(BotDriverTest, OnAPlayersCarTheInputsStayAtRest) {
    placeBot(Vec3(0, 0, 20));
    car->ControlledByPlayer = true;
    go();
    car->inputSteer = 1;
    car->inputTorque = 1;
    car->inputBreak = 1;
    bot->UpdateControls();
    EXPECT_EQ(car->inputSteer, 0);
    EXPECT_EQ(car->inputTorque, 0);
    EXPECT_EQ(car->inputBreak, 0);
}

TEST_F(BotDriverTest, FollowsTheGateOnTheRoadAndHeadsBackToTheWaypointOffIt) {
    placeBot(Vec3(4, 0, 20), 10);
    bot->WayPointTurningSpeed = 100;
    go();
    step();
    EXPECT_EQ(car->targetNormalPoint, car->closestWPPoint);
    EXPECT_NEAR(car->inputSteer, steerFor(car->closestWPPoint, 100), 1e-5f);
    EXPECT_LT(car->inputSteer, 0);  // turned right of the road's direction: steer back left

    car->object().transform().setPosition(Vec3(11, 0, 20));  // more than half the width off the line
    step(2);
    EXPECT_EQ(car->targetNormalPoint, Vec3(0, 0, 100));
    EXPECT_NEAR(car->inputSteer, steerFor(Vec3(0, 0, 100), 100), 1e-5f);
}

TEST_F(BotDriverTest, ScansTheOtherCarsIntoLanesAndSides) {
    placeBot(Vec3(0, 0, 20));
    SceneObject& ahead = carAt("Ahead", Vec3(0.5f, 0, 30));
    SceneObject& aheadLeft = carAt("AheadLeft", Vec3(-4, 0, 12));
    SceneObject& behindRight = carAt("BehindRight", Vec3(2, 0, -20));
    SceneObject& wide = carAt("Wide", Vec3(6, 0, 40));
    carAt("Gone", Vec3(0, 0, 90));  // beyond the 80 m scan
    go();
    bot->CalculateDistances();
    EXPECT_EQ(bot->carList().size(), 5u);
    // The scan fills the front slots in list order, each time the nearest so far.
    EXPECT_EQ(bot->frontCar(), &ahead);
    EXPECT_EQ(bot->frontLeftCar(), &aheadLeft);
    EXPECT_EQ(bot->frontRightCar(), nullptr);
    EXPECT_EQ(bot->sideRightCar(), &behindRight);  // cars behind count as alongside
    EXPECT_EQ(bot->sideLeftCar(), nullptr);        // 12 m ahead is not alongside
    EXPECT_EQ(bot->overtakeCandidate(), &wide);
}

TEST_F(BotDriverTest, OvertakesACarInTheRightThirdOnItsLeft) {
    placeBot(Vec3(-3, 0, 20), 25);
    bot->overtakingSpeedCoeff = 0.2f;
    SceneObject& ahead = carAt("Ahead", Vec3(1, 0, 20));  // 20 m ahead, in the lane, right of the road's line
    go();
    step();
    ASSERT_EQ(bot->frontCar(), &ahead);
    EXPECT_EQ(bot->placementOnTheRoad(ahead), 2);
    const Vec3 target = ahead.transform().position();
    const Vec3 v = target - car->object().transform().position();
    const Vec3 expected = target - glm::normalize(Vec3(v.z, 0, -v.x)) * 2.0f;
    EXPECT_TRUE(bot->isOvertaking);
    EXPECT_NEAR(glm::distance(car->targetNormalPoint, expected), 0, 1e-4f);
    EXPECT_NEAR(car->inputSteer, steerFor(expected, 0.2f), 1e-6f);
    EXPECT_EQ(car->inputTorque, 1);
    EXPECT_EQ(car->inputBreak, 0);
    EXPECT_FALSE(car->HandBrake);

    // The overtaking state outlasts the car ahead by 0.1 s.
    ahead.transform().setPosition(Vec3(0, 0, 400));
    step(4);
    EXPECT_TRUE(bot->isOvertaking);
    step(3);
    EXPECT_FALSE(bot->isOvertaking);
}

TEST_F(BotDriverTest, TooCloseBehindACarPullsTheHandBrakeForAQuarterSecond) {
    placeBot(Vec3(-3, 0, 20), 25);
    SceneObject& ahead = carAt("Ahead", Vec3(0.5f, 0, 6));
    TestPickup& nitro = addPickup(car->object().transform().transformPoint(Vec3(0, 0, 20)), 1);
    go();
    step();
    EXPECT_EQ(car->inputBreak, 1);
    EXPECT_TRUE(car->HandBrake);
    EXPECT_EQ(car->inputTorque, 1);  // there was room beside it

    ahead.transform().setPosition(Vec3(0, 0, 400));
    int steps = 0;
    while (car->HandBrake && steps < 100) {
        step();
        ++steps;
        // No pickup is steered for while the hand brake is on.
        if (car->HandBrake) {
            EXPECT_NE(car->fakeOvertackingBoostCoeff, 1.1f);
        }
    }
    EXPECT_EQ(steps, 13);  // 0.25 s of 0.02 s steps, cleared once past it
    step();
    EXPECT_TRUE(bot->willTakeBonus);
    EXPECT_EQ(car->fakeOvertackingBoostCoeff, 1.1f);
    EXPECT_EQ(car->targetNormalPoint, nitro.object().transform().position());
}

TEST_F(BotDriverTest, ACarAcrossTheFinishLineIsOutOfTheRace) {
    // A finished car crawling just ahead neither pulls the hand brake nor blocks the way of a bot
    // still racing, and it has gone to the ghost layer: a pack of them cruising after the line
    // once held a car behind it at 17 km/h until the race's time ran out.
    placeBot(Vec3(-3, 0, 20), 25);
    SceneObject& ahead = carAt("Ahead", Vec3(0, 0, 6));
    collect();
    step();
    SimpleVehicle& finished = *ahead.getComponent<SimpleVehicle>();
    finished.Finish();
    car->CountDownFinished();
    step(15);  // past the quarter second of a hand brake pulled before the other car finished
    EXPECT_FALSE(car->HandBrake);
    EXPECT_EQ(bot->frontCar(), nullptr);
    for (const Ref<Collider>& c : finished.colliders)
        EXPECT_EQ(c->object().layer(), SimpleVehicle::kGhostLayer);

    // Across the line itself, the bot sees the other finished car again.
    car->Finish();
    step();
    EXPECT_EQ(bot->frontCar(), &ahead);
}

TEST_F(BotDriverTest, BoxedInOnBothSidesBrakesAndCancelsTheBoost) {
    placeBot(Vec3(0, 0, 20));
    bot->overtakingTorqueMultiplayer = 2;
    SceneObject& candidate = carAt("Candidate", Vec3(5, 0, 30));
    SceneObject& right = carAt("Right", Vec3(0, 0, -200));  // parked out of the scan
    SceneObject& left = carAt("Left", Vec3(0, 0, -200));
    go();
    step(2);
    EXPECT_GT(bot->boostTimeLeft(), 0);
    EXPECT_EQ(car->fakeOvertackingBoostCoeff, 2);

    candidate.transform().setPosition(Vec3(0, 0, 400));
    const Transform& frame = car->object().transform();
    right.transform().setPosition(frame.transformPoint(Vec3(3, 0, 1)));
    left.transform().setPosition(frame.transformPoint(Vec3(-3, 0, 0.5f)));
    step();
    ASSERT_EQ(bot->frontRightCar(), &right);
    ASSERT_EQ(bot->frontLeftCar(), &left);
    EXPECT_EQ(car->inputBreak, 0.5f);
    EXPECT_TRUE(car->HandBrake);
    EXPECT_EQ(bot->boostTimeLeft(), -1);
    EXPECT_EQ(car->fakeOvertackingBoostCoeff, 1);
}

TEST_F(BotDriverTest, InTheMiddleThirdTheLastPlacementPicksTheSideAndNoRoomLiftsOff) {
    placeBot(Vec3(0, 0, 20));
    SceneObject& ahead = carAt("Ahead", Vec3(0.5f, 0, 30));
    go();
    step();
    // Right of the line (sign +1): left first, and there is room on the left.
    EXPECT_EQ(bot->placementOnTheRoad(ahead), 1);
    EXPECT_EQ(bot->lastPlacementSign(), 1);
    EXPECT_LT(car->object().transform().inverseTransformPoint(car->targetNormalPoint).x, 0.5f);

    // On a road too narrow to pass on either side, the driver lifts off and follows the road.
    for (SceneObject* wp : wps) wp->getComponent<WayPoint>()->roadWidth = 2;
    car->UpdateWPData();
    step(10);
    EXPECT_EQ(car->inputTorque, 0);
    EXPECT_FALSE(bot->isOvertaking);
    EXPECT_EQ(car->targetNormalPoint, car->closestWPPoint);

    // Left of the line (sign −1): the right side is tried first.
    for (SceneObject* wp : wps) wp->getComponent<WayPoint>()->roadWidth = 8;
    car->UpdateWPData();
    car->object().transform().setPosition(Vec3(-1, 0, 20));
    ahead.transform().setPosition(Vec3(-1, 0, 50));
    step();
    EXPECT_EQ(bot->lastPlacementSign(), -1);
    EXPECT_TRUE(bot->isOvertaking);
    EXPECT_NEAR(glm::distance(car->targetNormalPoint, Vec3(1, 0, 50)), 0, 1e-4f);
    EXPECT_EQ(car->inputTorque, 1);
}

class BotPickupTest : public BotDriverTest {
protected:
    TestPickup* pickup = nullptr;
    /// A pickup 30 m away, `degrees` off the bot's heading.
    void pickupAt(float degrees, BonusType kind) {
        const float r = degrees * kDegToRad;
        pickup = &addPickup(
            car->object().transform().transformPoint(Vec3(30 * std::sin(r), 0, 30 * std::cos(r))), 1, kind);
    }
};

TEST_F(BotPickupTest, NitroAndShieldAheadAreTakenWithABoost) {
    for (BonusType kind : {BonusType::Nitro, BonusType::Shield}) {
        placeBot(Vec3(0, 0, 20));
        bot->bonusSteerCoeff = 1.5f;
        pickupAt(5, kind);
        go();
        step();
        EXPECT_TRUE(bot->willTakeBonus);
        EXPECT_EQ(car->targetNormalPoint, pickup->object().transform().position());
        EXPECT_NEAR(car->inputSteer, steerFor(car->targetNormalPoint, 1.5f), 1e-6f);
        EXPECT_EQ(car->fakeOvertackingBoostCoeff, 1.1f);
        world.destroyNow(car->object());
        world.destroyNow(pickup->object());
    }
}

TEST_F(BotPickupTest, RepairIsTakenOnlyWhenDamaged) {
    placeBot(Vec3(0, 0, 20));
    pickupAt(0, BonusType::Repair);
    go();
    step();
    EXPECT_FALSE(bot->willTakeBonus);
    car->object().getComponent<TestHealth>()->damaged = true;
    step();
    EXPECT_TRUE(bot->willTakeBonus);
}

TEST_F(BotPickupTest, APickupElevenDegreesOffOrOfAnotherKindIsIgnored) {
    placeBot(Vec3(0, 0, 20));
    pickupAt(11, BonusType::Nitro);
    addPickup(car->object().transform().transformPoint(Vec3(0, 0, 40)), 1, BonusType::Rocket);
    go();
    step();
    EXPECT_FALSE(bot->willTakeBonus);
    EXPECT_EQ(car->fakeOvertackingBoostCoeff, 1);
}

TEST_F(BotPickupTest, ACarInTheWayOnThePickupsSideKeepsTheDriverOnTheRoad) {
    placeBot(Vec3(0, 0, 20));
    pickupAt(8, BonusType::Nitro);  // to the right
    carAt("Right", Vec3(3, 0, 2));
    go();
    step();
    EXPECT_EQ(bot->sideRightCar(), carsRoot.children()[1]);
    EXPECT_FALSE(bot->willTakeBonus);
}

}  // namespace
}  // namespace ironlap::testing
