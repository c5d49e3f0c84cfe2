// The input state as the game reads it, frame by frame.

#include <gtest/gtest.h>

#include "platform/input/InputState.h"

namespace ironlap {
namespace {

// Drives an InputState by hand and reads back what game code would see. beginFrame() opens each
// frame: it clears the edges that keyDown() and keyUp() report and moves touches on to their next
// phase, so events fed after it belong to the new frame. Held keys, live touches and the tilt
// carry over from one frame to the next. Every test builds its own InputState, so no test depends
// on another.
TEST(InputState, KeysAreHeldAndPressedAndReleasedOncePerFrame) {
    InputState s;
    s.beginFrame();
    s.pressKey("left");
    EXPECT_TRUE(s.key("left"));
    EXPECT_TRUE(s.keyDown("left"));
    EXPECT_FALSE(s.keyUp("left"));
    s.beginFrame();
    s.pressKey("left");  // a key repeat: still held, not pressed again
    EXPECT_TRUE(s.key("left"));
    EXPECT_FALSE(s.keyDown("left"));
    s.beginFrame();
    s.releaseKey("left");
    EXPECT_FALSE(s.key("left"));
    EXPECT_TRUE(s.keyUp("left"));
    s.beginFrame();
    EXPECT_FALSE(s.keyUp("left"));
    EXPECT_FALSE(s.key("a"));
}

TEST(InputState, AQuickTapWithinOneFrameIsStillSeenGoingDown) {
    InputState s;
    s.beginFrame();
    s.pressKey("l");
    s.releaseKey("l");
    EXPECT_TRUE(s.keyDown("l"));
    EXPECT_TRUE(s.keyUp("l"));
    EXPECT_FALSE(s.key("l"));
    s.releaseKey("y");  // releasing a key never pressed is nothing
    EXPECT_FALSE(s.keyUp("y"));
}

TEST(InputState, LosingTheFocusReleasesEveryKey) {
    InputState s;
    // Both keys go down before the frame opens, so they enter it already held and the release is
    // the only edge in it.
    s.pressKey("left");
    s.pressKey("d");
    s.beginFrame();
    s.releaseAllKeys();
    EXPECT_FALSE(s.key("left"));
    EXPECT_TRUE(s.keyUp("d"));
}

TEST(InputState, TouchesGoThroughTheirPhases) {
    InputState s;
    s.beginFrame();
    s.touchBegan(1, {100, 200});
    ASSERT_EQ(s.touchCount(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Began);
    s.beginFrame();
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Stationary);
    // delta is the new position less the old one: 110 - 100 = 10 and 190 - 200 = -10.
    s.touchMoved(1, {110, 190});
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches()[0].delta, Vec2(10, -10));
    s.touchBegan(2, {500, 500});
    s.beginFrame();
    s.touchEnded(1, {120, 190});
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.touches()[0].position, Vec2(120, 190));
    EXPECT_EQ(s.touches()[1].phase, TouchPhase::Stationary);
    // Dropping the ended touch moves touch 2 from index 1 to index 0, so an index is no lasting
    // name for a finger; the id is.
    s.beginFrame();
    ASSERT_EQ(s.touchCount(), 1u) << "an ended touch shows for one frame";
    EXPECT_EQ(s.touches()[0].id, 2);
    // The third argument turns Ended into Cancelled. The touch stays listed until the next
    // beginFrame(), which is why the count below is still 1.
    s.touchEnded(2, {500, 500}, true);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Cancelled);
    s.touchMoved(9, {0, 0});  // unknown touches are ignored
    s.touchEnded(9, {0, 0});
    EXPECT_EQ(s.touchCount(), 1u);
}

TEST(InputState, ATouchBegunAndEndedInOneFrameShowsBothInTurn) {
    InputState s;
    s.beginFrame();
    s.touchBegan(0, {50, 60});
    s.touchEnded(0, {52, 60});
    ASSERT_EQ(s.touchCount(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Began) << "the tap is not lost";
    s.beginFrame();
    ASSERT_EQ(s.touchCount(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Ended);
    s.beginFrame();
    EXPECT_EQ(s.touchCount(), 0u);
}

TEST(InputState, PointerOverUiAsksTheUiKitsTest) {
    InputState s;
    EXPECT_FALSE(s.isPointerOverUi()) << "no UI, nothing is over it";
    s.setUiHitTest([](Vec2 p) { return p.x < 100 && p.y < 100; });  // a button at the bottom left
    // No pointer position has been given yet, so the answer stays false even though a pointer at
    // (0, 0) would pass the hit test.
    EXPECT_FALSE(s.isPointerOverUi());
    s.setPointer({50, 50});
    EXPECT_TRUE(s.isPointerOverUi());
    s.setPointer({500, 500});
    EXPECT_FALSE(s.isPointerOverUi());
    // The pointer is still at (500, 500), outside the button, so only the touch can make the
    // answer true.
    s.touchBegan(3, {20, 30});
    EXPECT_TRUE(s.isPointerOverUi()) << "a finger on the button";
}

TEST(InputState, ALevelDeviceReadsDownwardGravity) {
    InputState s;
    EXPECT_EQ(s.acceleration(), Vec3(0, 0, -1));
    s.setAcceleration({0.3f, 0, -0.95f});
    s.beginFrame();
    EXPECT_FLOAT_EQ(s.acceleration().x, 0.3f) << "tilt holds until the backend says otherwise";
}

}  // namespace
}  // namespace ironlap
