// The screen controller, the loading fade and the advertising facade on a small world of their
// own: which window each operation shows, what the adverts are asked, and the diagnostics of
// missing pieces.
#include <gtest/gtest.h>

#include "core/CustomEventHandler.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Diagnostics.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Sprite.h"
#include "shell/AdsManager.h"
#include "support/RaceTest.h"
#include "ui/GameScreensController.h"
#include "ui/LoadingScreen.h"

namespace ironlap::testing {
namespace {

class ScreensTest : public RaceTest {
protected:
    // The service is registered under its general type, and addSystem returns that type. The cast
    // is valid because the object made here is a HeadlessAds. Members are built in the order of
    // declaration, so the service is in the world before the facade and the controller.
    HeadlessAds& ads =
        static_cast<HeadlessAds&>(world.addSystem<AdsService>(std::make_unique<HeadlessAds>()));
    AdsManager& facade = world.createObject("Ads").addComponent<AdsManager>();
    GameScreensController& screens = world.createObject("Screens").addComponent<GameScreensController>();
    // window() may be called while the members are still being built because it uses only the
    // world, which belongs to the base class and is ready by then. Only the HUD starts shown.
    SceneObject& pause = window("Pause");
    SceneObject& hud = window("HUD", true);
    SceneObject& result = window("Result");
    SceneObject& crashed = window("Crashed");
    SceneObject& options = window("Options");
    SceneObject& tutorial = window("Tutorial");

