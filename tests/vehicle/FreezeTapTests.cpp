// The game's car under ice: the drive torque factor slows it, and the player taps it free through
// the input controller, by a touch on the car or by a key.

#include "DrivingFixture.h"
#include "combat/FreezeEffect.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Camera.h"
#include "vehicle/InputController.h"

namespace ironlap::testing {
namespace {

class FreezeTapTest : public DrivingTest {
protected:
    // Neither pointer owns anything: the world owns the system and the system owns the backend, so
    // both are valid only while the world lives.
    ScriptedInputBackend* input = nullptr;
    InputSystem* inputSystem = nullptr;

    FreezeTapTest() {
        auto backend = std::make_unique<ScriptedInputBackend>();
        input = backend.get();
        inputSystem = &world.addSystem(std::make_unique<InputSystem>(std::move(backend)));
    }

    static FreezeEffect& freezeOf(SimpleVehicle& v) { return *v.getComponent<FreezeEffect>(); }
};

TEST_F(FreezeTapTest, FrozenCarCrawlsAndIsItsOldSelfAfterwards) {
    buildOval();
    SimpleVehicle& free = templateCar("Free", Vec3(-3, 0, 0));
    SimpleVehicle& frozen = templateCar("Frozen", Vec3(3, 0, 0));
    free.ControlledByPlayer = frozen.ControlledByPlayer = true;  // both on full throttle, straight on
    collect();
    steps(10);
    // Read before the freeze, so the last check can show that thawing gives back this same mass.
    const float mass = frozen.body()->mass();
    free.CountDownFinished();
    frozen.CountDownFinished();
    frozen.object().send("FreezeForSeconds", 4.0f);
    EXPECT_TRUE(frozen.object().findByPath("Body/Ice")->activeSelf());
    // 3.9 s is just short of the 4 s freeze, so the speeds are compared while the ice still holds;
    // the next 0.2 s make 4.1 s, past its end.
    steps(seconds(3.9f));
    EXPECT_GT(free.carSpeed, 60);
    EXPECT_LT(frozen.carSpeed, 0.5f * free.carSpeed);
    steps(seconds(0.2f));
    EXPECT_FALSE(freezeOf(frozen).isActivated);
    EXPECT_FALSE(frozen.object().findByPath("Body/Ice")->activeSelf());
    EXPECT_FLOAT_EQ(frozen.fakeSlowDownCoeff, 1);
    EXPECT_FLOAT_EQ(frozen.body()->mass(), mass);
}

TEST_F(FreezeTapTest, TouchOnThePlayersCarOrTheTapKeyBreaksTheIce) {
    SimpleVehicle& car = templateCar("Player", Vec3(0));
    car.ControlledByPlayer = true;
    SceneObject& cameraObject = world.createObject("Camera");
    cameraObject.transform().setPosition(Vec3(0, 3, -8));
    cameraObject.transform().lookAt(car.transform().position());
    Camera& camera = cameraObject.addComponent<Camera>();
    SceneObject& controllerObject = world.createObject("Input");
    InputController& controller = controllerObject.addComponent<InputController>();
    controller.gameCamera = &cameraObject;
    // Each layer number becomes one bit of the mask. The ghost layer is in it because a killed
    // car's body moves there for a while after its respawn.
    controller.carTouchLayerMask = (1 << SimpleVehicle::kCarLayer) | (1 << SimpleVehicle::kGhostLayer);
    collect();
    steps(10);
    FreezeEffect& freeze = freezeOf(car);
    freeze.FreezeForSeconds(6);

    const Vec3 onCar = camera.worldToScreenPoint(car.transform().position());
    struct Tap {
        const char* name;
        std::function<void()> make;
        float timeLeftAfter;
    };
    // The rows share one 6 s freeze, so the times run on and the order counts. A tap that works
    // takes off 1 s: the touch gives 5, the miss keeps 5, the key gives 4, the button 3, and the
    // touch over the UI keeps 3.
    const Tap taps[] = {
        {"touch on the car", [&] { input->tapAt(Vec2(onCar)); }, 5},
        {"touch beside the car", [&] { input->tapAt(Vec2(onCar) + Vec2(400, 0)); }, 5},
        {"the tap key", [&] { input->tap("f"); }, 4},
        {"the gamepad's button", [&] { input->tap("gamepad a"); }, 3},
        {"a touch over the UI",
         [&] {
             // The hit test claims every point and stays installed, so a touch row placed after
             // this one would be blocked too.
             inputSystem->setUiHitTest([](Vec2) { return true; });
             input->tapAt(Vec2(onCar));
         },
         3},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.name);
        t.make();
        // Five rows of 0.02 s make 0.1 s in all, so the countdown's own steps never mix with the
        // taps.
        frames(2, 0.01f);  // down and up, well inside the first half-second step
        EXPECT_FLOAT_EQ(freeze.timeLeft, t.timeLeftAfter);
    }
}

}  // namespace
}  // namespace ironlap::testing
