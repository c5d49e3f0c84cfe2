// Level1 raced from its scene file, headless, the way the simulator races it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "sim/PlayerAutopilot.h"
#include "sim/RaceRecorder.h"

namespace ironlap {
namespace {

struct RaceRun {
    std::vector<CarResult> cars;
    double gameSeconds = 0;
    std::vector<PlayedSound> sounds;  // what the (silent) sound output was asked to play
};

RaceRun raceLevel1(uint64_t seed, double limitSeconds = 240) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    DiagnosticCapture quiet;  // the cars have no health yet and the race no result screen
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({seed, false}, &input);
    RaceRun run;
    if (!world->loadSceneNow("Level1")) return run;
    RaceRecorder recorder;
    PlayerAutopilot autopilot;
    while (!recorder.allFinished() && world->time().timeSinceSceneLoad < limitSeconds) {
        input->setTilt(autopilot.tilt(*world).x);
        world->runFrame(1.0f / 60);
        recorder.sample(*world);
    }
    run.cars = recorder.results();
    run.gameSeconds = world->time().time;
    if (AudioSystem* audio = world->system<AudioSystem>())
        if (NullAudioBackend* output = audio->nullBackend()) run.sounds = output->played();
    world.reset();
    CustomEventHandler::clearAll();
    return run;
}

TEST(Level1RaceTest, SixCarsRaceALapToTheFinish) {
    const RaceRun run = raceLevel1(7);
    ASSERT_EQ(run.cars.size(), 6u);
    int players = 0;
    for (const CarResult& c : run.cars) {
        SCOPED_TRACE(c.nickname);
        players += c.player;
        EXPECT_TRUE(c.finished);
        EXPECT_LE(c.finishTime, 240);
        EXPECT_GE(c.topSpeed, 120);
        EXPECT_LE(c.topSpeed, 175);
        EXPECT_LE(c.offRoad, 0.05 * c.raceTime);
        // A car's place as it crossed the line is the order in which the cars crossed it.
        EXPECT_EQ(c.place, c.finishOrder);
    }
    EXPECT_EQ(players, 1);
    // The countdown beeps at 2, 3 and 4 s after the scene loads, "GO!" at 5 s, and the winner
    // hears the congratulations at once and the first-place call 1.2 s later.
    std::vector<std::pair<std::string, int>> heard;
    for (const PlayedSound& p : run.sounds)
        heard.emplace_back(p.clip, static_cast<int>(std::lround(p.time * 10)));
    const std::vector<std::pair<std::string, int>> countdown = {{"sounds/countdown_3.wav", 20},
                                                                {"sounds/countdown_2.wav", 30},
                                                                {"sounds/countdown_1.wav", 40},
                                                                {"sounds/countdown_1.wav", 50},
                                                                {"sounds/countdown_go.wav", 50}};
    ASSERT_GE(heard.size(), countdown.size() + 2);
    EXPECT_EQ(std::vector(heard.begin(), heard.begin() + 5), countdown);
    EXPECT_EQ(heard[5].first, "sounds/congrats.wav");
    EXPECT_EQ(heard[6].first, "sounds/place_1.wav");
    EXPECT_EQ(heard[6].second - heard[5].second, 12);
}

TEST(Level1RaceTest, TheSameSeedGivesTheSameRace) {
    const RaceRun a = raceLevel1(3, 90);
    const RaceRun b = raceLevel1(3, 90);
    ASSERT_EQ(a.cars.size(), b.cars.size());
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    for (size_t i = 0; i < a.cars.size(); ++i) {
        EXPECT_EQ(a.cars[i].finishOrder, b.cars[i].finishOrder);
        EXPECT_EQ(a.cars[i].finishTime, b.cars[i].finishTime);
        EXPECT_EQ(a.cars[i].topSpeed, b.cars[i].topSpeed);
        EXPECT_EQ(a.cars[i].averageSpeed, b.cars[i].averageSpeed);
        EXPECT_EQ(a.cars[i].offRoad, b.cars[i].offRoad);
    }
}

}  // namespace
}  // namespace ironlap
