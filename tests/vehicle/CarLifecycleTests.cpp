// The car's start, countdown hooks, upgrades and diagnostics.

#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

class CarLifecycleTest : public RaceTest {
protected:
    int releases = 0;
    void Released() { ++releases; }
    void SetUp() override {
        buildRectangle();
        // Subscribed before a test adds its cars, so that every release is counted.
        CustomEventHandler::CountDownFinished.subscribe(this, &CarLifecycleTest::Released);
    }
};

TEST_F(CarLifecycleTest, ReleasingACarRaisesTheBusEventOnceForThatCar) {
    SimpleVehicle& a = addCar("A", Vec3(0, 0, 10));
    SimpleVehicle& b = addCar("B", Vec3(3, 0, 10));
    collect();
    frames(1);
    a.CountDownStarted();
    EXPECT_TRUE(a.body()->isKinematic());
    a.CountDownFinished();
    // This car never had CountDownStarted, yet its release counts just the same.
    b.CountDownFinished();
    EXPECT_EQ(releases, 2);
    EXPECT_TRUE(a.isStarted && b.isStarted);
    EXPECT_FALSE(a.body()->isKinematic());
    a.CountDownFinished();  // already released: nothing more
    EXPECT_EQ(releases, 2);
}

TEST_F(CarLifecycleTest, ACarWithoutHealthSaysSoAndDrivesOn) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 10), 0, {.health = false});
    // No frame has run yet: the error comes from adding the car itself.
    EXPECT_EQ(diagnostics->count(Severity::Error, "Can't find health component"), 1);
    addCar("Healthy", Vec3(3, 0, 10));
    // The count is a running total, so staying at 1 means the car with health added nothing.
    EXPECT_EQ(diagnostics->count(Severity::Error, "Can't find health component"), 1);
    collect();
    frames(2);
    car.CountDownFinished();
    car.inputTorque = 1;
    frames(3);
    EXPECT_GT(car.currentTorque, 0);
}

TEST_F(CarLifecycleTest, ThePlayersCarTakesItsUpgradesAndNameFromTheStore) {
    // The store is filled before the car exists, and its values show up in the car's fields after
    // the first frame.
    settingsStore().setInt("Acceleration", 3);
    settingsStore().setInt("Speed", 7);
    settingsStore().setInt("Handling", 2);
    settingsStore().setString("PlayerName", "Ace");
    SimpleVehicle& player = addCar("Player", Vec3(0, 0, 10), 0, {.player = true});
    player.EngineTorque = 600.9f;  // truncated before the bonus is added
    SimpleVehicle& bot = addCar("Bot", Vec3(3, 0, 10));
    bot.nickName = "BOT";
    collect();
    frames(1);
    // 600.9 becomes 600, plus the stored 3. The drag goes from 100 to 107 in the same way, while
    // the bot below keeps its plain 600 and 100.
    EXPECT_EQ(player.EngineTorque, 603);
    EXPECT_EQ(player.dragCoeff, 107);
    EXPECT_EQ(player.mobileStearingCoeff, 2);  // 0.5 truncates to 0
    EXPECT_EQ(player.nickName, "ACE");
    EXPECT_EQ(bot.EngineTorque, 600);
    EXPECT_EQ(bot.dragCoeff, 100);
    EXPECT_EQ(bot.nickName, "BOT");

    EXPECT_EQ(SimpleVehicle::getParamValue(1, -1), 7);
    // Nothing is stored for index 3, so the caller's default comes back; index 1 reads "Speed".
    EXPECT_EQ(SimpleVehicle::getParamValue(3, -1), -1);
    settingsStore().deleteKey("Speed");
    // With the key gone there is no bonus, and the value passed in is returned unchanged.
    EXPECT_EQ(SimpleVehicle::getAffectedParameterValue(1, 100), 100);
}

TEST_F(CarLifecycleTest, WithoutAStoredNameThePlayerIsPLAYER) {
    SimpleVehicle& player = addCar("Player", Vec3(0, 0, 10), 0, {.player = true});
    collect();
    frames(1);
    EXPECT_EQ(player.nickName, "PLAYER");
}

TEST_F(CarLifecycleTest, TheSkidWindowKeepsTheStrongestSlipForAQuarterSecond) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 10));
    collect();
    frames(1);
    car.SetSkidParam(-2.5f);  // a negative slip never replaces zero
    EXPECT_EQ(car.skidParam, 0);
    car.SetSkidParam(2.5f);
    EXPECT_EQ(car.skidParam, 2.5f);
    EXPECT_EQ(car.skidTime, 0.25f);
    // Weaker than the 2.5 being held, so it must not replace it while the window is open.
    car.SetSkidParam(1.0f);
    EXPECT_EQ(car.skidParam, 2.5f);
    car.isStarted = true;
    frames(14);  // 0.233 s
    EXPECT_EQ(car.skidParam, 2.5f);
    // Sixteen frames at 60 a second are 0.267 s, past the 0.25 s window. The checks fall at 14 and
    // 16 because frame 15 lands exactly on the limit, where rounding would decide the result.
    frames(2);
    EXPECT_EQ(car.skidParam, 0);
}

}  // namespace
}  // namespace ironlap::testing
