/*
 * Checks the countdown before a race: when each label step shows, which sound goes with it, what
 * the first frame sets up and what "GO!" releases. A test may prepare settings or unhook pieces
 * first; then `begin()` runs the frame in which the flow starts, and `runUntil` steps frames until
 * the label or a car shows the expected state. Sounds are read back from `heard`, event counts
 * from `bus`, and volume or advert calls from `calls`. A change made after `begin()` comes too
 * late for what the flow reads at its start.
 */
#include "RaceFlowFixture.h"
#include "platform/audio/AudioComponents.h"
#include "platform/ui/UiComponents.h"
#include "race/FinishCollider.h"
#include "race/RaceComponents.h"
#include "vehicle/VehicleComponents.h"

namespace ironlap::testing {
namespace {

using CountdownTest = RaceFlowTest;

TEST_F(CountdownTest, StepsShowAtTwoThreeFourAndFiveSecondsWithTheirSounds) {
    begin();
    const double t0 = world.time().time;  // the countdown started in this frame
    EXPECT_EQ(bus.countdownStarted, 1);
    EXPECT_TRUE(countDownLabel->enabled());
    EXPECT_TRUE(heard.played().empty());

    struct Step {
        const char* text;
        double at;
        const char* sound;
    };
    for (const Step& s :
         {Step{"3", 2, "Three"}, Step{"2", 3, "Two"}, Step{"1", 4, "One"}, Step{"GO!", 5, "One"}}) {
        const size_t before = heard.played().size();
        // The wait ends with the first frame that has the new text, so the span from `t0` can pass
        // the step's time by less than one frame. If the text never comes, `runUntil` returns -1
        // and the lower bound below fails.
        const double shown = runUntil([&] { return countDownLabel->text == s.text; });
        EXPECT_GE(shown - t0, s.at - 1e-6) << s.text;
        EXPECT_LT(shown - t0, s.at + kFrame) << s.text;
        ASSERT_GT(heard.played().size(), before) << s.text;
        // Index `before` picks the first sound since the previous step. At "GO!" two sounds start
        // in the same frame, "One" and then "Start", so the last entry would be the wrong one to
        // compare here.
        EXPECT_EQ(heard.played()[before].clip, s.sound)
            << s.text << ": \"GO!\" replays the clip the source holds";
        EXPECT_FLOAT_EQ(fade->factor(), 0) << "the label's fade was reset and plays forward";
        EXPECT_TRUE(fade->isPlaying());
        if (std::string(s.text) != "GO!") {
            EXPECT_FALSE(player->isStarted) << s.text;
        }
    }
    // At "GO!" the cars are released and the start sound replaces the "GO!" sound in the same frame.
    EXPECT_EQ(heard.played().back().clip, "Start");
    EXPECT_TRUE(countdownSource->isPlaying());
    EXPECT_EQ(countdownSource->clip, "Start");
    for (SimpleVehicle* car : cars) EXPECT_TRUE(car->isStarted) << car->nickName;
    EXPECT_EQ(bus.countDownFinished, 6) << "each car raises CountDownFinished once";

    const double go = world.time().time;
    const double hidden = runUntil([&] { return !countDownLabel->enabled(); });
    EXPECT_NEAR(hidden - go, 1.0, kFrame);
    frames(2);
    EXPECT_FALSE(flow->isSequenceRunning("CountDown"));
}

TEST_F(CountdownTest, KeyGReleasesAtOnceAndGoReleasesNothingTwiceButPlaysTheStartSoundAgain) {
    begin();
    // Thirty frames are half a second, well before the first step at 2 s, so the label text is
    // still empty when the key is pressed.
    frames(30);
    keys.tap("g");
    frames(1);
    for (SimpleVehicle* car : cars) EXPECT_TRUE(car->isStarted);
    EXPECT_EQ(bus.countDownFinished, 6);
    EXPECT_EQ(heard.playCount("Start"), 1);
    EXPECT_EQ(countDownLabel->text, "") << "the countdown itself runs on";

    runUntil([&] { return countDownLabel->text == "GO!"; });
    EXPECT_EQ(bus.countDownFinished, 6) << "cars already released are not released twice";
    // One start sound came from the key and one from "GO!". The single "Three" shows that the key
    // did not start the countdown again.
    EXPECT_EQ(heard.playCount("Start"), 2);
    EXPECT_EQ(heard.playCount("Three"), 1);
}

TEST_F(CountdownTest, StartSetsUpTheRaceAndRaisesLevelLoadedOnce) {
    settingsStore().setInt("LevelNumber", 3);
    addAdverts();
    // A scale other than 1 is needed here, or the check below could not tell that the start resets
    // it.
    world.setTimeScale(0.5f);
    EXPECT_FALSE(os.keepScreenAwake());
    begin();
    EXPECT_EQ(flow->playerVehicle.get(), player);
    EXPECT_EQ(flow->cars.size(), 6u);
    EXPECT_EQ(lapLabel->text, "3");
    EXPECT_EQ(flow->sceneName, "Level3");
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(os.keepScreenAwake());
    EXPECT_EQ(calls.count("HideBannerAd"), 1);
    EXPECT_TRUE(flow->isStarted);
    frames(10);
    EXPECT_EQ(bus.levelLoaded, 1);
}

TEST_F(CountdownTest, MissingLevelNumberReadsAsLevelZero) {
    // No level is stored, so the start falls back to 0, unlike `GrowNextRaceNumber`, which falls
    // back to 1.
    begin();
    EXPECT_EQ(lapLabel->text, "0");
    EXPECT_EQ(flow->sceneName, "Level0");
}

TEST_F(CountdownTest, MusicPlaysAtHalfTheSettingUntilGo) {
    addVolumes();
    begin();
    EXPECT_EQ(calls.calls,
              (std::vector<std::string>{"ResetVolumes", "ChangeMusicVolumeTemporary 0.4", "StartMusic"}));
    calls.calls.clear();
    runUntil([&] { return player->isStarted; });
    EXPECT_EQ(calls.calls, std::vector<std::string>{"ChangeMusicVolume 0.8"});
}

TEST_F(CountdownTest, ASecondStartCountDownStartsOverFromTheFirstStep) {
    begin();
    runUntil([&] { return countDownLabel->text == "2"; });
    // "2" shows 3 s into the countdown. After the restart the label must go back to "3" and take
    // the full 2 s for it again.
    const double restart = world.time().time;
    flow->StartCountDown();
    EXPECT_EQ(bus.countdownStarted, 2);
    const double three = runUntil([&] { return countDownLabel->text == "3"; });
    EXPECT_NEAR(three - restart, 2.0, kFrame);
    runUntil([&] { return player->isStarted; });
    EXPECT_EQ(heard.playCount("Three"), 2);
    EXPECT_EQ(heard.playCount("Start"), 1) << "the first countdown was stopped, not run beside the second";
}

TEST_F(CountdownTest, PlaceLabelIsRewrittenOnlyWhenThePlaceChanges) {
    begin();
    EXPECT_EQ(placeLabel->text, "1 / 6");
    // The marker survives as long as nothing writes the label, so it would reveal a rewrite even
    // if the new text were the same as before.
    placeLabel->text = "scribbled";
    frames(3);
    EXPECT_EQ(placeLabel->text, "scribbled") << "same place: not rewritten";
    player->currentPlaceOnTheTrack = 6;
    frames(1);
    EXPECT_EQ(placeLabel->text, "6 / 6");
    EXPECT_EQ(flow->currentPlayerPlace, 6);
}

TEST_F(CountdownTest, WithoutPlayerCarOrPiecesTheCountdownStillRuns) {
    DiagnosticCapture capture;
    // Only the first car has this flag, so clearing it leaves the flow without a player's car.
    player->ControlledByPlayer = false;
    flow->countDownLabel = nullptr;
    flow->countDownLabelFade = nullptr;
    flow->countdownSoundSource = nullptr;
    flow->placeLabel = nullptr;
    begin();
    keys.tap("y");
    runUntil([&] { return cars[1]->isStarted; });
    EXPECT_EQ(flow->playerVehicle.get(), nullptr);
    EXPECT_FALSE(player->isFinished) << "Fake win does nothing without a player car";
    EXPECT_TRUE(heard.played().empty());
    // Besides the cars' missing health, only the registry's complaint that this world has no track.
    for (const Diagnostic& d : capture.entries())
        EXPECT_TRUE(d.severity != Severity::Error || d.text == "Can't find health component" ||
                    d.text.find("starts with no waypoints") != std::string::npos)
            << d.text;
}

TEST_F(CountdownTest, MissingCarsContainerIsReportedAndNothingIsReleased) {
    DiagnosticCapture capture;
    flow->carsContainer = nullptr;
    begin();
    EXPECT_TRUE(capture.has(Severity::Warning, "has no carsContainer"));
    runUntil([&] { return countDownLabel->text == "GO!"; });
    EXPECT_FALSE(player->isStarted);
    EXPECT_EQ(heard.playCount("Start"), 1);
}

}  // namespace
}  // namespace ironlap::testing

