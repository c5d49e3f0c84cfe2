// The value-tweening service: moves, scales and shakes asked for by code.

#include <cmath>

#include "UiFixture.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TweenService.h"

namespace ironlap::testing {
namespace {

// Installs the tween service in the fixture's world and gives it a card at x 0, so a move to -230
// reads directly as progress. The service is driven by the world's frames, not called each step.
class ValueTweenTest : public UiTest {
protected:
    TweenService& tweens = TweenService::install(world);
    SceneObject& card = at("Level2", {0, 100});
    int completions = 0;

    // A move of 0.4 s, or 24 frames, limited to x, that counts its completions. Twelve frames are
    // therefore half of it.
    TweenOptions slide(TweenEase ease = TweenEase::Linear) {
        TweenOptions o;
        o.time = 0.4f;
        o.ease = ease;
        o.axes = kTweenX;
        o.onComplete = [this] { ++completions; };
        return o;
    }
    Vec3 position() const { return card.transform().localPosition(); }
};

TEST_F(ValueTweenTest, MoveFollowsItsEasingOnOneAxisAndEndsExactlyOnce) {
    // The y of 999 is a decoy: the options name only the x axis, so y has to stay at 100. At half
    // time OutCirc gives the root of 0.75, about 0.866, so x is near -199.
    tweens.moveTo(card, {-230, 999, 0}, slide(TweenEase::OutCirc));
    frames(12);  // 0.2 s of 0.4 s
    EXPECT_NEAR(position().x, -230 * std::sqrt(0.75f), 0.05f);
    EXPECT_FLOAT_EQ(position().y, 100) << "only x was asked for";
    EXPECT_TRUE(tweens.isTweening(card));
    frames(12);
    EXPECT_FLOAT_EQ(position().x, -230);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.isTweening(card));
    frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(ValueTweenTest, GameTimeScaleHoldsAndDelayWaitsUnlessTimeScaleIsIgnored) {
    TweenOptions held = slide();
    held.delay = 0.1f;
    tweens.moveTo(card, {-230, 0, 0}, held);
    frames(6);  // the delay
    EXPECT_FLOAT_EQ(position().x, 0);
    world.setTimeScale(0);
    frames(30);
    EXPECT_FLOAT_EQ(position().x, 0) << "a paused game holds the tween";
    SceneObject& other = at("Other", {0, 0});
    TweenOptions free = slide();
    free.ignoreTimeScale = true;
    tweens.scaleTo(other, {3, 1, 1}, free);
    frames(12);
    // Halfway from 1 to 3, reached although the game's time stands still.
    EXPECT_NEAR(other.transform().localScale().x, 2, 1e-4f);
    world.setTimeScale(1);
    frames(12);
    // Only these 12 frames count towards the move: the first 6 went into the delay and the paused
    // ones added nothing, so it is at half of -230.
    EXPECT_NEAR(position().x, -115, 0.05f);
}

TEST_F(ValueTweenTest, ANewMoveReplacesTheRunningOneAndInactiveOrDestroyedObjectsAreHandled) {
    tweens.moveTo(card, {-230, 0, 0}, slide());
    frames(12);
    tweens.moveTo(card, {0, 0, 0}, slide());  // back from halfway
    frames(12);
    // The second move starts from where the first had got to, -115, and is halfway back to 0.
    EXPECT_NEAR(position().x, -57.5f, 0.05f);
    EXPECT_EQ(tweens.runningCount(), 1u);
    card.setActive(false);
    frames(30);
    EXPECT_NEAR(position().x, -57.5f, 0.05f) << "waits while its object is inactive";
    card.setActive(true);
    frames(12);
    EXPECT_FLOAT_EQ(position().x, 0);
    EXPECT_EQ(completions, 1) << "the replaced move never completes";

    tweens.moveTo(card, {-230, 0, 0}, slide());
    frames(2);
    world.destroy(card);
    frames(30);
    EXPECT_EQ(tweens.runningCount(), 0u);
    EXPECT_EQ(completions, 1) << "a destroyed object's tween ends silently";
}

TEST_F(ValueTweenTest, ShakeStaysWithinItsAmountReturnsToRestAndLeavesTheWorldsRandomnessAlone) {
    SceneObject& lock = at("Lock1", {50, 60});
    lock.transform().setLocalEulerAngles({0, 0, 20});
    // A second world that draws no random numbers. Both are expected to start with the same
    // sequence, so the equal draws at the end show that shaking took none from the game's world.
    World untouched;
    TweenOptions o;
    o.time = 0.5f;
    tweens.shakeRotation(lock, {0, 0, 10}, o);
    tweens.shakePosition(card, {4, 0, 0}, o);
    float widest = 0;
    // One frame short of the 30 the shake lasts, so every reading falls within it. The hundredth
    // added to each limit is for rounding.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        const float z = lock.transform().localEulerAngles().z;
        EXPECT_NEAR(z, 20, 10.01f);
        widest = std::max(widest, std::abs(z - 20));
        EXPECT_NEAR(position().x, 0, 4.01f);
        EXPECT_FLOAT_EQ(position().y, 100);
    }
    EXPECT_GT(widest, 1.0f) << "it did shake";
    // Carries both shakes past their end, after which the rest pose must be back.
    frames(2);
    EXPECT_NEAR(lock.transform().localEulerAngles().z, 20, 1e-3f);
    EXPECT_FLOAT_EQ(position().x, 0);
    EXPECT_EQ(world.random().next(), untouched.random().next());
}

TEST_F(ValueTweenTest, StopLeavesAMoveWhereItIsAndPutsAShakeAtRest) {
    tweens.moveTo(card, {-230, 0, 0}, slide());
    SceneObject& lock = at("Lock2", {0, 0});
    tweens.shakePosition(lock, {10, 10, 0}, slide());
    frames(12);
    tweens.stop(card);
    tweens.stop(lock);
    frames(12);
    // The move was stopped at half time and keeps that place, whereas the shake goes back to its
    // starting position. Neither counts as a completion.
    EXPECT_NEAR(position().x, -115, 0.05f);
    EXPECT_EQ(lock.transform().localPosition(), Vec3(0));
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace ironlap::testing
