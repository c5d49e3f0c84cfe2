#include <gtest/gtest.h>

#include "platform/physics/TyreModel.h"

namespace ironlap::testing {
namespace {

TEST(TyreCurve, RisesToThePeakThenFallsToTheSlide) {
    const TyreCurve c{1.0f, 1.2f, 4.0f, 0.9f, 1.0f};
    EXPECT_FLOAT_EQ(c.grip(0), 0);
    EXPECT_FLOAT_EQ(c.grip(1.0f), 1.2f);
    EXPECT_FLOAT_EQ(c.grip(-1.0f), 1.2f);
    EXPECT_LT(c.grip(0.5f), 1.2f);
    EXPECT_GT(c.grip(0.5f), 0.6f);  // steepest at zero slip
    EXPECT_LT(c.grip(2.5f), 1.2f);
    EXPECT_GT(c.grip(2.5f), 0.9f);
    EXPECT_FLOAT_EQ(c.grip(4.0f), 0.9f);
    EXPECT_FLOAT_EQ(c.grip(40.0f), 0.9f);
    EXPECT_FLOAT_EQ((TyreCurve{1.0f, 1.2f, 4.0f, 0.9f, 0.5f}).grip(40.0f), 0.45f);
}

}  // namespace
}  // namespace ironlap::testing

namespace ironlap::testing {
namespace {

TyreStepInput rolling(float speed) {
    TyreStepInput in;
    in.radius = 0.35f;
    in.inertia = 1.225f;
    in.load = 3000;
    in.forwardSpeed = speed;
    in.forwardMass = 300;
    in.sidewaysMass = 300;
    return in;
}

TEST(TyreModel, WheelInTheAirSpinsUpUnderItsMotorUntilTheDampingHoldsIt) {
    TyreStepInput in = rolling(0);
    in.load = 0;
    in.motorTorque = 100;
    in.spinDamping = 0;
    const TyreStepResult one = TyreModel::step(in, 0);
    EXPECT_NEAR(one.spin, 100 / 1.225f * 0.02f, 1e-4f);
    EXPECT_EQ(one.forwardImpulse, 0);
    in.spinDamping = 2;
    float spin = 0;
    for (int i = 0; i < 2000; ++i) spin = TyreModel::step(in, spin).spin;
    EXPECT_NEAR(spin, 100 / 2.0f, 0.01f);
}

TEST(TyreModel, StrongBrakeLocksTheWheelAndANegativeOneBrakesNothing) {
    TyreStepInput in = rolling(20);
    const float rollingSpin = 20 / 0.35f;
    in.brakeTorque = 5000;
    const TyreStepResult locked = TyreModel::step(in, rollingSpin);
    EXPECT_EQ(locked.spin, 0);
    EXPECT_LT(locked.forwardImpulse, 0);  // the road slows the car
    // Locked and sliding: the sliding grip times the load, over the step.
    EXPECT_NEAR(TyreModel::step(in, 0).forwardImpulse, -in.forward.slideGrip * 3000 * 0.02f, 1.0f);

    in.brakeTorque = -5000;
    const TyreStepResult negative = TyreModel::step(in, rollingSpin);
    in.brakeTorque = 0;
    const TyreStepResult none = TyreModel::step(in, rollingSpin);
    EXPECT_EQ(negative.spin, none.spin);
    EXPECT_EQ(negative.forwardImpulse, none.forwardImpulse);
    EXPECT_NEAR(none.spin, rollingSpin, 1e-3f);
}

TEST(TyreModel, GripNeverPushesTheSlipPastZero) {
    // A stiff tyre on a light car end: without the cut, one slice would reverse the sliding.
    TyreStepInput in = rolling(0);
    in.sidewaysSpeed = 0.05f;
    in.sidewaysMass = 5;
    in.sideways.stiffness = 50;
    const TyreStepResult out = TyreModel::step(in, 0);
    EXPECT_LT(out.sidewaysImpulse, 0);
    EXPECT_GE(out.sidewaysImpulse, -0.05f * 5 - 1e-5f);  // at most what stops the sliding
    EXPECT_FLOAT_EQ(out.sidewaysSlip, 0.05f);
}

TEST(TyreModel, DrivingTorqueBeyondTheGripSpinsTheWheel) {
    TyreStepInput in = rolling(0);
    in.motorTorque = 2000;
    float spin = 0;
    float impulse = 0;
    for (int i = 0; i < 10; ++i) {
        const TyreStepResult out = TyreModel::step(in, spin);
        spin = out.spin;
        impulse = out.forwardImpulse;
    }
    EXPECT_GT(spin * 0.35f, 1.0f);                                    // spinning on the spot
    EXPECT_GT(impulse, 0);                                            // and pushing forward
    EXPECT_LE(impulse, in.forward.maxGrip() * 3000 * 0.02f + 1e-3f);  // no more than the grip
}

}  // namespace
}  // namespace ironlap::testing
