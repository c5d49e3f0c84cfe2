// The four race scenes as the garage opens them: each loads without a complaint with its six cars
// (one the player's, one lead bot), names the level it is for its restart, and races a lap to the
// finish for every car (each level at another frame rate, from a phone's 30 to a desktop's 144).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "core/Settings.h"
#include "opponents/VehicleBotControlFirst.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "race/GameFlowController.h"
#include "sim/PlayerAutopilot.h"
#include "sim/RaceRecorder.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

TEST(LevelScenesTest, EachLevelLoadsWithItsLineUpAndRacesALapToTheFinish) {
    const float frameTimes[] = {1.0f / 60, 1.0f / 30, 1.0f / 144, 1.0f / 60};
    for (int level = 1; level <= 4; ++level) {
        const std::string scene = "Level" + std::to_string(level);
        const float frameTime = frameTimes[level - 1];
        SCOPED_TRACE(scene);
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        gameSettings().set(SettingsKeys::LevelNumber, level);  // as the garage writes it
        DiagnosticCapture capture;
        ScriptedInputBackend* input = nullptr;
        auto world = makeHeadlessWorld({3, false}, &input);
        ASSERT_TRUE(world->loadSceneNow(scene));
        world->runFrame(frameTime);

        const std::vector<SimpleVehicle*> cars = world->findComponents<SimpleVehicle>();
        ASSERT_EQ(cars.size(), 6u);
        std::set<std::string> names;
        int players = 0;
        for (const SimpleVehicle* car : cars) {
            players += car->ControlledByPlayer;
            names.insert(car->nickName);
        }
        EXPECT_EQ(players, 1);
        EXPECT_EQ(names.size(), 6u);
        int leads = 0;
        for (const VehicleBotControlFirst* lead : world->findComponents<VehicleBotControlFirst>())
            leads += lead->enabled();
        EXPECT_EQ(leads, 1);
        const GameFlowController* flow = world->findComponent<GameFlowController>();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->sceneName, scene);

        RaceRecorder recorder;
        PlayerAutopilot autopilot;
        while (!recorder.allFinished() && world->time().timeSinceSceneLoad < 240) {
            input->setTilt(autopilot.tilt(*world).x);
            world->runFrame(frameTime);
            recorder.sample(*world);
        }
        const std::vector<CarResult> results = recorder.results();
        ASSERT_EQ(results.size(), 6u);
        for (const CarResult& r : results) {
            SCOPED_TRACE(r.nickname);
            EXPECT_TRUE(r.finished);
            EXPECT_TRUE(std::isfinite(r.finishTime) && std::isfinite(r.averageSpeed));
        }
        EXPECT_EQ(capture.count(Severity::Error) + capture.count(Severity::Warning), 0)
            << capture.entries().front().text;
        world.reset();
        CustomEventHandler::clearAll();
    }
}

}  // namespace
}  // namespace ironlap
