/*
 * Drives cars through the finish trigger and checks the sounds, stored results, level names and
 * delayed screens that follow. `cross` sets a car's place and reports its tagged collider to the
 * `FinishCollider`, which passes it on to the flow; only the player's car leads to a result. The
 * stored win and the next scene name are there at once, while the result or crash screen comes
 * after a delay, so the tests run frames before they look for it. Other ways to end or score a
 * race are called on the flow directly.
 */
#include "RaceFlowFixture.h"
#include "race/FinishCollider.h"

namespace ironlap::testing {
namespace {

class FinishTest : public RaceFlowTest {
protected:
    FinishCollider& finish = world.createObject("Finish").addComponent<FinishCollider>();

    // Wires the trigger to the flow before any frame runs; without a receiver a crossing finishes
    // nobody.
    void SetUp() override { finish.finishMessageReceiver = flow; }
    /// The player's car (or car `i`) drives through the finish trigger at `place`.
    void cross(int i, int place) {
        // The place goes in first, because the flow reads it during the trigger call below, with
        // no frame in between.
        cars[static_cast<size_t>(i)]->currentPlaceOnTheTrack = place;
        ComponentHooks::triggerEnter(finish,
                                     *colliders[static_cast<size_t>(i)]->getComponent<TestCollider>());
    }
};

TEST_F(FinishTest, PlaceSoundsFollowThePlayersPlace) {
    struct Case {
        int place;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {2, {"SecondPlace"}}, {3, {"ThirdPlace"}}, {4, {}}, {5, {}}, {6, {}},
    };
    raceUnderway();
    for (const Case& c : cases) {
        heard.clearRecord();
        flow->PlayPlaceSound(c.place);
        // Ninety frames are 1.5 s, so even a sound delayed by 1.2 s, like the announcement after a
        // win, would be in the record. The 0.5 s clips have also ended before the next case.
        frames(90);
        std::vector<std::string> played;
        for (const PlayedSound& p : heard.played()) played.push_back(p.clip);
        EXPECT_EQ(played, c.sounds) << "place " << c.place;
    }
}

TEST_F(FinishTest, FirstPlaceCongratulatesAtOnceAndAnnouncesTheFirstPlaceLaterOnTheSecondSource) {
    raceUnderway();
    cross(0, 1);
    ASSERT_EQ(heard.played().size(), 1u);
    EXPECT_EQ(heard.played()[0].clip, "Congrats");
    EXPECT_EQ(countdownSource->clip, "Congrats");
    EXPECT_EQ(delayedSource->clip, "FirstPlace");
    EXPECT_TRUE(delayedSource->isPlaying()) << "a scheduled start counts as playing";
    // Eighty frames are about 1.33 s, just past the start scheduled 1.2 s after the
    // congratulation.
    frames(80);
    const PlayedSound* announcement = heard.lastPlayed("FirstPlace");
    ASSERT_NE(announcement, nullptr);
    EXPECT_NEAR(announcement->time - heard.played()[0].time, 1.2, 1e-5);
}

TEST_F(FinishTest, PlayerFinishingFirstNamesTheNextLevelAndShowsTheResultScreenAfterATenthOfASecond) {
    settingsStore().setInt("LevelNumber", 1);
    addScreens();
    addResults();
    addVolumes();
    raceUnderway();
    // Drops the calls made while the race started, so the list below holds only what the crossing
    // caused.
    calls.calls.clear();
    cross(0, 1);
    EXPECT_EQ(nextLevelLabel->text, "NEXT LEVEL");
    EXPECT_EQ(flow->sceneName, "Level2");
    EXPECT_EQ(stored("LevelNumber"), 1) << "the result screen advances the stored level, not the race flow";
    EXPECT_EQ(stored("PlayerHasWonLastRace"), 1);
    EXPECT_TRUE(player->isFinished);
    EXPECT_FALSE(player->ControlledByPlayer);
    EXPECT_EQ(calls.calls,
              (std::vector<std::string>{"ChangeSfxVolumeTemporary 0", "ChangeMusicVolumeTemporary 0.25"}));

    const double crossed = world.time().time;
    const double shown = runUntil([&] { return calls.count("ShowResultScreen") > 0; });
    EXPECT_NEAR(shown - crossed, 0.1, kFrame);
    EXPECT_EQ(calls.calls.back(), "UpdateControlls") << "standings are filled right after the window shows";

    // The car's other colliders crossing after it change nothing.
    cross(0, 1);
    // Twenty frames are about 0.33 s, longer than the 0.1 s delay, so a second result screen would
    // have shown by now.
    frames(20);
    EXPECT_EQ(calls.count("ShowResultScreen"), 1);
    EXPECT_EQ(heard.playCount("Congrats"), 1);
}

TEST_F(FinishTest, NextRaceNumberReadsTheLevelWithDefaultOneAndStopsAtFour) {
    struct Case {
        int level;
        const char* next;
    };  // level -1: no key
    // A missing key counts as level 1 and leads to "Level2", but a stored 0 is taken as it is and
    // leads to "Level1". From 4 the number does not grow.
    for (Case c :
         {Case{-1, "Level2"}, Case{1, "Level2"}, Case{3, "Level4"}, Case{4, "Level4"}, Case{0, "Level1"}}) {
        settingsStore().deleteAll();
        if (c.level >= 0) settingsStore().setInt("LevelNumber", c.level);
        flow->GrowNextRaceNumber();
        EXPECT_EQ(flow->sceneName, c.next) << c.level;
    }
}

TEST_F(FinishTest, WithoutLevelNumberTheRaceIsLevelZeroAndAWinNamesLevelTwo) {
    raceUnderway();
    EXPECT_EQ(flow->sceneName, "Level0");
    // The start reads a missing level as 0, while the win reads it as 1 and adds one, so the race
    // goes from "Level0" straight to "Level2".
    cross(0, 1);
    EXPECT_EQ(flow->sceneName, "Level2");
}

TEST_F(FinishTest, PlayerFinishingLowerRetriesTheSameLevel) {
    settingsStore().setInt("LevelNumber", 2);
    raceUnderway();
    cross(0, 2);
    EXPECT_EQ(nextLevelLabel->text, "RETRY");
    EXPECT_EQ(flow->sceneName, "Level2");
    EXPECT_EQ(stored("PlayerHasWonLastRace"), 0);
    EXPECT_EQ(heard.playCount("SecondPlace"), 1);
}

TEST_F(FinishTest, ABotCrossingOnlyFinishesThatBot) {
    addScreens();
    raceUnderway();
    cross(3, 1);
    // Half a second is past the result screen's delay, so an empty call list means that none was
    // scheduled.
    frames(30);
    EXPECT_TRUE(cars[3]->isFinished);
    EXPECT_FALSE(player->isFinished);
    EXPECT_TRUE(heard.played().empty());
    EXPECT_FALSE(settingsStore().hasKey("PlayerHasWonLastRace"));
    EXPECT_EQ(nextLevelLabel->text, "");
    EXPECT_TRUE(calls.calls.empty());
}

TEST_F(FinishTest, TheTriggerReportsOnlyTaggedCollidersAndNeedsAReceiver) {
    raceUnderway();
    colliders[0]->setTag("Untagged");
    cross(0, 1);
    EXPECT_FALSE(player->isFinished);

    DiagnosticCapture capture;
    finish.finishMessageReceiver = nullptr;
    colliders[0]->setTag("Vehicle");
    cross(0, 1);
    EXPECT_TRUE(capture.has(Severity::Error, "There is no finish message receiver"));
    EXPECT_FALSE(player->isFinished);

    // A report without an object means the player's car; one for an object without a car is ignored.
    SceneObject& loose = world.createObject("Loose");
    // These reports go to the flow directly, so the trigger's missing receiver plays no part in
    // them.
    flow->OnFinishColliderCollision(&loose);
    EXPECT_FALSE(player->isFinished);
    flow->OnFinishColliderCollision(nullptr);
    EXPECT_TRUE(player->isFinished);
}

TEST_F(FinishTest, WithoutTheScreenControllerTheResultScreenIsReportedButTheStandingsAreFilled) {
    DiagnosticCapture capture;
    addResults();
    raceUnderway();
    cross(0, 4);
    // Ten frames cover the 0.1 s delay. The missing window does not stop the step that comes after
    // it.
    frames(10);
    EXPECT_TRUE(capture.has(Severity::Error, "Can't find resultscreen"));
    EXPECT_EQ(calls.count("UpdateControlls"), 1);
}

TEST_F(FinishTest, CrashingIntoAnObstacleShowsTheCrashScreenHalfASecondLater) {
    addScreens();
    raceUnderway();
    player->currentPlaceOnTheTrack = 3;
    flow->YouCrashed(&world.createObject("Obstacle"));  // no car on it: ignored
    EXPECT_FALSE(player->isFinished);
    flow->YouCrashed(&player->object());
    EXPECT_TRUE(player->isFinished);
    EXPECT_EQ(stored("PlayerHasWonLastRace"), 0);
    EXPECT_EQ(heard.playCount("ThirdPlace"), 1);
    const double crashed = world.time().time;
    const double shown = runUntil([&] { return calls.count("ShowCrashScreen") > 0; });
    EXPECT_NEAR(shown - crashed, 0.5, kFrame);
    EXPECT_EQ(calls.count("ShowResultScreen"), 0);

    DiagnosticCapture capture;
    flow->screensController = nullptr;
    flow->startSequence("DelayedCrashScreen", flow->DelayedCrashScreen(0.5f));
    // Thirty-one frames are just over 0.5 s, so the delay has passed. The crash screen reports a
    // missing controller in the same words as the result screen.
    frames(31);
    EXPECT_TRUE(capture.has(Severity::Error, "Can't find resultscreen"));
}

TEST_F(FinishTest, FakeWinFinishesThePlayerWhereItStandsWithoutNamingTheNextRace) {
    settingsStore().setInt("LevelNumber", 2);
    addScreens();
    raceUnderway();
    struct Case {
        int place;
        int won;
    };
    for (Case c : {Case{1, 1}, Case{5, 0}}) {
        // Finishing takes the control flag away, so it is given back before each key press.
        player->ControlledByPlayer = true;
        player->currentPlaceOnTheTrack = c.place;
        keys.tap("y");
        frames(10);
        EXPECT_TRUE(player->isFinished);
        EXPECT_EQ(stored("PlayerHasWonLastRace"), c.won) << c.place;
        // Even a win keeps "Level2" here, where crossing the line in first place would have named
        // "Level3".
        EXPECT_EQ(flow->sceneName, "Level2");
        EXPECT_EQ(nextLevelLabel->text, "");
    }
    EXPECT_EQ(calls.count("ShowResultScreen"), 2);
    EXPECT_EQ(heard.playCount("Congrats"), 1);
}

}  // namespace
}  // namespace ironlap::testing