    ScreensTest() {
        screens.pauseScreenGO = &pause;
        screens.gameUIGO = &hud;
        screens.resultsGO = &result;
        screens.Crashed = &crashed;
        screens.settingGO = &options;
        screens.tutorGO = &tutorial;
        // Runs after the wiring, so the controller has all its windows in its first frame.
        frames(1);
    }
    // These events are shared by the whole program, so a listener left by one test, such as a
    // local struct on its stack, would still be called in the next.
    ~ScreensTest() override { CustomEventHandler::clearAll(); }
    SceneObject& window(const char* name, bool active = false) {
        SceneObject& o = world.createObject(name);
        o.setActive(active);
        return o;
    }
};

TEST_F(ScreensTest, EachOperationSwitchesItsWindows) {
    screens.ShowPauseWindow();
    EXPECT_TRUE(pause.activeSelf());
    screens.HidePauseWindow();
    EXPECT_FALSE(pause.activeSelf());
    screens.ShowCrashScreen();
    EXPECT_TRUE(crashed.activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    screens.ShowRaceUI();
    EXPECT_TRUE(hud.activeSelf());
    screens.ShowResultScreen();
    EXPECT_TRUE(result.activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    screens.HideResultScreen();
    EXPECT_FALSE(result.activeSelf());
    // No call names the crash window after it was shown; one of the operations since then has
    // closed it.
    EXPECT_FALSE(crashed.activeSelf());

    // Edge cases: options shown twice stay shown; the tutorial belongs to the main menu only;
    // the play button with nobody listening does nothing.
    screens.ShowOptionsScreen();
    screens.ShowOptionsScreen();
    EXPECT_TRUE(options.activeSelf());
    screens.HideOptionsScreen();
    EXPECT_FALSE(options.activeSelf());
    screens.ShowTutorial();
    // Two seconds, so that an opening after a delay would be noticed too.
    frames(120);
    EXPECT_FALSE(tutorial.activeSelf());
    // Shown by hand, so that the next call has an open window to leave alone.
    tutorial.setActive(true);
    screens.HideTutorial();
    EXPECT_TRUE(tutorial.activeSelf());
    screens.MMPlayButtonPressed();
    int pressed = 0;
    struct Listener {
        int* count;
        void heard() { ++*count; }
    } listener{&pressed};
    screens.playButtonPressed.subscribe(&listener, &Listener::heard);
    // The press made before the subscription is not delivered later, so the count is 1 and not 2.
    screens.MMPlayButtonPressed();
    EXPECT_EQ(pressed, 1);
}

TEST_F(ScreensTest, ThePauseWindowAsksForAnInterstitialThenTheBannerAndTheResultForAnInterstitial) {
    screens.ShowPauseWindow();
    screens.HidePauseWindow();
    // The list holds everything since the fixture was built, so it begins with the "initialize"
    // from the facade's start.
    EXPECT_EQ(ads.calls(),
              (std::vector<std::string>{"initialize", "interstitial", "banner bottom", "hide banner"}));
    ads.interstitialReady = false;  // none ready: only the banner
    screens.ShowPauseWindow();
    EXPECT_EQ(ads.calls().back(), "banner bottom");
    // Four calls came before, so a total of five shows that the banner was the only new one and no
    // interstitial was asked for.
    EXPECT_EQ(ads.calls().size(), 5u);
    ads.interstitialReady = true;
    screens.ShowResultScreen();
    EXPECT_EQ(ads.calls().back(), "interstitial");
}

TEST_F(ScreensTest, ARewardedVideoPaysTwentyCoinsOnlyWhenWatchedToTheEnd) {
    std::vector<int> rewards;
    // The event outlives this test and the lambda refers to the local list, so the subscription is
    // removed below before the list goes away.
    AdsManager::VideoCompleted.subscribe(this, [&](int coins) { rewards.push_back(coins); });
    facade.ShowRewardedAd();
    frames(1);  // the service answers in its next turn
    ads.rewardedCompletes = false;
    facade.ShowRewardedAd();
    frames(1);
    ads.rewardedReady = false;  // none ready: the service is asked to load one, no reward
    facade.ShowRewardedAd();
    frames(1);
    AdsManager::VideoCompleted.unsubscribe(this);
    // Three requests give a single reward: the second video is broken off and the third is not
    // ready.
    EXPECT_EQ(rewards, std::vector<int>{AdsManager::kVideoReward});
    EXPECT_EQ(AdsManager::kVideoReward, 20);
    // The second "initialize" is the third request, which asks the service to load a video in
    // place of showing one.
    EXPECT_EQ(ads.calls(),
              (std::vector<std::string>{"initialize", "rewarded video", "rewarded video", "initialize"}));
    AdsManager::VideoCompleted.raise(20);  // nobody listening: nothing happens
}

TEST_F(ScreensTest, ALaterFacadeGivesWayToTheFirst) {
    EXPECT_EQ(AdsManager::Instance(), &facade);
    SceneObject& second = world.createObject("Ads2");
    second.addComponent<AdsManager>();
    // The second facade is gone after this frame, as the count of one component below confirms.
    frames(1);
    EXPECT_EQ(AdsManager::Instance(), &facade);
    EXPECT_EQ(world.findComponents<AdsManager>().size(), 1u);
}

TEST_F(ScreensTest, TheLoadingFadeCoversAndUncoversAndSaysWhatIsMissing) {
    SceneObject& loading = world.createObject("Loading");
    LoadingScreen& screen = loading.addComponent<LoadingScreen>();
    SceneObject& cover = world.createObject("Cover", &loading);
    Sprite& sprite = cover.addComponent<Sprite>();
    AlphaTween& tween = cover.addComponent<AlphaTween>();
    tween.from = 0;
    tween.to = 1;
    // Half a second is 30 frames, so the 40 frames run after each fade let it end before the alpha
    // is read.
    tween.duration = 0.5f;
    SceneObject& hide = world.createObject("ObjectsToHide");
    {
        // A complete loading screen must start without a word; the same start is made further down
        // with the pieces missing.
        DiagnosticCapture capture;
        frames(1);
        EXPECT_TRUE(capture.entries().empty());
    }
    // The screen was given no reference to this object, so it has found and hidden it by its name.
    // The tween stays off until a fade is asked for.
    EXPECT_FALSE(hide.activeSelf());
    EXPECT_FALSE(tween.enabled());
    LoadingScreen::FadeIn();
    frames(40);
    EXPECT_FLOAT_EQ(sprite.effectiveAlpha(), 1);
    int finished = 0;
    struct Listener {
        int* count;
        void heard() { ++*count; }
    } listener{&finished};
    CustomEventHandler::ScenesTransactionFinished.subscribe(&listener, &Listener::heard);
    // Raising this event is enough to uncover the screen, and the finished event must then come
    // exactly once.
    CustomEventHandler::LevelLoaded.raise();  // the race scene's first frame
    frames(40);
    EXPECT_FLOAT_EQ(sprite.effectiveAlpha(), 0);
    EXPECT_EQ(finished, 1);
    (void)screen;

    // A loading screen without a tween and without "ObjectsToHide".
    world.destroyNow(loading);
    world.destroyNow(hide);
    DiagnosticCapture capture;
    world.createObject("Bare").addComponent<LoadingScreen>();
    frames(1);
    LoadingScreen::FadeIn();
    LoadingScreen::HideWindow();
    std::vector<std::string> said;
    for (const Diagnostic& d : capture.entries()) said.push_back(d.text);
    // The whole list is compared, so the order counts, as does the missing tween being reported
    // twice and the missing object once.
    EXPECT_EQ(said, (std::vector<std::string>{"Can't find TweenAlpha",
                                              "################ Can't find HideGO #################",
                                              "Can't find TweenAlpha"}));
}

}  // namespace
}  // namespace ironlap::testing
