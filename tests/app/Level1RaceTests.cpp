// Level1 raced from its scene file, headless, the way the simulator races it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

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
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

struct RaceRun {
    std::vector<CarResult> cars;
    double gameSeconds = 0;
    std::vector<PlayedSound> sounds;    // what the (silent) sound output was asked to play
    std::vector<std::string> warnings;  // the texts of the warnings and errors of the whole race
};

/// Races Level1 from its scene file, or from `sceneFile` (a variant of it) when given.
RaceRun raceLevel1(uint64_t seed, double limitSeconds = 240, const std::string& sceneFile = {}) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    DiagnosticCapture quiet;  // the cars have no health yet
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({seed, false}, &input);
    RaceRun run;
    if (!(sceneFile.empty() ? world->loadSceneNow("Level1") : world->loadSceneFile(sceneFile, "Level1")))
        return run;

    RaceRecorder recorder;
    PlayerAutopilot autopilot;
    while (!recorder.allFinished() && world->time().timeSinceSceneLoad < limitSeconds) {
        input->setTilt(autopilot.tilt(*world).x);
        world->runFrame(1.0f / 60);
        recorder.sample(*world);
    }
    run.cars = recorder.results();
    for (const Diagnostic& d : quiet.entries())
        if (d.severity != Severity::Log) run.warnings.push_back(d.text);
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
        EXPECT_LE(c.topSpeed, 200);  // a nitro pickup's boost takes a bot past its top gear
        EXPECT_LE(c.offRoad, 0.05 * c.raceTime);
        // A car's place as it crossed the line is the order in which the cars crossed it.
        EXPECT_EQ(c.place, c.finishOrder);
    }
    EXPECT_EQ(players, 1);
    // The scene's parts find each other: the only complaints are the known gaps.
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
    // The countdown beeps at 2, 3 and 4 s after the scene loads, "GO!" at 5 s, and the winner
    // hears the congratulations at once and the first-place call 1.2 s later.
    std::vector<std::pair<std::string, int>> heard;
    // (The race flow's cues only: engines, gunfire, crashes, explosions and the player's cues
    // sound all through the race.)
    for (const PlayedSound& p : run.sounds)
        if (p.clip.starts_with("sounds/countdown_") || p.clip.starts_with("sounds/place_") ||
            p.clip == "sounds/congrats.wav")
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

