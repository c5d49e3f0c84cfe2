/*
 * Drives a GunButton with scripted touches and checks that it sets NP on the player's gun, leaves
 * a bot's gun alone, and releases when the finger slides off or the HUD is hidden.
 */
#include "HudFixture.h"
#include "combat/GunAutoAiming.h"
#include "ui/GameUiComponents.h"
#include "ui/GunButton.h"
#include "ui/ReferenceScreen.h"

namespace ironlap::testing {
namespace {

class GunButtonTest : public HudTest {
protected:
    // Members initialise in declaration order, so each car must stay above the turret parented to
    // it.
    SimpleVehicle& player = car("Player");
    GunAutoAiming& aimer = world.createObject("Turret", &player.object()).addComponent<GunAutoAiming>();
    SimpleVehicle& bot = car("Bot", false);
    GunAutoAiming& botAimer = world.createObject("Turret", &bot.object()).addComponent<GunAutoAiming>();
    SceneObject& hud = world.createObject("HUD");
    SceneObject& buttonObject = world.createObject("GunButton", &hud);
    GunButton* button = nullptr;

    GunButtonTest() {
        aimer.autoFire = false;
        botAimer.autoFire = false;
        buttonObject.transform().setPosition(Vec3(880, 610, 0));
        button = &buttonObject.addComponent<GunButton>();
        frames(1);
    }
    // The size must match HudTest's default screen. Touches are in screen pixels with y up: {880,
    // 610} becomes {1320, 165}, scaled by 1.5 from 1280x720.
    static Vec2 onScreen(Vec2 reference) {
        return ReferenceScreen::forScreen({1920, 1080}).toScreen(reference);
    }
};

TEST_F(GunButtonTest, AFingerOnTheButtonHoldsThePlayersTriggerAndCountsAsTheUi) {
    input->touchBegin(1, onScreen({880, 610}));
    frames(1);
    EXPECT_TRUE(button->held());
    EXPECT_TRUE(aimer.NP);
    EXPECT_FALSE(botAimer.NP) << "only the player's gun";
    // Takes reference coordinates, unlike the touch calls.
    EXPECT_TRUE(isPointerOverGameUi(world, {880, 610}));
    input->touchMove(1, onScreen({640, 300}));  // slid off onto the race
    frames(1);
    EXPECT_FALSE(aimer.NP);
    input->touchMove(1, onScreen({880, 610}));
    frames(1);
    EXPECT_TRUE(aimer.NP);
    hud.setActive(false);  // a hidden HUD lets go
    // No frame runs after hiding, so the release must happen inside setActive, with the finger
    // still down.
    EXPECT_FALSE(aimer.NP);
    EXPECT_FALSE(isPointerOverGameUi(world, {880, 610}));
}

}  // namespace
}  // namespace ironlap::testing
