// The player's brake keys: on a keyboard or gamepad the player lifts off and brakes; a phone has
// no brake, and a computer car never reads the keys.

#include "DrivingFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"

namespace ironlap::testing {
namespace {

class PlayerBrakeTest : public DrivingTest {
protected:
    ScriptedInputBackend* input = nullptr;

    PlayerBrakeTest() {
        auto backend = std::make_unique<ScriptedInputBackend>();
        input = backend.get();
        world.addSystem(std::make_unique<InputSystem>(std::move(backend)));
    }
};

TEST_F(PlayerBrakeTest, AHeldBrakeKeySlowsThePlayersCarAndOnlyThePlayers) {
    buildOval();
    SimpleVehicle& player = templateCar("Player", Vec3(-3, 0, 0));
    SimpleVehicle& free = templateCar("Free", Vec3(3, 0, 0));
    player.ControlledByPlayer = free.ControlledByPlayer = true;  // both on full throttle, straight on
    collect();
    steps(10);
    player.CountDownFinished();
    free.CountDownFinished();
    steps(seconds(4));
    const float before = player.carSpeed;
    EXPECT_GT(before, 60);
    // "free" stops reading the keys: the player's input is read only while it is the player's.
    free.ControlledByPlayer = false;
    for (const char* key : {"down", "s", "gamepad stick down"}) {
        SCOPED_TRACE(key);
        input->press(key);
        steps(seconds(1));
        EXPECT_EQ(player.FrontLeftWheel->motorTorque, 0);
        EXPECT_EQ(player.FrontLeftWheel->brakeTorque, player.playerBrakeTorque);
        EXPECT_EQ(free.FrontLeftWheel->brakeTorque, 0);
        input->release(key);
        steps(1);
        EXPECT_EQ(player.FrontLeftWheel->brakeTorque, 0);
        EXPECT_GT(player.FrontLeftWheel->motorTorque, 0);
    }
    // Three seconds of braking take more than half the speed off; the other car kept going.
    EXPECT_LT(player.carSpeed, 0.5f * before);
    EXPECT_GT(free.carSpeed, before);
}

}  // namespace
}  // namespace ironlap::testing
