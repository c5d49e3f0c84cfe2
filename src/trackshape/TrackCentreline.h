#pragma once
// The smooth closed centreline through a track's control points (a centripetal Catmull-Rom
// spline, which neither overshoots nor loops at uneven point spacing), sampled every metre or so
// by arc length, with the road's frame, width, bank and curvature at each sample.

#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "trackshape/TrackFile.h"

namespace ironlap {

/// The centreline at one distance along the lap.
struct TrackCentrePoint {
    float distance = 0;            ///< metres along the centreline from points[0]
    glm::vec3 position{0};         ///< centre of the road surface
    glm::vec3 forward{0, 0, 1};    ///< unit tangent along the racing direction (follows slopes)
    glm::vec3 right{1, 0, 0};      ///< unit vector across the road surface to the right (follows the bank)
    glm::vec3 up{0, 1, 0};         ///< unit normal of the road surface
    glm::vec3 flatRight{1, 0, 0};  ///< horizontal unit vector to the right of the forward direction
    float width = 0;               ///< road width, metres
    float bank = 0;                ///< degrees, positive tips the road down to the right
    float curvature = 0;           ///< 1/metres in the horizontal plane; positive turns right
    int segment = 0;               ///< control point this sample follows (between points[i] and points[i+1])

    /// Turn radius in metres; infinity on a straight.
    float radius() const {
        return curvature == 0 ? std::numeric_limits<float>::infinity()
                              : 1.0f / (curvature < 0 ? -curvature : curvature);
    }
    /// The road's orientation: forward as z, right as x, up as y.
    glm::quat rotation() const;
};

/// The closed centreline of a track, evenly sampled by arc length.
class TrackCentreline {
public:
    TrackCentreline() = default;
    /// Builds the centreline through `points` (at least 3) with samples about `step` metres apart.
    static TrackCentreline build(const std::vector<TrackControlPoint>& points, float step = 1.0f);

    /// Length of the closed loop, metres.
    float length() const { return length_; }
    /// Distance between neighbouring samples, metres.
    float step() const { return step_; }
    const std::vector<TrackCentrePoint>& samples() const { return samples_; }

    /// Wraps any distance into [0, length).
    float wrap(float distance) const;
    /// The centreline at a distance (wrapped), interpolated between samples.
    TrackCentrePoint at(float distance) const;
    /// Index of the sample at or just before a distance (wrapped).
    int sampleIndex(float distance) const;
    /// Smallest turn radius over the stretch [from, from + span] (span ≥ 0, may wrap), metres.
    float minRadius(float from, float span) const;
    /// Distance along the lap of control point i, metres.
    float pointDistance(int i) const {
        return i >= 0 && i < int(pointDistances_.size()) ? pointDistances_[i] : 0;
    }

private:
    std::vector<TrackCentrePoint> samples_;
    std::vector<float> pointDistances_;
    float length_ = 0;
    float step_ = 1;
};

}  // namespace ironlap
