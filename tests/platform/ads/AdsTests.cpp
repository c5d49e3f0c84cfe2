// The advertising service: its callbacks' timing, the headless stand-in and the local windows.

#include <gtest/gtest.h>

#include <optional>

#include "platform/ads/AdsService.h"
#include "platform/ads/LocalAds.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiSystem.h"

namespace ironlap {
namespace {

// Turns frame counts into exact times, so the tests need no clock: 180 frames are 3 s and 300 are
// 5 s. A test shows an ad, runs frames, then looks at the answer its callback left behind.
constexpr float kFrame = 1.0f / 60.0f;

// What a callback was told, and in which frame it came.
struct Answer {
    // Set to true for an interstitial, whose callback carries no such flag.
    bool completed = false;
    std::string advertiser;
    uint64_t frame = 0;
};

class AdsTest : public ::testing::Test {
protected:
    World world;
    // Empty until a callback comes, which keeps "not called" apart from "called with false". Tests
    // reset it before the next show, or the old answer would satisfy the check.
    std::optional<Answer> answer;

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kFrame);
    }
    // The callback writes into the fixture through this, and a later answer overwrites an earlier
    // one, so answers are not counted.
    AdsService::InterstitialClosed onClosed() {
        return [this](const std::string& who) { answer = Answer{true, who, world.time().frameCount}; };
    }
    AdsService::RewardedFinished onFinished() {
        return [this](bool done, const std::string& who) {
            answer = Answer{done, who, world.time().frameCount};
        };
    }
};

TEST_F(AdsTest, HeadlessAnswersInTheNextFrameNeverInsideTheCallAndRefusesWhatIsNotReady) {
    HeadlessAds& ads =
        static_cast<HeadlessAds&>(world.addSystem<AdsService>(std::make_unique<HeadlessAds>()));
    EXPECT_EQ(&AdsService::of(world), &ads);
    ads.initialize();
    ads.showBanner(BannerPosition::Bottom);
    // Makes the show happen after frame 1, so that an answer in the next frame carries the number
    // 2.
    frames(1);
    ASSERT_TRUE(ads.showInterstitial(onClosed()));
    EXPECT_FALSE(answer) << "no answer from inside the call";
    frames(1);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->advertiser, "headless");
    EXPECT_EQ(answer->frame, 2u) << "at the start of the next frame";

    ads.rewardedCompletes = false;
    answer.reset();
    ASSERT_TRUE(ads.showRewardedVideo(onFinished()));
    frames(1);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->completed) << "closed early";
    ads.interstitialReady = ads.rewardedReady = false;
    answer.reset();
    EXPECT_FALSE(ads.showInterstitial(onClosed()));
    EXPECT_FALSE(ads.showRewardedVideo(onFinished()));
    ads.hideBanner();
    // An accepted show answered after a single frame, so three leave room for a late callback.
    frames(3);
    EXPECT_FALSE(answer) << "a refused show calls nothing back";
    // Each kind of ad was asked for twice but is logged once: refused shows leave no entry.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"initialize", "banner bottom", "interstitial",
                                                     "rewarded video", "hide banner"}));
    EXPECT_FALSE(ads.bannerShown());
}

TEST_F(AdsTest, AWorldWithoutAServiceHasNothingReady) {
    // Even with no service added, a usable reference comes back, so callers can use it without a
    // check of their own.
    AdsService& none = AdsService::of(world);
    none.initialize();
    none.showBanner(BannerPosition::Top);
    EXPECT_FALSE(none.isInterstitialReady());
    EXPECT_FALSE(none.showRewardedVideo(onFinished()));
    frames(2);
    EXPECT_FALSE(answer);
}

// The local stand-in on a 20:9 screen, worked through the UI system as a player would.
class LocalAdsTest : public AdsTest {
protected:
    // These three point at objects the world owns and are valid only as long as it is.
    ScriptedInputBackend* script = nullptr;
    UiSystem* ui = nullptr;
    LocalAds* ads = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<ScriptedInputBackend>();
        // Taken before the move, which leaves backend empty.
        script = backend.get();
        world.addSystem(std::make_unique<InputSystem>(std::move(backend)));
        ui = &UiSystem::install(world);
        // The scale is 4/3 on both axes, 540 becoming 720; the positions and rects in the tests
        // below are in these UI px.
        ui->setScreenSize({1200, 540});  // 1600 x 720 UI px
        ads = &static_cast<LocalAds&>(world.addSystem<AdsService>(std::make_unique<LocalAds>(world)));
    }
    /// The draw items showing a text, and the rects of a colour.
    const UiDrawItem* text(const std::string& fragment) {
        // Kept in a member because the returned pointer points into it. The next call rebuilds the
        // list, so use a result before asking for another text.
        list = buildUiDrawList(world);
        for (const UiDrawItem& item : list.items)
            if (item.kind == UiDrawKind::Text && item.text.find(fragment) != std::string::npos) return &item;
        return nullptr;
    }
    // The tap needs two frames, one for the press and one for the release.
    void tapUiPoint(Vec2 uiPoint) {
        script->tapAt(ui->screen().toScreen(uiPoint));
        frames(2);
    }
    UiDrawList list;
};

