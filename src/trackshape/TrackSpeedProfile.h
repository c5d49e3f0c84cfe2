#pragma once
// The highest speed at which a car can still take everything ahead of it, at every sample of the
// centreline. A car keeps to a circle of radius r while its sideways acceleration v²/r stays within
// the tyres' grip a, so the turn itself allows v = sqrt(a·r). Before the turn the car must shed the
// extra speed: braking at a deceleration b over a distance d takes v down to sqrt(v² − 2·b·d), so
// a point d metres before the turn allows sqrt(v_turn² + 2·b·d). The profile is the smallest of
// those limits over everything ahead.

#include <vector>

#include "trackshape/TrackCentreline.h"

namespace ironlap {

/// Speed limits along the centreline, in m/s, one per centreline sample.
class TrackSpeedProfile {
public:
    static constexpr float kGravity = 9.81f;  ///< m/s² per g

    /// Limits for a car with `lateralGrip` g of sideways grip and `braking` g of deceleration.
    static TrackSpeedProfile build(const TrackCentreline& line, float lateralGrip, float braking);

    /// Limit at each sample, m/s.
    const std::vector<float>& limits() const { return limits_; }
    /// Smallest limit over the stretch [from, from + span] (may wrap), m/s.
    float minOver(const TrackCentreline& line, float from, float span) const;

private:
    std::vector<float> limits_;
};

}  // namespace ironlap
