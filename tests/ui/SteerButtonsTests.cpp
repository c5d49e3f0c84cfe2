/*
 * Feeds keys, touches and tilt to a fake input, steps the world by whole frames and reads the
 * result off the player's car. Input takes effect only once a frame has run, so each change is
 * followed by frames(1) before its check, or by frames(2) where the physics step has to use it as
 * well. A second car stands in the same world to show that the steering reaches the player alone.
 * Drawing and touch positions are compared through one conversion from reference to screen pixels.
 */
#include "HudFixture.h"
#include "ui/ReferenceScreen.h"
#include "ui/SteerButtons.h"

namespace ironlap::testing {
namespace {

class SteerButtonsTest : public HudTest {
protected:
    SimpleVehicle& bot = car("Bot", false);
    SimpleVehicle& player = car("Player");
    SceneObject& hud = world.createObject("HUD");
    // Declared after `hud` because members are built in this order and the buttons need their
    // parent: hiding that parent is how a test hides them.
    SteerButtons& buttons = world.createObject("SteerButtons", &hud).addComponent<SteerButtons>();

    SteerButtonsTest() {
        frames(1);
        player.isStarted = true;  // released by the countdown
    }
    /// Where a point of the reference screen is on the 1920 x 1080 screen (px, y up).
    static Vec2 onScreen(Vec3 reference) {
        // The reference screen counts y downwards and the real one upwards. At 1920 x 1080 the
        // scale is 1.5, so (150, 610) becomes (225, 1080 - 915) = (225, 165).
        return ReferenceScreen::forScreen({1920, 1080}).toScreen(Vec2(reference));
    }
    void expectTurning(bool left, bool right, const std::string& why) {
        EXPECT_EQ(player.turningLeft, left) << why;
        EXPECT_EQ(player.turningRight, right) << why;
    }
};

TEST_F(SteerButtonsTest, ArrowKeysAndAdSteerThePlayersCarWhileHeld) {
    struct Case {
        const char* key;
        bool left;
    };
    for (const Case c : {Case{"left", true}, Case{"a", true}, Case{"right", false}, Case{"d", false}}) {
        input->press(c.key);
        frames(1);
        // One key is held at a time, so the opposite flag must be off and a single bool describes
        // both.
        expectTurning(c.left, !c.left, std::string("holding ") + c.key);
        input->release(c.key);
        frames(1);
        expectTurning(false, false, std::string("released ") + c.key);
    }
    EXPECT_FALSE(bot.turningLeft || bot.turningRight) << "only the player's car is steered";
}

TEST_F(SteerButtonsTest, HeldButtonSteersFullyAndTheTiltSteersWhenNothingIsHeld) {
    // The tilt stays at 0.2 for the whole test. If it were not overridden by the button, the first
    // check would read 0.3 instead of 1.5.
    input->setTilt(0.2f);
    input->press("right");
    frames(2);  // the button is seen after the frame's physics step, used in the next one
    EXPECT_FLOAT_EQ(player.inputSteer, 1.5f);
    input->release("right");
    frames(2);
    EXPECT_FLOAT_EQ(player.inputSteer, 1.5f * 0.2f);
    // Nothing is told while nothing changes: a button held elsewhere stays held.
    player.SteerButtons_Left();
    // The flag was set on the car directly, so the buttons themselves hold nothing. A release
    // repeated each frame would clear it within these two frames.
    frames(2);
    expectTurning(true, false, "no release told every frame");
}

TEST_F(SteerButtonsTest, TheLaterOfTwoHeldSidesWinsAndTheOtherTakesOverOnRelease) {
    input->press("left");
    frames(1);
    // An arrow key and a letter are mixed on purpose: the order of pressing counts between sides,
    // whichever key stands for them.
    input->press("d");
    frames(1);
    expectTurning(false, true, "right pressed while left held");
    input->release("d");
    frames(1);
    expectTurning(true, false, "left still held");
    input->release("left");
    frames(1);
    expectTurning(false, false, "both released");
}

TEST_F(SteerButtonsTest, TouchesOnTheOnScreenButtonsSteerAndCountAsTheUi) {
    const Vec2 left = onScreen(buttons.leftButtonCentre), right = onScreen(buttons.rightButtonCentre);
    EXPECT_EQ(left, Vec2(150 * 1.5f, 1080 - 610 * 1.5f));

    // Finger 3 stays down through all the moves up to touchEnd, so the changes of side below come
    // from sliding, without a new touch.
    input->touchBegin(3, left);
    frames(1);
    expectTurning(true, false, "finger on the left button");
    EXPECT_TRUE(buttons.leftHeld());
    EXPECT_TRUE(inputSystem->isPointerOverUi());
    input->touchMove(3, right);
    frames(1);
    expectTurning(false, true, "finger slid onto the right button");
    input->touchMove(3, {960, 540});
    frames(1);
    expectTurning(false, false, "finger slid off the buttons");
    EXPECT_FALSE(inputSystem->isPointerOverUi()) << "the middle of the screen is the race";
    // The finger goes back onto a button before it is lifted; otherwise nothing would be held and
    // the lift would have nothing to release.
    input->touchMove(3, right);
    frames(1);
    input->touchEnd(3);
    frames(1);
    expectTurning(false, false, "finger lifted");

    // The 140 is added after the conversion, so it is screen pixels: the tap lands at y = 165 +
    // 140 = 305.
    input->tapAt(left + Vec2(0, 140), 4);  // just above the button
    frames(1);
    expectTurning(false, false, "a touch beside the button");
    frames(1);
}

TEST_F(SteerButtonsTest, HiddenButtonsLetGoAndLetTouchesThrough) {
    input->touchBegin(1, onScreen(buttons.rightButtonCentre));
    frames(1);
    ASSERT_TRUE(player.turningRight);
    // No frame runs between this and the next check, so the release has to happen inside setActive
    // itself.
    hud.setActive(false);
    EXPECT_FALSE(player.turningRight) << "hiding the HUD releases the wheel";
    frames(1);
    EXPECT_FALSE(inputSystem->isPointerOverUi());
    hud.setActive(true);
    frames(1);
    EXPECT_TRUE(player.turningRight) << "the finger still there presses again";
    EXPECT_TRUE(inputSystem->isPointerOverUi());
}

TEST_F(SteerButtonsTest, ANewPlayersCarIsFoundWhenTheOldOneIsGone) {
    EXPECT_EQ(buttons.car(), &player);
    input->press("left");
    frames(1);
    // The key is neither released nor pressed again from here on, so the next car can learn of it
    // only from the state the buttons kept.
    world.destroy(player.object());
    SimpleVehicle& next = car("Player2");
    frames(2);
    EXPECT_EQ(buttons.car(), &next);
    EXPECT_TRUE(next.turningLeft) << "the new car is told the button already held";
}

TEST_F(SteerButtonsTest, ButtonsAreDrawnAtTheBottomCornersAndLightUpWhilePressed) {
    frames(1);
    const std::vector<Vec2> idle = quadsIn(buttons.color);
    // Four corners per quad: eight are the two buttons, the left one drawn first, which the split
    // below relies on.
    ASSERT_EQ(idle.size(), 8u);
    EXPECT_EQ(centreOf({idle.begin(), idle.begin() + 4}), onScreen(buttons.leftButtonCentre));
    EXPECT_EQ(centreOf({idle.begin() + 4, idle.end()}), onScreen(buttons.rightButtonCentre));
    EXPECT_EQ(quadsIn(buttons.arrowColor).size(), 16u) << "two bars per arrow";
    input->press("right");
    frames(1);
    // The pressed button changes colour instead of being drawn twice, which leaves one quad in the
    // idle colour.
    EXPECT_EQ(quadsIn(buttons.color).size(), 4u);
    EXPECT_EQ(centreOf(quadsIn(buttons.pressedColor)), onScreen(buttons.rightButtonCentre));
}

}  // namespace
}  // namespace ironlap::testing
