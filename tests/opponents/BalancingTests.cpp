// The rubber band (BotDistanceController) and the bots' top speed from the race number
// (BotParamsSetup).

#include "core/Settings.h"
#include "opponents/BotDistanceController.h"
#include "opponents/BotParamsSetup.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

class RubberBandTest : public RaceTest {
protected:
    SimpleVehicle* player = nullptr;
    SimpleVehicle* car = nullptr;
    BotDistanceController* band = nullptr;

    void SetUp() override {
        buildRectangle(20);
        player = &addCar("Player", Vec3(0, 0, 20), 0, {.player = true});
        player->ControlledByPlayer = true;
        car = &addCar("Bot", Vec3(0, 0, 40));
        band = &car->object().addComponent<BotDistanceController>();
        collect();
        frames(1, step());
    }
    /// Both cars on `lap`, heading for the given waypoints.
    void at(int botWaypoint, int playerWaypoint, int botLap = 1, int playerLap = 1) {
        car->currentWaypoint = botWaypoint;
        player->currentWaypoint = playerWaypoint;
        car->currentLap = botLap;
        player->currentLap = playerLap;
    }
    /// One frame of `dt` with the given speeds (km/h); the multiplier the frame leaves.
    float frame(float botKmh, float playerKmh, float dt = 0.1f) {
        car->carSpeed = botKmh;
        player->carSpeed = playerKmh;
        band->Update(dt);
        return car->fakeDistanceSpeedCoeff;
    }
};

TEST_F(RubberBandTest, FindsThePlayersCarAndLeavesThePlayersOwnAlone) {
    EXPECT_EQ(band->playerVehicle.get(), player);
    EXPECT_TRUE(band->active());
    auto& own = player->object().addComponent<BotDistanceController>();
    frames(1);
    EXPECT_FALSE(own.active());
    EXPECT_EQ(player->fakeDistanceSpeedCoeff, 1);
}

TEST_F(RubberBandTest, ComparesLapsThenNextWaypoints) {
    const int n = track->wayPointsCount;
    struct Case {
        int bw, pw, bl, pl;
        bool behind;
        int gap;
    };
    const Case cases[] = {
        {7 % n, 7 % n, 1, 1, true, 0}, {0, 0, 1, 1, false, 0}, {0, 5, 1, 1, true, n - 5},
        {5, 0, 1, 1, false, n - 5},    {3, 5, 1, 1, false, 2}, {5, 3, 1, 1, true, 2},
        {2, 6, 2, 1, true, 4},         {6, 2, 1, 2, false, 4},
    };
    for (const Case& c : cases) {
        at(c.bw, c.pw, c.bl, c.pl);
        EXPECT_EQ(band->isPlayerBehind(), c.behind) << c.bw << " " << c.pw << " laps " << c.bl << " " << c.pl;
        EXPECT_EQ(band->waypointGap(), c.gap) << c.bw << " " << c.pw;
    }
}

TEST_F(RubberBandTest, TheDistancesWidenByThePlaceTheBotPlaysFor) {
    struct Case {
        int place;
        float takeOffPerSecond, catchPerSecond;
    };
    for (const Case c : {Case{1, 0.9f, 0}, Case{4, 0.6f, 0.6f}}) {
        band->pretendingPlace = c.place;
        band->CountDownFinished();
        const float takeOff = band->takeOffDistance, catching = band->catchMinDistance;
        frames(60);  // one second
        EXPECT_NEAR(band->takeOffDistance - takeOff, c.takeOffPerSecond, 1e-3f) << c.place;
        EXPECT_NEAR(band->catchMinDistance - catching, c.catchPerSecond, 1e-3f) << c.place;
    }
    band->CountDownFinished();  // "GO!" puts them back
    EXPECT_EQ(band->takeOffDistance, 50);
    EXPECT_EQ(band->catchMinDistance, 50);
}

TEST_F(RubberBandTest, CatchesUpPullsAwayAndDropsToTheBoundWhenTheCaseChanges) {
    // The player 140 m ahead: the multiplier grows at 0.5 per second while the bot is slower.
    player->object().transform().setPosition(Vec3(0, 0, 180));
    at(1, 3);
    EXPECT_NEAR(frame(100, 150), 1.05f, 1e-5f);
    EXPECT_NEAR(frame(160, 150), 1.05f, 1e-5f);  // not slower: kept
    // While the player boosts it does not grow, but stays bounded by 2.
    player->fakeOvertackingBoostCoeff = 1.3f;
    car->fakeDistanceSpeedCoeff = 2.4f;
    EXPECT_EQ(frame(100, 150), 2.0f);
    car->fakeDistanceSpeedCoeff = 1.2f;
    EXPECT_EQ(frame(100, 150), 1.2f);
    player->fakeOvertackingBoostCoeff = 1;
    // It passes the player, who is now behind and near: 1.5 at once, then it grows no further.
    car->fakeDistanceSpeedCoeff = 1.8f;
    player->object().transform().setPosition(Vec3(0, 0, 20));
    at(3, 2);
    EXPECT_EQ(frame(160, 150), 1.5f);
    EXPECT_EQ(frame(160, 150), 1.5f);
    // Behind and near it pulls away at 0.25 per second while slower than 1.2 × the player.
    car->fakeDistanceSpeedCoeff = 1;
    EXPECT_NEAR(frame(170, 150), 1.025f, 1e-5f);
    EXPECT_NEAR(frame(190, 150), 1.025f, 1e-5f);
    // The player behind and far: back to 1 within 3 waypoints, else never above 1.
    player->object().transform().setPosition(Vec3(0, 0, -150));
    EXPECT_EQ(frame(170, 150), 1.0f);
    car->fakeDistanceSpeedCoeff = 0.8f;
    at(7, 2);
    EXPECT_EQ(frame(170, 150), 0.8f);
    at(3, 2);
    EXPECT_EQ(frame(170, 150), 1.0f);
}