TEST_F(LocalAdsTest, BannerIsALabelledStripAlongTheChosenEdgeAcrossTheWholeWidth) {
    EXPECT_EQ(text("placeholder banner"), nullptr);
    ads->showBanner(BannerPosition::Bottom);
    const UiDrawItem* label = text("placeholder banner");
    ASSERT_NE(label, nullptr);
    // The middle of the 60 px strip: 660 + 30 = 690.
    EXPECT_NEAR(label->rect.y + label->rect.height * 0.5f, 690, 0.01f);
    EXPECT_NEAR(label->rect.x + label->rect.width * 0.5f, 800, 0.01f) << "centred on the long screen";
    bool strip = false;
    // Searches the list that the text() call above built.
    for (const UiDrawItem& item : list.items)
        strip = strip || (item.kind == UiDrawKind::Rect && item.rect == ScreenRect{0, 660, 1600, 60});
    EXPECT_TRUE(strip) << "the strip spans the bottom edge";
    EXPECT_TRUE(isPointerOverUi(world, {20, 700})) << "a touch on the banner is not a touch on the race";
    ads->showBanner(BannerPosition::Top);
    EXPECT_NEAR(text("placeholder banner")->rect.y, 0, 0.01f);
    // One hide is enough after two shows: the bottom banner left no label behind either.
    ads->hideBanner();
    EXPECT_EQ(text("placeholder banner"), nullptr);
    EXPECT_FALSE(ads->bannerShown());
}

TEST_F(LocalAdsTest, InterstitialClosesOnlyAfterItsDelayInRealTimeAndAnswersInTheNextFrame) {
    world.setTimeScale(0);  // the pause window asks for it
    ASSERT_TRUE(ads->isInterstitialReady());
    ASSERT_TRUE(ads->showInterstitial(onClosed()));
    EXPECT_FALSE(ads->isInterstitialReady());
    EXPECT_FALSE(ads->showInterstitial(onClosed())) << "one ad at a time";
    EXPECT_FALSE(ads->showRewardedVideo(onFinished()));
    ASSERT_NE(text("CLOSE IN 3"), nullptr);
    // Only queued here; the frames inside the next call play it, so both ways of closing are tried
    // within the delay.
    script->tap("escape");
    tapUiPoint({800, 480});
    EXPECT_TRUE(ads->interstitialShown()) << "the close button waits for its delay";
    frames(180);  // 3 s of real time, the game still paused
    ASSERT_NE(text("CLOSE"), nullptr);
    // Needed beside the check above, since "CLOSE" would also be found in "CLOSE IN 1".
    EXPECT_EQ(text("CLOSE IN"), nullptr);
    EXPECT_FALSE(answer);
    script->tapAt(ui->screen().toScreen({800, 480}));
    frames(2);  // down, then up on the button: closed, and the service answers in its turn
    EXPECT_FALSE(ads->interstitialShown());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->advertiser, "local");
    // The answer came in the latest frame run, the one with the release, even with the time scale
    // at 0.
    EXPECT_EQ(answer->frame, world.time().frameCount);
    EXPECT_TRUE(ads->isInterstitialReady());
}

TEST_F(LocalAdsTest, RewardedVideoCountsDownAndRewardsOnlyAWatchedVideo) {
    ASSERT_TRUE(ads->showRewardedVideo(onFinished()));
    ASSERT_NE(text("REWARDED VIDEO"), nullptr);
    EXPECT_EQ(ads->secondsLeft(), 5);
    // 125 frames are 2.08 s, which leaves 2.92 s; the countdown shows that rounded up, as 3.
    frames(125);
    EXPECT_EQ(ads->secondsLeft(), 3);
    EXPECT_NE(text("3"), nullptr);
    // Brings the total to 300 frames, the full 5 s.
    frames(175);
    EXPECT_FALSE(ads->rewardedVideoShown()) << "the window goes at the end of the countdown";
    // The window is already gone; the answer is looked for one frame later.
    frames(1);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->completed);

    answer.reset();
    ASSERT_TRUE(ads->showRewardedVideo(onFinished()));
    // Half a second in, far from the end of the countdown. Unlike the interstitial's close button,
    // skipping works this early.
    frames(30);
    script->tap("escape");  // the skip button is the window's back button
    frames(3);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->completed) << "skipped: no reward";
    EXPECT_FALSE(ads->rewardedVideoShown());
}

}  // namespace
}  // namespace ironlap
