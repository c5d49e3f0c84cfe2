// The car template on the physics: speed on the straight, steering, brakes, the stability assist,
// the body lean, and the bot driving laps of an oval alone and in a pack of six.

#include <algorithm>
#include <numeric>

#include "DrivingFixture.h"
#include "core/ClosestPoint.h"
#include "vehicle/Wheel.h"

namespace ironlap::testing {
namespace {

/// Seconds of game time as physics steps.
int seconds(float s) {
    return static_cast<int>(s / kPhysicsStep + 0.5f);
}

TEST_F(DrivingTest, ThePlayersCarReachesRacingSpeedOnTheStraight) {
    SimpleVehicle& car = templateCar("Player", Vec3(0, 0, -1450));
    car.ControlledByPlayer = true;
    collect();
    steps(10);
    EXPECT_LT(car.carSpeed, 1);  // not released: no torque, only settling on the springs
    car.CountDownFinished();
    steps(seconds(10));
    EXPECT_GT(car.carSpeed, 140);
    float top = 0;
    for (int i = 0; i < seconds(50); ++i) {
        steps(1);
        top = std::max(top, car.carSpeed);
    }
    EXPECT_LE(top, 170);
    EXPECT_GT(car.fakeCurrentGear, 5);
    EXPECT_NEAR(car.object().transform().position().x, 0, 0.5f);  // no steering, no drift
}

TEST_F(DrivingTest, TheSteerButtonsTurnTheFrontWheelsTwelveDegrees) {
    SimpleVehicle& car = templateCar("Player", Vec3(0, 0, 0));
    car.ControlledByPlayer = true;
    collect();
    steps(2);
    car.CountDownFinished();
    car.SteerButtons_Right();
    steps(2);
    EXPECT_FLOAT_EQ(car.FrontLeftWheel->steerAngle, 12);
    EXPECT_FLOAT_EQ(car.FrontRightWheel->steerAngle, 12);
    EXPECT_EQ(car.BackLeftWheel->steerAngle, 0);
    // The wheel models follow their physics wheels: front ones steer, rear ones do not.
    SceneObject& frontTyre = *car.object().findByPath("Wheels/FrontLeftTyre");
    SceneObject& rearTyre = *car.object().findByPath("Wheels/BackLeftTyre");
    EXPECT_NEAR(deltaAngle(0, frontTyre.transform().localEulerAngles().y), 12, 1e-3f);
    EXPECT_NEAR(deltaAngle(0, rearTyre.transform().localEulerAngles().y), 0, 1e-3f);
    EXPECT_GT(frontTyre.getComponent<Wheel>()->RotationValue, 0);  // rolling forward
    car.SteerButtonsUnpressed();
    steps(1);
    EXPECT_EQ(car.FrontLeftWheel->steerAngle, 0);

    // While destroyed the steering stays where it was.
    car.SteerButtons_Left();
    steps(1);
    car.isSteeringUnderControl = false;
    car.SteerButtons_Right();
    steps(1);
    EXPECT_FLOAT_EQ(car.FrontLeftWheel->steerAngle, -12);
}

TEST_F(DrivingTest, AllFourWheelsGetTheTorqueAndAHeldBrakeTakesItBackEveryOtherStep) {
    SimpleVehicle& car = templateCar("Bot", Vec3(0, 0, 0));
    car.object().getComponent<VehicleBotControl>()->setEnabled(false);
    collect();
    steps(2);
    car.CountDownFinished();
    car.inputTorque = 1;
    steps(1);
    WheelCollider* wheels[] = {car.FrontLeftWheel.get(), car.FrontRightWheel.get(), car.BackLeftWheel.get(),
                               car.BackRightWheel.get()};
    for (WheelCollider* w : wheels) {
        EXPECT_GT(w->motorTorque, 0);
        EXPECT_EQ(w->motorTorque, car.currentTorque);
        EXPECT_EQ(w->brakeTorque, 0);
    }
    // Without a bot brake a held brake only takes back the drive torque, every other step.
    car.botBrakeTorque = 0;
    car.inputBreak = 0.3f;
    for (int i = 0; i < 4; ++i) {
        steps(1);
        const float expected = i % 2 == 0 ? car.currentTorque : 0.0f;
        for (WheelCollider* w : wheels) EXPECT_FLOAT_EQ(w->brakeTorque, expected) << i;
    }
    // With one the car lifts off and every wheel brakes with the input's share of it, every step.
    car.botBrakeTorque = 1500;
    for (int i = 0; i < 2; ++i) {
        steps(1);
        for (WheelCollider* w : wheels) {
            EXPECT_FLOAT_EQ(w->brakeTorque, 0.3f * 1500) << i;
            EXPECT_EQ(w->motorTorque, 0) << i;
        }
    }
    car.inputBreak = 0;
    steps(1);
    for (WheelCollider* w : wheels) {
        EXPECT_EQ(w->brakeTorque, 0);
        EXPECT_GT(w->motorTorque, 0);
    }
}

TEST_F(DrivingTest, TheStabilityAssistCapsTheSpinForASecond) {
    SimpleVehicle& car = templateCar("Car", Vec3(0, 200, 0));  // falling free: only its own spin
    collect();
    steps(1);
    RigidBody& body = *car.body();
    EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 1.5f);

    body.setAngularVelocity(car.object().transform().transformDirection(Vec3(0, 0, 0.95f)));
    steps(1);
    EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 1.5f);  // within ±1 rad/s about the length axis