TEST_F(RubberBandTest, FarAheadItWaitsForThePlayerDownToItsFloor) {
    band->slowDownSpeed = 0.5f;
    band->slowDownMinCoeff = 0.7f;
    player->object().transform().setPosition(Vec3(0, 0, -150));  // beyond the take-off distance
    at(7, 2);                                                    // and 5 waypoints behind
    EXPECT_NEAR(frame(150, 150), 0.95f, 1e-5f);
    EXPECT_NEAR(frame(110, 150), 0.95f, 1e-5f);  // slower than 0.8 × the player: kept
    for (int i = 0; i < 20; ++i) frame(150, 150);
    EXPECT_NEAR(frame(150, 150), 0.7f, 1e-5f);
    player->fakeOvertackingBoostCoeff = 1.3f;  // the player boosting does not hold the bot back
    car->fakeDistanceSpeedCoeff = 0.9f;
    EXPECT_EQ(frame(150, 150), 0.9f);
    player->fakeOvertackingBoostCoeff = 1;
    // Within 3 waypoints it races at 1 again; the player close behind, it pulls away from there.
    at(4, 2);
    EXPECT_EQ(frame(150, 150), 1.0f);
    car->fakeDistanceSpeedCoeff = 0.7f;
    player->object().transform().setPosition(Vec3(0, 0, 20));
    at(7, 6);
    EXPECT_NEAR(frame(150, 150), 0.725f, 1e-5f);
}

TEST_F(RubberBandTest, NearThePlayerItEasesBackOnlyWhileClearlyFaster) {
    player->object().transform().setPosition(Vec3(0, 0, 60));
    at(1, 2);
    car->fakeDistanceSpeedCoeff = 1.5f;
    const float eased = frame(200, 150);  // faster than 1.2 × the player's speed
    EXPECT_LT(eased, 1.5f);
    EXPECT_EQ(frame(170, 150), eased);  // not clearly faster: kept
    car->fakeDistanceSpeedCoeff = 1.001f;
    EXPECT_EQ(frame(200, 150), 1.0f);  // never below 1
}

TEST(BotParamsSetupTest, TopSpeedByRaceNumber) {
    const std::pair<int, float> cases[] = {{1, 160}, {2, 170}, {5, 200}, {6, 230 - 160 / 7.0f}, {9, 214}};
    for (const auto& [race, kmh] : cases)
        EXPECT_NEAR(BotParamsSetup::GetExpValue(race, 160, 230), kmh, 1e-3f) << race;
}

class BotParamsSetupSceneTest : public RaceTest {};

TEST_F(BotParamsSetupSceneTest, TheCountdownSetsTheTopSpeedOfTheLevelBeingRaced) {
    buildRectangle(20);
    SimpleVehicle& bot = addCar("Bot", Vec3(0, 0, 20));
    bot.object().addComponent<BotDistanceController>();
    auto& setup = bot.object().addComponent<BotParamsSetup>();
    SimpleVehicle& player = addCar("Player", Vec3(4, 0, 20), 0, {.player = true});
    player.ControlledByPlayer = true;
    player.object().addComponent<BotDistanceController>();
    player.object().addComponent<BotParamsSetup>();
    collect();
    frames(1);
    struct Case {
        int level;  // 0: not stored
        bool debugFirst;
        float kmh;
    };
    for (const Case c : {Case{0, false, 160}, Case{3, false, 180}, Case{4, true, 160}}) {
        if (c.level > 0) gameSettings().set(SettingsKeys::LevelNumber, c.level);
        setup.debugFirstLevel = c.debugFirst;
        CustomEventHandler::CountdownStarted.raise();
        EXPECT_EQ(bot.fakeMaxSpeed, c.kmh) << c.level;
    }
    EXPECT_EQ(player.fakeMaxSpeed, 150);  // the player's own comes from the upgrades
}

TEST_F(BotParamsSetupSceneTest, MissingComponentsAreReported) {
    DiagnosticCapture capture;
    SceneObject& bare = world.createObject("Bare");
    auto& setup = bare.addComponent<BotParamsSetup>();
    EXPECT_TRUE(capture.has(Severity::Error, "Can't find SimpleVehicle component"));
    EXPECT_TRUE(capture.has(Severity::Error, "Can't find BotDistanceController component"));
    setup.SetupVehicle();  // logs again, changes nothing
    EXPECT_EQ(capture.count(Severity::Error, "Can't find SimpleVehicle component"), 2);
}

}  // namespace
}  // namespace ironlap::testing
