#include <cmath>

#include "UiFixture.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScaleTween.h"

namespace ironlap::testing {
namespace {

class TweenTest : public UiTest {
protected:
    SceneObject& labelObject = at("CountDown", {400, 300});
    Label& label = labelObject.addComponent<Label>();
    AlphaTween& fade = labelObject.addComponent<AlphaTween>();
    ScaleTween& scale = labelObject.addComponent<ScaleTween>();

    void SetUp() override {
        fade.from = 0;
        fade.to = 1;
        fade.duration = 0.5f;
        scale.from = Vec3(2);
        scale.to = Vec3(1);
        scale.duration = 0.5f;
        // Authored tweens that are enabled play once at start; these wait for a PlayForward.
        fade.setEnabled(false);
        scale.setEnabled(false);
    }
    void kick() {
        fade.ResetToBeginning();
        fade.PlayForward();
        scale.ResetToBeginning();
        scale.PlayForward();
    }
};

TEST_F(TweenTest, ResetAppliesTheBeginningAndPlayForwardRunsOnFrameTimeToTheEnd) {
    label.alpha = 0.7f;
    fade.ResetToBeginning();
    EXPECT_FLOAT_EQ(label.alpha, 0);
    EXPECT_FALSE(fade.isPlaying());
    kick();
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(2));
    frames(15);  // 0.25 s of 0.5 s
    EXPECT_NEAR(fade.value(), 0.5f, 1e-4);
    EXPECT_NEAR(label.alpha, 0.5f, 1e-4);
    EXPECT_NEAR(scale.value().x, 1.5f, 1e-4);
    EXPECT_TRUE(fade.isPlaying());
    frames(15);
    EXPECT_FLOAT_EQ(label.alpha, 1);
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(1));
    EXPECT_FALSE(fade.enabled()) << "a one-shot tween switches itself off at its end";
    frames(5);
    EXPECT_FLOAT_EQ(label.alpha, 1);
}

TEST_F(TweenTest, KickingAgainMidwayStartsOverFromTheBeginning) {
    kick();
    frames(20);
    kick();
    EXPECT_FLOAT_EQ(label.alpha, 0);
    frames(15);
    EXPECT_NEAR(label.alpha, 0.5f, 1e-4);
}

TEST_F(TweenTest, GameTimeScaleHoldsTweensUnlessTheyIgnoreIt) {
    kick();
    world.setTimeScale(0);
    frames(30);
    EXPECT_FLOAT_EQ(label.alpha, 0);
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(2));
    fade.ignoreTimeScale = true;
    frames(15);
    EXPECT_NEAR(label.alpha, 0.5f, 1e-4);
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(2));
}

TEST_F(TweenTest, ReversePlaysBackToFromAndResetInReverseStartsAtTo) {
    fade.PlayReverse();
    fade.ResetToBeginning();
    EXPECT_FLOAT_EQ(label.alpha, 1);
    frames(30);
    EXPECT_FLOAT_EQ(label.alpha, 0);
    EXPECT_FALSE(fade.enabled());
}

TEST_F(TweenTest, EasingShapesTheValueBetweenTheEnds) {
    struct Case {
        TweenEase ease;
        float atQuarter;
    };
    const Case cases[] = {
        {TweenEase::Linear, 0.25f},
        {TweenEase::EaseIn, 1 - std::cos(0.25f * kPi / 2)},
        {TweenEase::EaseOut, std::sin(0.25f * kPi / 2)},
        {TweenEase::EaseInOut, 0.5f - 0.5f * std::cos(0.25f * kPi)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Tween::easeValue(c.ease, 0.25f), c.atQuarter, 1e-5) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(Tween::easeValue(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(Tween::easeValue(c.ease, 1), 1);
    }
}

TEST_F(TweenTest, LoopAndPingPongKeepPlaying) {
    fade.style = TweenStyle::PingPong;
    kick();
    frames(45);  // 0.75 s: up to 1 at 0.5 s, back down to 0.5
    EXPECT_NEAR(label.alpha, 0.5f, 1e-3);
    EXPECT_FALSE(fade.playsForward());
    frames(15);
    EXPECT_NEAR(label.alpha, 0, 1e-3);
    scale.style = TweenStyle::Loop;
    scale.ResetToBeginning();
    scale.PlayForward();
    frames(39);  // 0.65 s: one run and 0.15 s of the next
    EXPECT_NEAR(scale.value().x, 2 - 0.3f, 1e-3);
    EXPECT_TRUE(scale.isPlaying());
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEnd) {
    fade.duration = 0;
    kick();
    frames(1);
    EXPECT_FLOAT_EQ(label.alpha, 1);
    EXPECT_FALSE(fade.enabled());
}

}  // namespace
}  // namespace ironlap::testing
