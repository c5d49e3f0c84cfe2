#pragma once
// A world with a null sound output, a fixed frame time and helpers for generated clips.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"

namespace ironlap::testing {

constexpr float kFrame = 1.0f / 60.0f;

/// A sine tone of `seconds` at `hz`, mono, 8 kHz unless told.
inline std::shared_ptr<const SoundClip> tone(std::string name, double seconds, float hz = 440,
                                             int rate = 8000, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * kPi * hz * static_cast<float>(i) / static_cast<float>(rate));
    return SoundClip::fromSamples(std::move(name), std::move(s), rate);
}

/// Writes a 16-bit mono PCM WAV file.
inline void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

/// A source on a new object of `world` playing a looping tone (one second at 441 Hz: a whole number
/// of cycles, so the loop is seamless).
inline SoundSource& playLoop(World& world, const std::string& name, int rate = 22050) {
    SoundSource& s = world.createObject(name).addComponent<SoundSource>();
    s.setClip(tone(name, 1.0, 441, rate));
    s.loop = true;
    s.play();
    return s;
}

/// Root mean square of `samples`.
inline float rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

/// One channel (0 left, 1 right) of an interleaved stereo mix.
inline std::vector<float> channel(const std::vector<float>& stereo, size_t which) {
    std::vector<float> out;
    out.reserve(stereo.size() / 2);
    for (size_t i = which; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

/// The frequency of a steady tone, Hz, from the time between its first and last rising zero
/// crossings (placed between samples by linear interpolation). 0 with fewer than two crossings.
inline double toneFrequency(const std::vector<float>& mono, int rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < mono.size(); ++i)
        if (mono[i - 1] < 0 && mono[i] >= 0) {
            const double at = static_cast<double>(i - 1) + mono[i - 1] / (mono[i - 1] - mono[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

class AudioTest : public ::testing::Test {
protected:
    World world;
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>());
    NullAudioBackend& out = *audio.nullBackend();

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
    SoundSource& source(const std::string& name = "Speaker") {
        return world.createObject(name).addComponent<SoundSource>();
    }
};

}  // namespace ironlap::testing
