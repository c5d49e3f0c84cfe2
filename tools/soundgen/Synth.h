#pragma once
// The sound generator's building blocks: mono sample buffers at 22,050 Hz, a seeded random source,
// filters, mixing and file writers. Everything is deterministic: the same code gives the same bytes.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ironlap::soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

/// Samples in `seconds`, rounded.
inline size_t samplesIn(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}
/// Time of sample `i`, s.
inline double timeOf(size_t i) {
    return static_cast<double>(i) / kRate;
}
/// Frequency of MIDI note `note`, Hz (69 is A 440).
inline double noteHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// A seeded xorshift generator: the same seed gives the same numbers on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    /// Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [-1, 1).
    double bipolar() { return uniform() * 2 - 1; }
    /// Uniform integer in [0, n).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

/// White noise of `n` samples.
Samples noise(size_t n, uint64_t seed);

/// A state-variable filter (trapezoidal form, stable at any cutoff).
class Filter {
public:
    enum class Kind { LowPass, BandPass, HighPass };
    Filter(Kind kind, double q = 0.707) : kind_(kind), q_(q) {}
    double step(double in, double hz);

private:
    Kind kind_;
    double q_;
    double ic1_ = 0, ic2_ = 0;
};

/// Runs `filter` over `s` with a cutoff that may change with time (`hz(t)`).
void filter(Samples& s, Filter::Kind kind, const std::function<double(double)>& hz, double q = 0.707);
/// The same for a loop: the filter runs over the buffer twice and keeps the second pass, so its state
/// at the start is the one it has at the end and the seam stays smooth.
void filterLoop(Samples& s, Filter::Kind kind, double hz, double q = 0.707);

/// Adds `b` × `gain` into `a` from sample `at`, growing `a` as needed.
void mix(Samples& a, const Samples& b, size_t at, double gain = 1);
/// Adds `b` × `gain` into the loop `a` from sample `at`; what runs past the end wraps to the start.
void mixWrapped(Samples& a, const Samples& b, size_t at, double gain = 1);
/// Scales `s` so that its largest magnitude is `peak`.
void normalise(Samples& s, double peak);
/// Multiplies every sample by `envelope(t)`.
void shape(Samples& s, const std::function<double(double)>& envelope);
/// A linear fade to zero over the last `seconds` (one-shots end without a click).
void fadeOut(Samples& s, double seconds);
/// Turns the loop `s` round so that it starts at a rising zero crossing: a voice that starts
/// playing it starts from silence, without a click. The loop itself is unchanged.
void startAtZeroCrossing(Samples& s);
/// Soft saturation: tanh(drive × x) / tanh(drive).
void saturate(Samples& s, double drive);

/// Writes 16-bit mono PCM WAV at kRate; samples are clamped to -1..1.
bool writeWav(const std::filesystem::path& file, const Samples& s);
/// Writes Ogg Vorbis (mono, kRate, VBR `quality` -0.1..1) with a fixed stream serial number.
bool writeOgg(const std::filesystem::path& file, const Samples& s, float quality, std::string& error);

}  // namespace ironlap::soundgen
