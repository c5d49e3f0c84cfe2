// The coins of every level reach the race: the track builder lays a copy of the coin template for
// each coin of the track file, the HUD's counter is the one CoinsManager of the scene and shows the
// saved balance, and the autopilot's lap of Level1 pays the coins it drives through into the
// settings, onto the counter and into the simulator's report.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/ui/Label.h"
#include "progression/CoinsManager.h"
#include "progression/CoinsStrategy.h"
#include "sim/PlayerAutopilot.h"
#include "sim/RaceRecorder.h"
#include "trackshape/TrackShape.h"

namespace ironlap {
namespace {

class TrackCoinsRace : public ::testing::Test {
protected:
    DiagnosticCapture diagnostics;
    void SetUp() override {
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        settingsStore().setInt("Coins", 7);
    }
    void TearDown() override { CustomEventHandler::clearAll(); }
};

TEST_F(TrackCoinsRace, EveryLevelLaysItsTracksCoinsAndCountsThemOnTheHud) {
    for (int level = 1; level <= 4; ++level) {
        const std::string scene = "Level" + std::to_string(level);
        SCOPED_TRACE(scene);
        auto world = makeHeadlessWorld({1, false});
        ASSERT_TRUE(world->loadSceneNow(scene));
        world->runFrame(1.0f / 60);
        auto shape = TrackShape::build(
            TrackFile::load((world->assetRoot() / "tracks" / (scene + ".track.json")).string()).value());
        ASSERT_TRUE(shape.ok()) << shape.error();
        const SceneObject* coins = world->find("Track/Coins");
        ASSERT_NE(coins, nullptr);
        ASSERT_EQ(coins->children().size(), shape->coins().size());
        for (const SceneObject* coin : coins->children()) {
            const CoinsStrategy* strategy = coin->getComponent<CoinsStrategy>();
            ASSERT_NE(strategy, nullptr) << coin->name();
            EXPECT_FALSE(strategy->isTaken);
        }
        // One counter (two would pay every coin twice), on the HUD, showing the saved balance.
        const std::vector<CoinsManager*> counters = world->findComponents<CoinsManager>();
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(&counters[0]->object(), world->find("HUD/Coins"));
        ASSERT_NE(counters[0]->CoinsLabel.get(), nullptr);
        EXPECT_EQ(counters[0]->CoinsLabel->text, "7");
    }
}

TEST_F(TrackCoinsRace, TheAutopilotsLapOfLevel1PaysTheCoinsItDrivesThrough) {
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({1, false}, &input);
    ASSERT_TRUE(world->loadSceneNow("Level1"));
    PlayerAutopilot autopilot;
    autopilot.prepare(*world);
    const Label* counter = world->find("HUD/Coins")->getComponent<Label>();
    RaceRecorder recorder;
    while (world->time().timeSinceSceneLoad < 56) {
        input->setTilt(autopilot.tilt(*world).x);
        world->runFrame(1.0f / 60);
        recorder.sample(*world);
    }
    const int coins = settingsStore().getInt("Coins");
    // The autopilot keeps to the middle of the straights, where most rows lie.
    EXPECT_GE(coins, 7 + 10);
    EXPECT_EQ(settingsStore().getInt("LeaderBoardScores"), coins);
    EXPECT_EQ(counter->text, std::to_string(coins));
    // The simulator's report counts them for the player's car alone.
    for (const CarResult& car : recorder.results())
        EXPECT_EQ(car.coins, car.player ? coins - 7 : 0) << car.nickname;
}

}  // namespace
}  // namespace ironlap
