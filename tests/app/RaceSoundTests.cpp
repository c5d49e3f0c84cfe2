// Level1 heard: the race scene played headless through OpenAL's loopback device, as a player's
// ears would hear it, and the music carried across a retry of the race.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/GameSetup.h"
#include "audio/SoundOptions.h"
#include "core/CustomEventHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "support/SoundLevel.h"

namespace ironlap {
namespace {

constexpr int kRate = 48000;  // the loopback device's default
constexpr int kFrameSamples = kRate / 60;

TEST(RaceSoundTest, Level1IsHeardFromTheCountdownOnAndItsMusicPlaysOnAcrossARetry) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    settingsStore().setFloat("musicVolume", 0);  // the beeps are listened for without the music
    DiagnosticCapture quiet;
    auto world = makeHeadlessWorld({3, false, true});
    auto* mix = dynamic_cast<OpenAlBackend*>(&world->system<AudioSystem>()->backend());
    ASSERT_NE(mix, nullptr) << "no loopback device";
    ASSERT_TRUE(world->loadSceneNow("Level1"));

    // The countdown's beeps (660 Hz) and "GO!" (990 Hz), frame by frame: a tone starts where it
    // rises above 0.05 after at least 0.1 s below 0.01.
    struct Onsets {
        double hz;
        std::vector<double> at;
        int quietFrames = 6;
        void listen(const std::vector<float>& block, double t) {
            const float level = testing::levelAt(testing::mono(block), hz);
            if (level > 0.05f && quietFrames >= 6) at.push_back(t);
            quietFrames = level < 0.01f ? quietFrames + 1 : 0;
        }
    };
    Onsets beeps{660, {}}, go{990, {}};
    float peak = 0;
    while (world->time().timeSinceSceneLoad < 5.5) {
        world->runFrame(1.0f / 60);
        const std::vector<float> block = mix->render(kFrameSamples);
        for (float s : block) peak = std::max(peak, std::abs(s));
        beeps.listen(block, world->time().timeSinceSceneLoad);
        go.listen(block, world->time().timeSinceSceneLoad);
    }
    // "3", "2", "1" at 2, 3 and 4 s after the race flow's first frame, "GO!" at 5 s (the "1" that
    // "GO!" plays is replaced by the start sound in the same frame and never sounds).
    ASSERT_EQ(beeps.at.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(beeps.at[i], 2.0 + static_cast<double>(i), 2.5 / 60) << i;
    ASSERT_EQ(go.at.size(), 1u);
    EXPECT_NEAR(go.at[0], 5.0, 2.5 / 60);
    // The racing cars and the countdown, mixed: heard, and every sample a number. (The mix may
    // go past full scale when five guns fire at once at the start; a real device's output
    // limiter takes that.)
    bool numbers = true;
    for (int i = 0; i < 6 * 60; ++i) {
        world->runFrame(1.0f / 60);
        for (float s : mix->render(kFrameSamples)) {
            numbers = numbers && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
        }
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_TRUE(numbers);

    // The music: one source, kept when the race is retried, playing on without a restart.
    SoundOptions* options = SoundOptions::Instance.get();
    ASSERT_NE(options, nullptr);
    SoundSource* music = options->music();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());
    const VoiceId voice = music->voice();
    for (int retry = 1; retry <= 2; ++retry) {
        ASSERT_TRUE(world->loadSceneNow("Level1"));
        for (int i = 0; i < 120; ++i) {
            world->runFrame(1.0f / 60);
            mix->render(kFrameSamples);
        }
        EXPECT_EQ(SoundOptions::Instance.get(), options) << retry;
        ASSERT_EQ(options->music(), music) << retry;
        EXPECT_TRUE(music->isPlaying()) << retry;
        EXPECT_EQ(music->voice(), voice) << "retry " << retry << ": the music was not started again";
    }
    EXPECT_EQ(quiet.count(Severity::Error), 0) << (quiet.entries().empty() ? "" : quiet.entries()[0].text);
    world.reset();
    CustomEventHandler::clearAll();
}

}  // namespace
}  // namespace ironlap
