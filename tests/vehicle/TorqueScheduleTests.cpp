// The fake gears, the brake coefficient, the player's input and how the torque reaches the wheels.

#include <cmath>

#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

class TorqueScheduleTest : public RaceTest {
protected:
    SimpleVehicle& car = addCar("Car", Vec3(0));
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        car.fake2Torque = 1000;
        car.FakeGearRatio = {1, 2, 3, 4, 5, 6, 7, 8};
    }
    /// Steps of the schedule with the throttle open until the gear changes (at most `limit`).
    int stepsUntilGearChange(int limit = 10000) {
        const int gear = car.fakeCurrentGear;
        for (int i = 1; i <= limit; ++i) {
            car.UpdateCurrentTorque(kStep);
            if (car.fakeCurrentGear != gear) return i;
        }
        return -1;
    }
};

TEST_F(TorqueScheduleTest, AGearBlendsFromThePreviousGearsTorqueAndLastsAboutThirtyNineSeconds) {
    car.inputTorque = 1;
    car.fakeCurrentGear = 5;
    car.UpdateCurrentTorque(kStep);
    // t = 0.002 of the way from gear 4's 5000 N m to gear 5's 6000 N m.
    EXPECT_NEAR(car.currentAccelerationCurveTime, 0.002f, 1e-6f);
    EXPECT_NEAR(car.fake2CurrentTorque, 5000 + 1000 * 0.002f, 1e-2f);

    // The curve time closes 0.1 × step of the remaining distance each step: past 0.98 after
    // ln(0.02) / ln(0.998) = 1954.1 steps, whatever the step count before.
    EXPECT_NEAR(stepsUntilGearChange(), 1955 - 1, 1);
    EXPECT_EQ(car.fakeCurrentGear, 6);
    EXPECT_EQ(car.currentAccelerationCurveTime, 0);
    // In the changing step the torque is the old gear's P + (G − P) × curve(0).
    EXPECT_NEAR(car.fake2CurrentTorque, 5000, 1e-3f);
    EXPECT_NEAR(1955 * kStep, std::log(50.0f) / 0.1f, 0.5f);
}

TEST_F(TorqueScheduleTest, ClosingTheThrottleFallsBackToGearFiveNotZero) {
    car.inputTorque = 1;
    car.fakeCurrentGear = 7;
    car.currentAccelerationCurveTime = 0.5f;
    car.inputTorque = 0;
    car.UpdateCurrentTorque(kStep);
    EXPECT_EQ(car.fakeCurrentGear, 5);
    EXPECT_EQ(car.currentAccelerationCurveTime, 0);
    // The torque of that step is still the old gear's blend at curve(0): gear 6's 7000 N m.
    EXPECT_NEAR(car.fake2CurrentTorque, 7000, 1e-3f);
    car.UpdateCurrentTorque(kStep);
    EXPECT_NEAR(car.fake2CurrentTorque, 5000, 1e-3f);

    // Reopening climbs from gear 5 to the last gear and stays there.
    car.inputTorque = 1;
    EXPECT_GT(stepsUntilGearChange(), 0);
    EXPECT_EQ(car.fakeCurrentGear, 6);
    EXPECT_GT(stepsUntilGearChange(), 0);
    EXPECT_EQ(car.fakeCurrentGear, 7);
    EXPECT_EQ(stepsUntilGearChange(5000), -1);
    EXPECT_EQ(car.fakeCurrentGear, 7);
    // In the top gear the curve time creeps on towards 1 and the torque towards gear 7's.
    EXPECT_GT(car.currentAccelerationCurveTime, 0.999f);
    EXPECT_LT(car.currentAccelerationCurveTime, 1.0f);
    EXPECT_NEAR(car.fake2CurrentTorque, 7000 + 1000 * car.currentAccelerationCurveTime, 1e-2f);
}

TEST_F(TorqueScheduleTest, GearZeroHasNoPreviousGearAndTheTorqueNeverGoesNegative) {
    car.inputTorque = 1;
    car.fakeCurrentGear = 0;
    car.torqueChangingCurve = Curve::linear(0, 1, 1, 1);
    car.UpdateCurrentTorque(kStep);
    EXPECT_NEAR(car.fake2CurrentTorque, 1000, 1e-3f);
    car.FakeGearRatio = {-1, -2, -3, -4, -5, -6};
    car.UpdateCurrentTorque(kStep);
    EXPECT_EQ(car.fake2CurrentTorque, 0);
}

TEST_F(TorqueScheduleTest, ShortGearListsFallBackToTheirLastGearAndReportIt) {
    car.FakeGearRatio = {1, 2, 3};
    car.fakeCurrentGear = 2;
    world.runFrame(kFrame);  // start checks the authored values
    EXPECT_TRUE(diagnostics->has(Severity::Error, "FakeGearRatio"));
    car.inputTorque = 0;
    car.UpdateCurrentTorque(kStep);
    EXPECT_EQ(car.fakeCurrentGear, 2);

    car.FakeGearRatio.clear();
    car.inputTorque = 1;
    car.UpdateCurrentTorque(kStep);
    EXPECT_EQ(car.fake2CurrentTorque, 0);
}

