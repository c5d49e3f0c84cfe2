#pragma once
// Measuring what a test hears in a mix: the level of one tone, whatever else plays.

#include <algorithm>
#include <cmath>
#include <vector>

namespace ironlap::testing {

/// The amplitude of the `hz` component of `samples` at `rate` Hz (Goertzel over a Hann window): a
/// sine of amplitude a reads about a, whatever plays at frequencies a few window widths away.
inline float levelAt(const std::vector<float>& samples, double hz, int rate = 48000) {
    const size_t n = samples.size();
    if (n < 2) return 0;
    constexpr double kTwoPi = 6.283185307179586;
    const double w = kTwoPi * hz / rate;
    double s1 = 0, s2 = 0, windowSum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n - 1));
        windowSum += hann;
        const double s0 = samples[i] * hann + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return static_cast<float>(2 * std::sqrt(std::max(power, 0.0)) / windowSum);
}

/// One channel (0 left, 1 right) of an interleaved stereo mix.
inline std::vector<float> mono(const std::vector<float>& stereo, size_t which = 0) {
    std::vector<float> out;
    out.reserve(stereo.size() / 2);
    for (size_t i = which; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

}  // namespace ironlap::testing
