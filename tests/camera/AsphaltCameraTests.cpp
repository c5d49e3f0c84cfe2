/*
 * Checks a chase camera that leaves its target alone during an opening fly-through and follows it
 * once FlyThroughAnimationFinished arrives, whether as a message, a direct call or a clip's event.
 * Time advances only through frames(), so waits are counted in sixtieths of a second. Countdown
 * and missile events travel over a static bus, which is cleared after each camera test. A last
 * test covers a component that spins by the physics step.
 */
#include <gtest/gtest.h>

#include "camera/AsphaltCamera.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"

namespace ironlap {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AsphaltCameraTest : public ::testing::Test {
protected:
    // The world comes first because the references below are initialised from it, in order of
    // declaration.
    World world;
    SceneObject& car = world.createObject("Car");
    SceneObject& camObject = world.createObject("Camera");
    AsphaltCamera& cam = camObject.addComponent<AsphaltCamera>();

    void SetUp() override {
        cam.target = &car;
        cam.upVectorTarget = &car;
    }
    void TearDown() override { CustomEventHandler::clearAll(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kFrame);
    }
};

TEST_F(AsphaltCameraTest, FollowsOnlyAfterTheFlyThroughEnds) {
    camObject.transform().setPosition({100, 100, 100});
    frames(5);
    EXPECT_EQ(camObject.transform().position(), Vec3(100, 100, 100));
    // The countdown alone must not start the following, even with no fly-through clip set.
    CustomEventHandler::CountdownStarted.raise();
    frames(5);
    EXPECT_EQ(camObject.transform().position(), Vec3(100, 100, 100));
    camObject.send("FlyThroughAnimationFinished");
    frames(1);
    // Behind (negative z) and above the car, looking at it.
    const Vec3 p = camObject.transform().position();
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_LT(p.z, 0);
    EXPECT_GT(glm::dot(camObject.transform().forward(), glm::normalize(car.transform().position() - p)),
              0.999f);
}

TEST_F(AsphaltCameraTest, FlyThroughClipPlaysAndItsEndEventHandsOver) {
    Animation& anim = camObject.addComponent<Animation>();
    // The clip slides from x = 0 to x = 50 at a height of 50 within one second and fires its event
    // on the last key.
    AnimationClip clip{"CameraFlighThrough",
                       {{0, {0, 50, 0}, Quat(1, 0, 0, 0)}, {1, {50, 50, 0}, Quat(1, 0, 0, 0)}},
                       {{1, "FlyThroughAnimationFinished"}}};
    anim.clips.push_back(clip);
    cam.flyThroughAnimation = &anim;
    CustomEventHandler::CountdownStarted.raise();
    frames(30);
    EXPECT_TRUE(cam.isInFlyThrough());
    EXPECT_NEAR(camObject.transform().position().y, 50, 1e-3);
    // Makes 61 frames in all, just past the event at one second.
    frames(31);
    EXPECT_FALSE(cam.isInFlyThrough());
}

TEST_F(AsphaltCameraTest, MissileAlertsDoubleTheDistanceForOneSecondAfterTheLast) {
    cam.FlyThroughAnimationFinished();
    CustomEventHandler::PlayerRocketTriggered.raise();
    frames(30);
    CustomEventHandler::PlayerRocketTriggered.raise();  // 0.5 s later: the wait starts again
    // 59 frames are 0.98 s after the second alert. Without the restart the doubling would have
    // ended half a second earlier.
    frames(59);
    EXPECT_EQ(cam.additionalDistance(), 2);
    // The current value eases toward the wanted one, so it is compared with a bound here and given
    // ten seconds to settle below.
    EXPECT_GT(cam.additionalDistanceCurrent(), 1.5f);
    frames(2);
    EXPECT_EQ(cam.additionalDistance(), 1);
    frames(600);
    EXPECT_NEAR(cam.additionalDistanceCurrent(), 1, 1e-3);
}

TEST_F(AsphaltCameraTest, HeadingFollowsATurnGraduallyWithoutOvershoot) {
    cam.FlyThroughAnimationFinished();
    frames(1);
    car.transform().setEulerAngles({0, 90, 0});
    float previous = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const float yaw = camObject.transform().eulerAngles().y;
        // Maps the yaw to a signed angle: 359 becomes -1, so a tiny swing to the other side is not
        // read as almost a full turn.
        const float heading = yaw > 180 ? yaw - 360 : yaw;
        EXPECT_GE(heading, previous - 1e-3f);
        EXPECT_LE(heading, 90.0f + 1e-3f);
        previous = heading;
    }
    EXPECT_NEAR(previous, 90, 0.5);
}

TEST_F(AsphaltCameraTest, MissingTargetIsReportedEveryFrame) {
    cam.FlyThroughAnimationFinished();
    cam.target.reset();
    DiagnosticCapture capture;
    frames(3);
    // One log per frame, so the report is not limited to the first time.
    EXPECT_EQ(capture.count(Severity::Log, "cam Can't find target to follow"), 3);
}

TEST(SimpleRotationTest, TurnsPerPhysicsStepNotPerSecond) {
    World world;
    SceneObject& o = world.createObject("Spinner");
    o.addComponent<SimpleRotation>();
    // If the 2 degrees were applied per second, the result would be 1 degree and not 50.
    for (int i = 0; i < 30; ++i) world.runFrame(1.0f / 60);  // half a second: 25 steps of 2 degrees
    EXPECT_NEAR(o.transform().localEulerAngles().z, 50, 1e-2);
}

}  // namespace
}  // namespace ironlap