namespace ironlap::testing {
namespace {

TEST_F(CountdownTest, ARaceSceneFileAuthorsTheFlowAndTheFinish) {
    registerUiComponents();
    registerAudioComponents();
    registerVehicleComponents();
    registerRaceComponents();
    settingsStore().setInt("LevelNumber", 2);
    ASSERT_TRUE(world.loadSceneNow("RaceFlow"));
    // From here the test reads through `loaded`, since the fixture's own pointers belong to the
    // scene built in code. The file has two cars, not six.
    GameFlowController* loaded = world.findComponent<GameFlowController>();
    ASSERT_NE(loaded, nullptr);
    FinishCollider* finish = world.findComponent<FinishCollider>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->finishMessageReceiver.get(), loaded);
    EXPECT_EQ(finish->vehicleColliderGOTag, "Vehicle");
    EXPECT_EQ(loaded->countdownSoundSource->object().name(), "CountdownSound");
    EXPECT_EQ(loaded->countDownLabelScale->to, Vec3(1, 1, 1));
    frames(1);
    EXPECT_EQ(loaded->cars.size(), 2u);
    EXPECT_EQ(loaded->playerVehicle->object().name(), "Car1");
    EXPECT_EQ(loaded->lapLabel->text, "2");
    EXPECT_TRUE(loaded->countDownLabel->enabled());
    const double shown = runUntil([&] { return loaded->countDownLabel->text == "3"; });
    // `shown` is game time and not a span from the start, so the bound sits a little under the 2 s
    // step. It also fails on the -1 of a wait that ran out.
    EXPECT_GT(shown, 1.9);
    EXPECT_EQ(heard.playCount("Three"), 1);
}

}  // namespace
}  // namespace ironlap::testing
