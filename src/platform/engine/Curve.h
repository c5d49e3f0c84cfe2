#pragma once
// A curve of keys over time, as authored in scenes (torque blends, pitch curves).

#include <vector>

namespace ironlap {

/// One key of a curve. Tangents are slopes (value per unit of time).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A piecewise cubic Hermite curve; before the first key and after the last it is flat.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    std::vector<CurveKey>& keys() { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace ironlap