// Whole races on the test circuits, which are unlike Level1 (15 m hairpins and a 5 m wide
// stretch; a climb to a crest), at the ends of the frame rates a phone or a desktop gives: every
// car gets home, none sits still for longer than the stuck watch allows before it respawns, no car
// is launched far above the road, and every figure is a number.
TEST(WholeRaceTest, EveryCarGetsHomeOnTheTestCircuits) {
    struct Case {
        const char* scene;
        float frameTime;
        float maxRise;  ///< m a car's centre may rise above its grid slot (the climb on Hills)
    };
    const Case cases[] = {
        {"Hairpins", 1.0f / 30, 2.5f}, {"Hairpins", 1.0f / 144, 2.5f}, {"Hills", 1.0f / 60, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at 1/" + std::to_string(std::lround(1 / c.frameTime)));
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        DiagnosticCapture quiet;
        ScriptedInputBackend* input = nullptr;
        auto world = makeHeadlessWorld({1, false}, &input);
        ASSERT_TRUE(world->loadSceneNow(c.scene));
        RaceRecorder recorder;
        PlayerAutopilot autopilot;
        std::vector<SimpleVehicle*> cars;
        std::vector<float> gridHeight, stillFor, longestStill, highest;
        while (!recorder.allFinished() && world->time().timeSinceSceneLoad < 240) {
            input->setTilt(autopilot.tilt(*world).x);
            world->runFrame(c.frameTime);
            recorder.sample(*world);
            if (cars.empty()) {
                cars = world->findComponents<SimpleVehicle>();
                for (SimpleVehicle* v : cars) gridHeight.push_back(v->transform().position().y);
                stillFor.assign(cars.size(), 0);
                longestStill.assign(cars.size(), 0);
                highest.assign(cars.size(), 0);
            }
            for (size_t i = 0; i < cars.size(); ++i) {
                const SimpleVehicle& v = *cars[i];
                const bool racing = v.isStarted && !v.isFinished;
                stillFor[i] = racing && v.carSpeed < 5 ? stillFor[i] + c.frameTime : 0;
                longestStill[i] = std::max(longestStill[i], stillFor[i]);
                highest[i] = std::max(highest[i], v.transform().position().y - gridHeight[i]);
            }
        }
        const std::vector<CarResult> results = recorder.results();
        ASSERT_EQ(results.size(), 6u);
        for (const CarResult& r : results) {
            SCOPED_TRACE(r.nickname);
            EXPECT_TRUE(r.finished);
            EXPECT_TRUE(std::isfinite(r.finishTime) && std::isfinite(r.averageSpeed) &&
                        std::isfinite(r.damageTaken));
        }
        for (size_t i = 0; i < cars.size(); ++i) {
            SCOPED_TRACE(cars[i]->nickName);
            // A car stuck below 5 km/h respawns after respawnTime; a second more is the most allowed.
            EXPECT_LE(longestStill[i], cars[i]->respawnTime + 1);
            EXPECT_LE(highest[i], c.maxRise);
        }
        world.reset();
        CustomEventHandler::clearAll();
    }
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

// The registry collects the waypoints that the track builder makes; listed before the track in
// the scene file, it must still find them, and the race must be the same.
TEST(Level1RaceTest, TheRegistryBeforeTheTrackGivesTheSameRace) {
    std::ifstream in(IRONLAP_SOURCE_DIR "/assets/scenes/Level1.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string registry = "  { \"template\": \"templates/race/TrackData.json\" },\n";
    const size_t at = scene.find(registry);
    ASSERT_NE(at, std::string::npos);
    scene.erase(at, registry.size());
    scene.insert(scene.find("[\n") + 2, registry);
    ASSERT_LT(scene.find(registry), scene.find("templates/race/Track.json"));
    const std::string file =
        ::testing::TempDir() + "Level1RegistryFirst-" + std::to_string(getpid()) + ".json";
    std::ofstream(file) << scene;

    const RaceRun usual = raceLevel1(2, 90);
    const RaceRun registryFirst = raceLevel1(2, 90, file);
    ASSERT_EQ(usual.cars.size(), 6u);
    ASSERT_EQ(registryFirst.cars.size(), 6u);
    EXPECT_EQ(registryFirst.warnings, usual.warnings);
    EXPECT_EQ(registryFirst.gameSeconds, usual.gameSeconds);
    for (size_t i = 0; i < usual.cars.size(); ++i) {
        SCOPED_TRACE(usual.cars[i].nickname);
        EXPECT_TRUE(registryFirst.cars[i].finished);
        EXPECT_EQ(registryFirst.cars[i].finishOrder, usual.cars[i].finishOrder);
        EXPECT_EQ(registryFirst.cars[i].finishTime, usual.cars[i].finishTime);
        EXPECT_EQ(registryFirst.cars[i].offRoad, usual.cars[i].offRoad);
    }
}

TEST(Level1RaceTest, ATrackThatCanNotBeBuiltMarksTheSceneBroken) {
    // Level1 with its track file replaced: outside the asset folder, missing, or refused by the
    // track's checks. The scene itself loads, but it is reported broken so that the simulator
    // stops at once instead of racing an empty scene to its time limit.
    std::ifstream in(IRONLAP_SOURCE_DIR "/assets/scenes/Level1.json");
    const std::string level1((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::pair<const char*, const char*> cases[] = {
        {"/etc/hostname", "TrackBuilder.trackFile: '/etc/hostname' must stay inside the asset folder"},
        {"../../../etc/hostname", "must stay inside the asset folder"},
        {"tracks/Missing.track.json", "tracks/Missing.track.json: cannot open the file"},
        {"scenes/Startup.json", "scenes/Startup.json: name: missing"},
    };
    for (const auto& [trackFile, expected] : cases) {
        SCOPED_TRACE(trackFile);
        std::string text = level1;
        const std::string original = "tracks/Level1.track.json";
        text.replace(text.find(original), original.size(), trackFile);
        const std::string file = ::testing::TempDir() + "BrokenTrack-" + std::to_string(getpid()) + ".json";
        std::ofstream(file) << text;
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        DiagnosticCapture diagnostics;
        auto world = makeHeadlessWorld({1, false}, nullptr);
        world->loadSceneFile(file, "Level1");
        EXPECT_EQ(world->brokenSceneLoads(), 1);
        EXPECT_TRUE(diagnostics.has(Severity::Error, expected)) << diagnostics.entries().front().text;
        world.reset();
        CustomEventHandler::clearAll();
    }
}

}  // namespace
}  // namespace ironlap
