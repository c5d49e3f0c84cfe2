/*
 * Puts rigid bodies through a PhysicsWorld and compares their motion with values worked out by
 * hand. The usual path is to build bodies with the fixture's helpers, apply a change, call steps()
 * and read the transform or velocity; one step is 0.02 s. Where gravity would blur the result it
 * is switched off for that body. The later tests cover sleeping, disabling, broken shapes and a
 * World that has no physics at all.
 */
#include "PhysicsFixture.h"

#include "platform/physics/ConvexCollider.h"
#include "platform/physics/WheelCollider.h"

namespace ironlap::testing {
namespace {

TEST_F(PhysicsTest, BodiesFallAndComeToRestOnAMesh) {
    meshGround();
    RigidBody& b = ball("Ball", {0, 5, 0});
    RigidBody& crate = box("Crate", {3, 2, 0}, Vec3(1), 10);
    // 200 steps are 4 s, while the ball's fall of 4.5 m takes about 0.96 s, which leaves time to
    // settle. Both shapes reach 0.5 m below their centre, so both rest at y = 0.5.
    steps(200);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(b.transform().position().x, 0, 0.01f);
    EXPECT_LT(glm::length(b.velocity()), 0.05f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_GT(crate.transform().up().y, 0.999f);
}

// One row of the force table: how a push of 10 along x is applied and what it must change.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    float expected;  // change of the velocity's (or angular velocity's) x component in one step
    // GoogleTest finds this by argument-dependent lookup and prints the name of a failing row
    // instead of its raw bytes.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

// PhysicsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface rather than TestWithParam, which would bring a second Test base.
class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheRightAmountInOneStep) {
    // A 2 kg ball of radius 0.5 m: inertia 0.4 × 2 × 0.25 = 0.2 kg m². Input 10 along x.
    const ForceCase& c = GetParam();
    RigidBody& b = ball("Ball", {0, 10, 0}, 0.5f, 2);
    b.setAffectedByGravity(false);
    // The expected values hold no drag factor, so the spin must not be damped.
    b.setAngularDrag(0);
    steps(1);
    if (c.torque)
        b.addTorque({10, 0, 0}, c.mode);
    else
        b.addForce({10, 0, 0}, c.mode);
    steps(1);
    const Vec3 v = c.torque ? b.angularVelocity() : b.velocity();
    // The tolerance is relative above 1 and absolute below: 0.005 for an expected 50, but 1e-4 for
    // an expected 0.1.
    EXPECT_NEAR(v.x, c.expected, 1e-4f * std::max(1.0f, c.expected));
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 0, 1e-5f);
}

// Force and Impulse divide by the mass or inertia, the other two modes do not; Force and
// Acceleration are scaled by the step, the other two are not. For the ball that gives 0.1, 0.2, 5
// and 10 m/s, then 1, 0.2, 50 and 10 rad/s. The row of 50 rad/s also needs the default spin limit
// to be no lower than that.
INSTANTIATE_TEST_SUITE_P(
    , ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 10 / 2.0f * kStep},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 10 * kStep},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 10 / 2.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10},
                      ForceCase{"Torque", ForceMode::Force, true, 10 / 0.2f * kStep},
                      ForceCase{"AngularAcceleration", ForceMode::Acceleration, true, 10 * kStep},
                      ForceCase{"AngularImpulse", ForceMode::Impulse, true, 10 / 0.2f},
                      ForceCase{"AngularVelocityChange", ForceMode::VelocityChange, true, 10}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, RelativeAndOffCentreForcesActInTheRightFrame) {
    RigidBody& b = ball("Ball", {0, 10, 0}, 0.5f, 2);
    b.setAffectedByGravity(false);
    b.setAngularDrag(0);
    b.transform().setRotation(quatAngleAxis(90, kUp));  // the ball's forward now points along world x
    steps(1);
    // The velocity is read with no step in between: a VelocityChange or an Impulse shows at once.
    b.addLocalForce({0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(b.velocity().x, 4, 1e-5f);
    EXPECT_NEAR(b.velocity().z, 0, 1e-5f);
    // An impulse at the ball's top, along x: Δv = J/m, Δω = (r × J)/I with r = (0, 0.5, 0).
    b.addForceAtPoint({1, 0, 0}, b.worldCentreOfMass() + Vec3(0, 0.5f, 0), ForceMode::Impulse);
    // The impulse adds 1 / 2 = 0.5 to the 4 m/s already there. r × J is (0, 0, -0.5), so the spin
    // is -0.5 / 0.2 = -2.5 rad/s about z.
    EXPECT_NEAR(b.velocity().x, 4.5f, 1e-5f);
    EXPECT_NEAR(b.angularVelocity().z, -0.5f / 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, DragDividesTheVelocityEveryStep) {
    RigidBody& b = ball("Ball", {0, 10, 0});
    b.setAffectedByGravity(false);
    b.setLinearDrag(5);
    b.setVelocity({10, 0, 0});
    steps(1);
    // The divisor is 1 + 5 × 0.02 = 1.1, so 10 m/s becomes about 9.09. The position moves by the
    // velocity after drag, about 0.182 m, not by the 0.2 m of the old velocity.
    EXPECT_NEAR(b.velocity().x, 10 / (1 + 5 * kStep), 1e-4f);
    EXPECT_NEAR(b.transform().position().x, 10 / (1 + 5 * kStep) * kStep, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    floorBox();
    RigidBody& pusher = box("Pusher", {-3, 1, 0}, {1, 2, 3}, 5);
    pusher.setKinematic(true);
    RigidBody& b = ball("Ball", {0, 0.5f, 0}, 0.5f, 1);
    steps(10);
    for (int i = 1; i <= 50; ++i) {
        pusher.transform().setPosition({-3 + 0.1f * static_cast<float>(i), 1, 0});
        steps(1);
        // Neither gravity nor the ball moves it: it is exactly where it was put.
        ASSERT_EQ(pusher.transform().position(), Vec3(-3 + 0.1f * static_cast<float>(i), 1, 0));
    }
    // A kinematic body's velocity comes from how far its transform was moved: 0.1 m in 0.02 s is 5
    // m/s.
    EXPECT_NEAR(pusher.velocity().x, 0.1f / kStep, 1e-3f);
    EXPECT_GT(b.transform().position().x, 2.5f);  // pushed ahead of the pusher's face at x = 2.5
    // Back to dynamic: it falls onto the floor.
    pusher.setKinematic(false);
    steps(100);
    // The box is 2 m high and the floor's top is at 0, so its centre rests at 1.
    EXPECT_NEAR(pusher.transform().position().y, 1, 0.05f);
}

TEST_F(PhysicsTest, MaximumAngularVelocityCapsTheSpin) {
    RigidBody& b = box("Box", {0, 10, 0});
    b.setAffectedByGravity(false);
    b.setMaxAngularVelocity(0.3f);
    b.addTorque({0, 100, 0}, ForceMode::VelocityChange);
    steps(1);
    // The limit holds as soon as the step is done: the 100 rad/s asked for is cut to 0.3.
    EXPECT_NEAR(glm::length(b.angularVelocity()), 0.3f, 1e-5f);
    for (int i = 0; i < 20; ++i) {
        // These torques act about z while the spin is about y, so the loop shows that the limit
        // applies to the length of the whole vector and not to each axis.
        b.addTorque({0, 0, 500});
        steps(1);
        ASSERT_LE(glm::length(b.angularVelocity()), 0.3f + 1e-5f);
    }
    b.setMaxAngularVelocity(50);
    b.addTorque({0, 20, 0}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_GT(glm::length(b.angularVelocity()), 10);
}

TEST_F(PhysicsTest, MovingADynamicBodyTeleportsItWithItsColliders) {
    RigidBody& b = box("Box", {0, 10, 0});
    b.setAffectedByGravity(false);
    b.setVelocity({1, 0, 0});
    steps(1);
    b.transform().setPosition({50, 20, 0});
    steps(1);
    // The step starts from the new position with the old velocity: 50 + 1 × 0.02.
    EXPECT_NEAR(b.transform().position().x, 50 + kStep, 1e-4f);
    EXPECT_NEAR(b.velocity().x, 1, 1e-5f);
    RayHit hit;
    // The box's top is at y = 20.5, so the ray meets it after 9.5 m, but only if the collider came
    // along.
    EXPECT_TRUE(physics->rayCast({50, 30, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.body, &b);
}

TEST_F(PhysicsTest, CentreOfMassMovesTheBalanceNotTheObject) {
    floorBox();
    RigidBody& b = box("Plank", {0, 0.5f, 0}, {4, 1, 1}, 10);
    steps(5);
    // The offset is in the body's own frame. Only the balance point moves to x = 1.5; the object's
    // origin must stay at 0.
    b.setCentreOfMass({1.5f, 0, 0});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(b.worldCentreOfMass().x, 1.5f, 1e-3f);
    // A push at the centre of mass does not turn the body.
    b.setAffectedByGravity(false);
    b.addForceAtPoint({0, 50, 0}, b.worldCentreOfMass(), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(b.angularVelocity()), 0,
                1e-3f);  // at the object's origin it would be about 5 rad/s
    // 50 / 10 kg = 5 m/s.
    EXPECT_NEAR(b.velocity().y, 5, 1e-3f);
}

TEST_F(PhysicsTest, MassChangesAtRunTime) {
    RigidBody& b = ball("Ball", {0, 10, 0}, 0.5f, 1000);
    b.setAffectedByGravity(false);
    b.addForce({100, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b.velocity().x, 0.1f, 1e-5f);
    b.setMass(100);
    b.addForce({100, 0, 0}, ForceMode::Impulse);
    // At 100 kg the same impulse adds 1 m/s to the 0.1 already there; changing the mass leaves the
    // velocity alone.
    EXPECT_NEAR(b.velocity().x, 1.1f, 1e-5f);
    DiagnosticCapture capture;
    // A mass of zero is refused with a warning, and the old mass stays.
    b.setMass(0);
    EXPECT_EQ(b.mass(), 100);
    EXPECT_TRUE(capture.has(Severity::Warning, "setMass"));
}

TEST_F(PhysicsTest, RestingBodiesSleepButADrivenCarNeverDoes) {
    floorBox();
    RigidBody& crate = box("Crate", {0, 0.5f, 0});
    TestCar car = TestCar::build(world, {10, TestCar::kRideHeight, 0});
    steps(300);
    EXPECT_TRUE(crate.isAsleep());
    EXPECT_FALSE(car.body->isAsleep());
    crate.addForce({0, 0, 5}, ForceMode::VelocityChange);
    // The push wakes the crate by itself, before a step has run.
    EXPECT_FALSE(crate.isAsleep());
    steps(1);
    // At 5 m/s one step covers at most 0.1 m; the lower bound leaves room for friction.
    EXPECT_GT(crate.transform().position().z, 0.05f);
    // Torque on a car that stood still for six seconds moves it at once.
    car.drive(500, 0, 0);
    steps(10);
    EXPECT_GT(car.speedKmh(), 1);
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersAsStaticScenery) {
    floorBox();
    RigidBody& b = box("Box", {0, 3, 0});
    steps(1);
    b.setEnabled(false);
    // The height after one step of falling is kept, since the disabled body must stay exactly
    // there and the ball's resting height is measured from it.
    const float y = b.transform().position().y;
    steps(20);
    EXPECT_EQ(b.transform().position().y, y);  // no longer moved
    RigidBody& dropped = ball("Ball", {0, 6, 0});
    steps(100);
    // Half the box's height plus the ball's radius puts the ball 1 m above the box's centre.
    EXPECT_NEAR(dropped.transform().position().y, y + 0.5f + 0.5f, 0.05f);  // resting on the static box
    b.setEnabled(true);
    steps(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);  // a body again: it falls to the floor
}

TEST_F(PhysicsTest, BrokenShapesLogOneErrorNamingTheObject) {
    DiagnosticCapture capture;
    SceneObject& track = world.createObject("Track");
    SceneObject& road = world.createObject("Road", &track);
    road.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});  // no vertex 7
    SceneObject& rock = world.createObject("Rock");
    rock.addComponent<ConvexCollider>().setPoints({{0, 0, 0}, {1, 0, 0}});  // too few points
    // Two steps run so that an error repeated every step would show up in the counts of 1.
    steps(2);
    EXPECT_EQ(capture.count(Severity::Error, "Track/Road: MeshCollider"), 1);
    EXPECT_EQ(capture.count(Severity::Error, "Rock: ConvexCollider"), 1);
    RayHit hit;
    EXPECT_FALSE(physics->rayCast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, hit));  // the stand-in is a 1 cm ball
}

TEST_F(PhysicsTest, WithoutAPhysicsWorldComponentsWarnOnceAndDoNothing) {
    // The fixture's own world already has a PhysicsWorld, so this test needs a separate one
    // without it.
    World bare{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    DiagnosticCapture capture;
    SceneObject& o = bare.createObject("Lonely");
    o.addComponent<BoxCollider>();
    RigidBody& b = o.addComponent<RigidBody>();
    b.addForce({1, 0, 0});
    bare.runFrame(kStep);
    // The collider and the body both lack a physics world, yet together they give one warning.
    EXPECT_EQ(capture.count(Severity::Warning, "no PhysicsWorld"), 1);
    EXPECT_EQ(b.velocity(), Vec3(0));
}

}  // namespace
}  // namespace ironlap::testing
