#include "trackshape/TrackSpeedProfile.h"

#include <algorithm>
#include <cmath>

namespace ironlap {

namespace {
constexpr float kUnlimited = 1000.0f;  // m/s: the speed "limit" of a straight
}

TrackSpeedProfile TrackSpeedProfile::build(const TrackCentreline& line, float lateralGrip, float braking) {
    TrackSpeedProfile profile;
    const auto& samples = line.samples();
    const int n = static_cast<int>(samples.size());
    if (n == 0) return profile;
    const float grip = lateralGrip * kGravity;
    const float decel = braking * kGravity;

    // What each turn allows by itself.
    std::vector<float>& v = profile.limits_;
    v.resize(n);
    int tightest = 0;
    for (int i = 0; i < n; ++i) {
        const float r = samples[i].radius();
        v[i] = std::isinf(r) ? kUnlimited : std::min(kUnlimited, std::sqrt(grip * r));
        if (v[i] < v[tightest]) tightest = i;
    }
    // Walking backwards from the tightest point once round the loop carries every turn's limit
    // back over its braking distance: nothing ahead of that point can ask for less.
    const float ds = line.step();
    for (int k = 1; k < n; ++k) {
        const int i = (tightest - k + n) % n;
        const int ahead = (i + 1) % n;
        v[i] = std::min(v[i], std::sqrt(v[ahead] * v[ahead] + 2 * decel * ds));
    }
    return profile;
}

float TrackSpeedProfile::minOver(const TrackCentreline& line, float from, float span) const {
    float best = kUnlimited;
    const int n = static_cast<int>(limits_.size());
    if (n == 0) return best;
    const int first = line.sampleIndex(from);
    const int steps = std::min(n, static_cast<int>(std::ceil(std::max(span, 0.0f) / line.step())) + 1);
    for (int i = 0; i < steps; ++i) best = std::min(best, limits_[(first + i) % n]);
    return best;
}

}  // namespace ironlap
