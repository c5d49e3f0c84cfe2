#pragma once
// A world for the game's sound components: the real assets folder, a fresh in-memory settings
// store, a cleared event bus, every diagnostic captured, and a sound output that is either the
// silent recorder (what was started, with what volume and pitch) or OpenAL's loopback device
// (what a listener hears, rendered one game frame at a time: 800 samples at 48 kHz per 1/60 s).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CustomEventHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "support/RaceWorld.h"
#include "support/SoundLevel.h"

namespace ironlap::testing {

constexpr int kMixRate = 48000;
constexpr int kFrameSamples = kMixRate / 60;
/// The share of a centred mono source that OpenAL Soft mixes into each of two channels (−4.5 dB).
constexpr float kMonoShare = 0.5957f;
/// What one channel of the mix reads for a tone of the test clips' amplitude (0.5) played at `volume`.
constexpr float heardLevel(float volume) {
    return volume * 0.5f * kMonoShare;
}

/// A looping-safe sine tone: `seconds` long at a whole number of hertz, mono, 22,050 Hz.
inline std::shared_ptr<const SoundClip> toneClip(std::string name, int hz, double seconds = 1.0,
                                                 float amplitude = 0.5f) {
    const int rate = 22050;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               std::sin(2 * kPi * static_cast<float>(hz) * static_cast<float>(i) / static_cast<float>(rate));
    return SoundClip::fromSamples(std::move(name), std::move(s), rate);
}

inline float rmsOf(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

class GameAudioTest : public ::testing::Test {
protected:
    ScopedMemoryStore store;
    DiagnosticCapture diagnostics;
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    AudioSystem* audio = nullptr;
    OpenAlBackend* loopback = nullptr;  ///< set by useLoopback()
    std::vector<float> lastMix;         ///< what frames() mixed, when on the loopback device

    GameAudioTest() { CustomEventHandler::clearAll(); }
    ~GameAudioTest() override { CustomEventHandler::clearAll(); }

    /// The silent recorder as the output.
    NullAudioBackend& useRecorder() {
        audio = &world.addSystem(std::make_unique<AudioSystem>());
        return *audio->nullBackend();
    }
    /// OpenAL's loopback device as the output (no sound card needed).
    void useLoopback() {
        auto device = OpenAlBackend::openLoopback(kMixRate);
        ASSERT_NE(device, nullptr) << "no loopback device";
        loopback = device.get();
        audio = &world.addSystem(std::make_unique<AudioSystem>(std::move(device)));
    }
    /// A generated clip, known to every source by its name.
    void addTone(const std::string& name, int hz, double seconds = 1.0) {
        audio->addClip(toneClip(name, hz, seconds));
    }

    /// Runs `n` frames of 1/60 s; on the loopback device returns what was heard meanwhile (stereo).
    const std::vector<float>& frames(int n) {
        lastMix.clear();
        for (int i = 0; i < n; ++i) {
            world.runFrame(kFrame);
            if (loopback) {
                const std::vector<float> part = loopback->render(kFrameSamples);
                lastMix.insert(lastMix.end(), part.begin(), part.end());
            }
        }
        return lastMix;
    }
    /// The left channel of the next `n` frames.
    std::vector<float> hear(int n) { return mono(frames(n)); }
};

}  // namespace ironlap::testing
