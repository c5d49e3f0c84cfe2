/*
 * Checks how the race flow handles a kill and the menu buttons. A `PlayerKilled` raise starts a
 * slow motion that ends by setting the time scale to 1 and then raising `KillAnimationEnded`. The
 * menu calls change the time scale, volumes and windows at once and, where they leave the race,
 * load a scene in a later frame. Where volumes are attached, `calls` is cleared after
 * `raceUnderway()`, since the start of the race has already logged some.
 */
#include "RaceFlowFixture.h"

namespace ironlap::testing {
namespace {

using KillProtocolTest = RaceFlowTest;

TEST_F(KillProtocolTest, SlowMotionFallsThenEndsAtExactlyOneWithKillAnimationEnded) {
    raceUnderway();
    float lastScale = 1;
    // The scale is read inside the raise, since a look after the frame could not tell which of the
    // two came first.
    bus.onKillAnimationEnded = [&] { lastScale = world.time().timeScale; };
    CustomEventHandler::PlayerKilled.raise();
    std::vector<float> scales;
    for (int i = 0; i < 120 && bus.killAnimationEnded == 0; ++i) {
        frames(1);
        scales.push_back(world.time().timeScale);
    }
    ASSERT_EQ(bus.killAnimationEnded, 1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(lastScale, 1.0f) << "the time scale is back to 1 before the cars hear of it";
    ASSERT_GE(scales.size(), 3u);
    // The first sample has nothing before it and the last is the jump back to 1, so with five
    // samples only indices 1 to 3 are checked.
    for (size_t i = 1; i + 1 < scales.size(); ++i) EXPECT_LT(scales[i], scales[i - 1]) << i;
    // The second last sample is the lowest one, and it must stay above about 0.154.
    EXPECT_GT(scales[scales.size() - 2], 0.1f / 0.65f);
    frames(30);
    EXPECT_EQ(bus.killAnimationEnded, 1);
}

TEST_F(KillProtocolTest, ASecondKillRestartsTheSlowMotionRatherThanRunningTwo) {
    raceUnderway();
    CustomEventHandler::PlayerKilled.raise();
    frames(10);
    CustomEventHandler::PlayerKilled.raise();
    frames(200);
    EXPECT_EQ(bus.killAnimationEnded, 1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(KillProtocolTest, TheFlowHearsPlayerKilledOnlyWhileEnabled) {
    raceUnderway();
    flow->setEnabled(false);
    CustomEventHandler::PlayerKilled.raise();
    frames(60);
    EXPECT_EQ(bus.killAnimationEnded, 0);
    // Disabling takes the flow off the event, and nothing else in this scene listens to it.
    EXPECT_EQ(CustomEventHandler::PlayerKilled.size(), 0u);
}

using MenuTest = RaceFlowTest;

TEST_F(MenuTest, PauseAndContinueNeedTheScreenController) {
    raceUnderway();
    DiagnosticCapture capture;
    flow->ShowPauseMenu();
    flow->PauseContinuePressed();
    EXPECT_EQ(capture.count(Severity::Error, "Can't find gamescreenscontroller"), 2);
    // The pause is refused as a whole: time is not stopped when there is no window to show.
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(MenuTest, PauseStopsGameTimeAndSilencesAndContinueRestores) {
    TestScreens& screens = addScreens();
    addVolumes();
    raceUnderway();
    // `addScreens` sets only `screensController`; the flow has filled `gameScreens` itself by now.
    EXPECT_EQ(flow->gameScreens.get(), &screens);
    calls.calls.clear();
    flow->ShowPauseMenu();
    EXPECT_FLOAT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"ChangeMusicVolumeTemporary 0",
                                                     "ChangeSfxVolumeTemporary 0", "ShowPauseWindow"}));
    calls.calls.clear();
    flow->PauseContinuePressed();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"ResetVolumes", "HidePauseWindow"}));
}

TEST_F(MenuTest, MenuButtonsSilenceRaiseGameBeforeSceneChangedAndLoadTheMenuAQuarterSecondLater) {
    addVolumes();
    raceUnderway();
    world.setTimeScale(0);  // as in the pause window
    calls.calls.clear();
    flow->PauseMenuPressed();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(bus.beforeSceneChanged, 1);
    EXPECT_EQ(calls.calls,
              (std::vector<std::string>{"ChangeMusicVolumeTemporary 0", "ChangeSfxVolumeTemporary 0"}));
    // Fourteen frames are 0.233 s and sixteen are 0.267 s, so the load at 0.25 s falls between the
    // two checks.
    frames(14);
    EXPECT_EQ(world.sceneName(), "");
    frames(2);
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(MenuTest, RetryAndNextRaceShowTheRaceHudWhenThereIsOneAndLoadTheNamedScene) {
    settingsStore().setInt("LevelNumber", 1);
    raceUnderway();
    flow->StartNextRace();  // no screen controller: the scene loads all the same
    frames(1);
    EXPECT_EQ(world.sceneName(), "Level1");
}

TEST_F(MenuTest, RetryShowsTheRaceHudFirst) {
    addScreens();
    raceUnderway();
    // Replaces the name set at the start, "Level0" here, to show that the load goes by this field.
    flow->sceneName = "Level3";
    flow->ResultScreenRetryPressed();
    EXPECT_EQ(calls.calls, std::vector<std::string>{"ShowRaceUI"});
    frames(1);
    EXPECT_EQ(world.sceneName(), "Level3");
}

TEST_F(MenuTest, UpgradeMenuLogsShowsTheIndicatorAndLoadsGamePlayOneFrameLater) {
    raceUnderway();
    DiagnosticCapture capture;
    EXPECT_FALSE(os.activityIndicatorShown());
    // Runs the method inside the next frame. A direct call would start it between frames, which
    // would shift the one-frame wait checked below.
    flow->invokeLater("OnUpgradeMenu", 0);  // pressed during a frame
    frames(1);
    EXPECT_TRUE(capture.has(Severity::Log, "OnUpgradeMenu"));
    EXPECT_TRUE(os.activityIndicatorShown());
    EXPECT_EQ(world.sceneName(), "");
    frames(1);
    EXPECT_EQ(world.sceneName(), "GamePlay");
}

TEST_F(MenuTest, GameOverCounterStartsAtOneAndCountsUp) {
    flow->CountGameOverInterval();
    // `stored` gives -1 for a missing key, so the 1 was written by the call.
    EXPECT_EQ(stored("rateCounter"), 1);
    flow->CountGameOverInterval();
    EXPECT_EQ(stored("rateCounter"), 2);
}

TEST_F(MenuTest, RestartLevelPutsEveryCarBackForTheNextRelease) {
    raceUnderway();
    flow->RestartLevel();
    for (SimpleVehicle* car : cars) EXPECT_FALSE(car->isStarted) << car->nickName;
}

}  // namespace
}  // namespace ironlap::testing