TEST_F(TorqueScheduleTest, AHeldBrakeRisesToItsMinimumThenDropsToZero) {
    struct Case {
        float step;
        std::vector<float> coefficients;
    };
    const Case cases[] = {
        // step × 100 ≥ 1: the held brake alternates between 1 and 0 from step to step.
        {0.02f, {1, 0, 1, 0}},
        // step × 100 = 0.2: the coefficient climbs 0.2, 0.36, 0.488, 0.5904 and then drops.
        {0.002f, {0.2f, 0.36f, 0.488f, 0.5904f, 0, 0.2f}},
    };
    for (const Case& c : cases) {
        car.fake2CurrentBrakeCoeff = 0;
        car.inputBreak = 1;
        for (float expected : c.coefficients) {
            car.UpdateBreakCoeffValue(c.step);
            EXPECT_NEAR(car.fake2CurrentBrakeCoeff, expected, 1e-5f) << "step " << c.step;
        }
        car.inputBreak = 0;
        car.UpdateBreakCoeffValue(c.step);
        EXPECT_EQ(car.fake2CurrentBrakeCoeff, 0);
    }
}

TEST_F(TorqueScheduleTest, ThePlayersThrottleOnlyDropsAboveFiftyKilometresAnHour) {
    struct Case {
        float speed;
        bool right, left;
        float tilt;
        float steer, torque;
    };
    const Case cases[] = {
        {30, true, false, 0, 1.5f, 1},
        {30, false, true, 0, -1.5f, 1},
        {30, false, false, 0, 0, 1},        // buttons released, phone flat
        {30, false, false, 0.4f, 0.6f, 1},  // the tilt steers when no button is held
        {50, true, false, 0, 1.5f, 1},      // exactly 50: full throttle
        {50.01f, true, false, 0, 1.5f, 1 - 1.5f * 5 * kStep},
        {120, false, true, 0, -1.5f, 1 - 1.5f * 5 * kStep},
    };
    for (const Case& c : cases) {
        car.carSpeed = c.speed;
        car.turningRight = c.right;
        car.turningLeft = c.left;
        car.inputBreak = 1;
        car.UpdateInputControls(kStep, c.tilt);
        EXPECT_FLOAT_EQ(car.inputSteer, c.steer) << c.speed;
        EXPECT_FLOAT_EQ(car.inputTorque, c.torque) << c.speed;
        EXPECT_EQ(car.inputBreak, 0);
    }
    car.SteerButtons_Right();
    EXPECT_TRUE(car.turningRight && !car.turningLeft);
    car.SteerButtons_Left();
    EXPECT_TRUE(!car.turningRight && car.turningLeft);
    car.SteerButtonsUnpressed();
    EXPECT_TRUE(!car.turningRight && !car.turningLeft);
}

TEST_F(TorqueScheduleTest, TheFourCoefficientsMultiplyTheTorqueAndAnyZeroStopsIt) {
    car.isStarted = true;
    car.inputTorque = 1;
    car.fakeCurrentGear = 5;
    car.dragCoeffMultiplayer = 2;
    car.fakeOvertackingBoostCoeff = 1.5f;
    car.FakeControlls2(kStep);
    EXPECT_NEAR(car.currentTorque, car.fake2CurrentTorque * 3, 1e-2f);

    float* coefficients[] = {&car.dragCoeffMultiplayer, &car.fakeOvertackingBoostCoeff,
                             &car.fakeSlowDownCoeff, &car.fakeDistanceSpeedCoeff};
    for (float* coefficient : coefficients) {
        const float kept = *coefficient;
        *coefficient = 0;
        const float before = car.currentAccelerationCurveTime;
        car.FakeControlls2(kStep);
        EXPECT_EQ(car.currentTorque, 0);
        EXPECT_GT(car.fake2CurrentTorque, 0);
        EXPECT_GT(car.currentAccelerationCurveTime, before);  // the schedule keeps running
        *coefficient = kept;
    }
}

TEST_F(TorqueScheduleTest, NoTorqueBeforeReleaseAfterTheFinishOrWhileDestroyed) {
    car.inputTorque = 1;
    car.fakeCurrentGear = 5;
    car.FakeControlls2(kStep);
    EXPECT_EQ(car.currentTorque, 0);  // not started
    EXPECT_GT(car.fake2CurrentTorque, 0);

    car.isStarted = true;
    car.isFinished = true;
    car.FakeControlls2(kStep);
    EXPECT_EQ(car.currentTorque, 0);

    car.isFinished = false;
    car.isTorqueUnderControl = false;
    car.inputBreak = 0;
    car.FakeControlls2(kStep);
    EXPECT_EQ(car.currentTorque, 0);
    EXPECT_EQ(car.inputBreak, 1);
}

TEST_F(TorqueScheduleTest, ThePlayersCarHoldsGearFiveThroughTheCountdown) {
    car.ControlledByPlayer = true;
    car.fakeCurrentGear = 0;
    collect();
    frames(30);
    EXPECT_EQ(car.fakeCurrentGear, 5);
    EXPECT_EQ(car.inputTorque, 0);
    car.CountDownFinished();
    frames(5);
    EXPECT_EQ(car.fakeCurrentGear, 5);
    EXPECT_EQ(car.inputTorque, 1);
    EXPECT_GT(car.currentAccelerationCurveTime, 0);
}

}  // namespace
}  // namespace ironlap::testing