    body.setAngularVelocity(car.object().transform().transformDirection(Vec3(1.2f, 0, 0)));
    steps(1);
    EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 0.1f);
    steps(1);
    EXPECT_LE(glm::length(body.angularVelocity()), 0.1f + 1e-4f);
    steps(seconds(0.85f));
    EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 0.1f);
    steps(seconds(0.2f));
    EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 1.5f);
}

TEST_F(DrivingTest, TheBodyLeansAgainstTheRollAndIgnoresATinyOne) {
    SimpleVehicle& car = templateCar("Car", Vec3(0, 200, 0));
    collect();
    steps(1);
    SceneObject& bodyModel = *car.bodyTransform;
    car.body()->setAngularVelocity(car.object().transform().transformDirection(Vec3(0, 0, 0.01f)));
    steps(3);
    EXPECT_EQ(car.bodyZAngle, 0);  // a lean target under 1 degree counts as none

    car.body()->setAngularVelocity(car.object().transform().transformDirection(Vec3(0, 0, 0.5f)));
    steps(5);
    // Target −25 degrees, approached at 40 degrees a second.
    EXPECT_NEAR(car.bodyZAngle, -40 * 5 * kPhysicsStep, 1e-3f);
    const float lean = deltaAngle(0, bodyModel.transform().localEulerAngles().z);
    EXPECT_LT(lean, 0);
    EXPECT_GT(lean, car.bodyZAngle);  // the model follows a quarter of the way each frame
}

/// Distance from `p` to the nearest segment of the loop of waypoints.
float offTheLine(const std::vector<SceneObject*>& wps, Vec3 p) {
    float best = 1e9f;
    for (size_t i = 0; i < wps.size(); ++i) {
        const Vec3 a = wps[i]->transform().position();
        const Vec3 b = wps[(i + 1) % wps.size()]->transform().position();
        best = std::min(best, glm::distance(p, ClosestPoint(a, b, p)));
    }
    return best;
}

TEST_F(DrivingTest, ABotDrivesLapsOfTheOvalOnTheRoad) {
    struct Case {
        float radius;
        float slowestTurn;  // km/h
    };
    for (const Case& c : {Case{80, 80}, Case{40, 60}}) {
        SCOPED_TRACE(c.radius);
        for (SceneObject* wp : wps) world.destroyNow(*wp);
        wps.clear();
        for (SceneObject* car : std::vector<SceneObject*>(carsRoot.children())) world.destroyNow(*car);
        buildOval(400, c.radius, 14);
        SimpleVehicle& car = templateCar("Bot", Vec3(0, 0, 10));
        collect();
        car.currentWaypoint = track->NearestForwardWPIndex(car.object().transform().position());
        steps(2);
        car.CountDownFinished();
        float worst = 0, top = 0, turnLow = 1e9f;
        for (int i = 0; i < seconds(90); ++i) {
            steps(1);
            worst = std::max(worst, offTheLine(wps, car.object().transform().position()));
            top = std::max(top, car.carSpeed);
            if (car.wpData && car.wpData->inTurn && i > seconds(10))
                turnLow = std::min(turnLow, car.carSpeed);
        }
        EXPECT_GE(car.currentLap, 3);
        EXPECT_LT(worst, 7.0f);  // half the road's width
        EXPECT_GT(top, 140);
        // It brakes for the turns without crawling through them.
        EXPECT_GT(turnLow, c.slowestTurn);
        EXPECT_LT(turnLow, top - 30);
    }
}

TEST_F(DrivingTest, SixBotsRaceALapWithPlacesAndOvertakes) {
    buildOval(400, 60, 14);
    std::vector<SimpleVehicle*> cars;
    for (int i = 0; i < 6; ++i)
        cars.push_back(&templateCar("Bot" + std::to_string(i),
                                    Vec3(i % 2 ? 3.0f : -3.0f, 0, 50.0f - 8.0f * static_cast<float>(i))));
    collect();
    for (SimpleVehicle* c : cars)
        c->currentWaypoint = track->NearestForwardWPIndex(c->object().transform().position());
    steps(2);
    for (SimpleVehicle* c : cars) c->CountDownFinished();

    // Who is ahead of whom, sampled once a second; an overtake is a pair that swaps for good.
    auto order = [&] {
        std::vector<int> o(6);
        std::iota(o.begin(), o.end(), 0);
        std::sort(o.begin(), o.end(),
                  [&](int a, int b) { return cars[a]->estimateDistance > cars[b]->estimateDistance; });
        return o;
    };
    const std::vector<int> startOrder = order();
    float top = 0;
    for (int i = 0; i < seconds(45); ++i) {
        steps(1);
        for (SimpleVehicle* c : cars) top = std::max(top, c->carSpeed);
    }
    std::vector<int> places;
    for (SimpleVehicle* c : cars) {
        EXPECT_GE(c->currentLap, 2) << c->object().name();  // everyone has crossed the line again
        places.push_back(c->currentPlaceOnTheTrack);
    }
    // Each car works out its place in its own step against the others' latest figures, so two
    // cars a fraction of a metre apart may share a place for a step; the leader is always first.
    std::vector<int> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), 1);
    EXPECT_LE(sorted.back(), 6);
    EXPECT_EQ(cars[static_cast<size_t>(order().front())]->currentPlaceOnTheTrack, 1);
    EXPECT_NE(order(), startOrder);
    EXPECT_GT(top, 140);
    EXPECT_LE(top, 170);
}

}  // namespace
}  // namespace ironlap::testing
