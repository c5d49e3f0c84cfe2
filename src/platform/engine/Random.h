#pragma once
// The World's seeded random generator (xoshiro128**): the same seed gives the same race.

#include <cstdint>

namespace ironlap {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next();
    /// Uniform in [0, 1).
    float value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform float in [min, max).
    float range(float min, float max) { return min + (max - min) * value(); }
    /// Uniform integer in [min, max); min when max <= min.
    int range(int min, int max);

private:
    uint32_t s_[4];
};

}  // namespace ironlap
