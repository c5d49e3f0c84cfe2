/*
 * Plays fade, scale and position tweens on one scene object by running world frames of 1/60 s,
 * then reads back the label's alpha and the object's transform. The fixture leaves its tweens
 * disabled, so nothing moves until a test rewinds and plays them. The easing curves are checked
 * without any object, by passing a progress to the easing function and comparing the result with
 * values worked out from each formula.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Label.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/ScaleTween.h"

namespace ironlap::testing {
namespace {

// Members are built in declaration order after the base class, so the world exists before the
// object and the object before its components. The references own nothing; the world keeps the
// components.
class TweenTest : public UiTest {
protected:
    SceneObject& labelObject = at("CountDown", {400, 300});
    Label& label = labelObject.addComponent<Label>();
    AlphaTween& fade = labelObject.addComponent<AlphaTween>();
    ScaleTween& scale = labelObject.addComponent<ScaleTween>();

    void SetUp() override {
        fade.from = 0;
        fade.to = 1;
        // Half a second is 30 frames, so 15 frames is the midpoint throughout these tests.
        fade.duration = 0.5f;
        scale.from = Vec3(2);
        scale.to = Vec3(1);
        scale.duration = 0.5f;
        // Authored tweens that are enabled play once at start; these wait for a PlayForward.
        fade.setEnabled(false);
        scale.setEnabled(false);
    }
    // Rewinds before playing, so a call in the middle of a run starts again from the beginning
    // instead of carrying on.
    void kick() {
        fade.ResetToBeginning();
        fade.PlayForward();
        scale.ResetToBeginning();
        scale.PlayForward();
    }
};

TEST_F(TweenTest, ResetAppliesTheBeginningAndPlayForwardRunsOnFrameTimeToTheEnd) {
    // 0.7 is neither end, so the 0 read next can only come from the reset, which writes at once
    // without waiting for a frame.
    label.alpha = 0.7f;
    fade.ResetToBeginning();
    EXPECT_FLOAT_EQ(label.alpha, 0);
    EXPECT_FALSE(fade.isPlaying());
    kick();
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(2));
    frames(15);  // 0.25 s of 0.5 s
    EXPECT_NEAR(fade.value(), 0.5f, 1e-4);
    EXPECT_NEAR(label.alpha, 0.5f, 1e-4);
    // Halfway from 2 to 1.
    EXPECT_NEAR(scale.value().x, 1.5f, 1e-4);
    EXPECT_TRUE(fade.isPlaying());
    frames(15);
    EXPECT_FLOAT_EQ(label.alpha, 1);
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(1));
    EXPECT_FALSE(fade.enabled()) << "a one-shot tween switches itself off at its end";
    // Further frames must neither restart the finished tween nor move its value.
    frames(5);
    EXPECT_FLOAT_EQ(label.alpha, 1);
}

TEST_F(TweenTest, KickingAgainMidwayStartsOverFromTheBeginning) {
    kick();
    // Two thirds of the way. Without the rewind, the 15 frames after the second kick would carry
    // the fade past its end to 1 instead of to 0.5.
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
    // Set while the tween is already playing. The 30 held frames added no progress, so 15 more
    // bring the fade to exactly half while the scale stays put.
    fade.ignoreTimeScale = true;
    frames(15);
    EXPECT_NEAR(label.alpha, 0.5f, 1e-4);
    EXPECT_EQ(labelObject.transform().localScale(), Vec3(2));
}

TEST_F(TweenTest, ReversePlaysBackToFromAndResetInReverseStartsAtTo) {
    // The direction is set first because it decides which end the reset applies: in reverse that
    // is `to`, here 1.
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
    // Worked out, the four values at a quarter are 0.25, about 0.076, about 0.383 and about 0.146.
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

TEST_F(TweenTest, NamedEasingFamiliesStartAtZeroEndAtOneAndHaveTheirShapes) {
    // Walks the enum by number, so it covers the values from 0 up to InOutBounce; an easing placed
    // after that one would not be checked here.
    for (int e = 0; e <= static_cast<int>(TweenEase::InOutBounce); ++e) {
        const auto ease = static_cast<TweenEase>(e);
        EXPECT_NEAR(Tween::easeValue(ease, 0), 0, 1e-6f) << e;
        EXPECT_NEAR(Tween::easeValue(ease, 1), 1, 1e-6f) << e;
        EXPECT_NEAR(Tween::easeValue(ease, -3), 0, 1e-6f) << "progress is clamped, " << e;
    }
    struct Case {
        TweenEase ease;
        float t, value;
    };
    // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
    // OutBounce first touches 1 at 1 / 2.75, where its opening parabola ends.
    const Case cases[] = {
        {TweenEase::InQuad, 0.5f, 0.25f},
        {TweenEase::OutQuad, 0.5f, 0.75f},
        {TweenEase::InOutQuad, 0.25f, 0.125f},
        {TweenEase::OutCubic, 0.5f, 0.875f},
        {TweenEase::InOutCubic, 0.75f, 0.9375f},
        {TweenEase::OutCirc, 0.5f, std::sqrt(0.75f)},
        {TweenEase::InSine, 0.25f, 1 - std::cos(0.25f * kPi / 2)},
        {TweenEase::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {TweenEase::OutBounce, 1 / 2.75f, 1},
        {TweenEase::InOutQuint, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tween::easeValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
    float highestBack = 0, lowestElastic = 1;
    // Samples the curve between its ends. Whether the summed t lands exactly on 1 does not matter,
    // since both ends are checked above.
    for (float t = 0; t <= 1; t += 0.01f) {
        highestBack = std::max(highestBack, Tween::easeValue(TweenEase::OutBack, t));
        lowestElastic = std::min(lowestElastic, Tween::easeValue(TweenEase::InElastic, t));
        EXPECT_GE(Tween::easeValue(TweenEase::OutBounce, t), 0) << t;
        EXPECT_LE(Tween::easeValue(TweenEase::OutBounce, t), 1.0001f) << t;
    }
    EXPECT_NEAR(highestBack, 1.1f, 0.01f) << "back overshoots by about a tenth";
    EXPECT_LT(lowestElastic, -0.01f) << "elastic swings past its start";
}

TEST_F(TweenTest, PositionTweenSlidesItsObject) {
    PositionTween& slide = labelObject.addComponent<PositionTween>();
    slide.setEnabled(false);
    slide.from = {-300, 300, 0};
    slide.to = {400, 300, 0};
    slide.duration = 0.5f;
    slide.ease = TweenEase::OutCubic;
    slide.ResetToBeginning();
    EXPECT_EQ(labelObject.transform().localPosition(), Vec3(-300, 300, 0));
    slide.PlayForward();
    frames(15);
    // OutCubic has covered 0.875 of the 700 units at half time, which puts x at 312.5.
    EXPECT_NEAR(labelObject.transform().localPosition().x, -300 + 700 * 0.875f, 1e-2f);
    frames(15);
    EXPECT_EQ(labelObject.transform().localPosition(), Vec3(400, 300, 0));
    EXPECT_FALSE(slide.enabled());
}

TEST_F(TweenTest, LoopAndPingPongKeepPlaying) {
    fade.style = TweenStyle::PingPong;
    kick();
    frames(45);  // 0.75 s: up to 1 at 0.5 s, back down to 0.5
    EXPECT_NEAR(label.alpha, 0.5f, 1e-3);
    EXPECT_FALSE(fade.playsForward());
    frames(15);
    EXPECT_NEAR(label.alpha, 0, 1e-3);
    // The scale was kicked as a one-shot and ended during the 60 frames above, so it has to be
    // rewound and played again under its new style.
    scale.style = TweenStyle::Loop;
    scale.ResetToBeginning();
    scale.PlayForward();
    frames(39);  // 0.65 s: one run and 0.15 s of the next
    // 0.15 s into a 0.5 s run is 0.3 of the way from 2 to 1.
    EXPECT_NEAR(scale.value().x, 2 - 0.3f, 1e-3);
    EXPECT_TRUE(scale.isPlaying());
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEnd) {
    fade.duration = 0;
    kick();
    // A single frame is enough to reach `to`, and the tween then switches itself off as it does
    // after a timed run.
    frames(1);
    EXPECT_FLOAT_EQ(label.alpha, 1);
    EXPECT_FALSE(fade.enabled());
}

}  // namespace
}  // namespace ironlap::testing
