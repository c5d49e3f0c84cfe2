/*
 * Builds a closed, evenly spaced centreline from control points and answers distance queries on
 * it. The build samples a spline finely, measures its length, resamples it at equal distances and
 * only then derives directions, curvature and banked frames, because these need the neighbours'
 * final positions. Queries wrap their distance onto the lap, find a sample from the even step and
 * blend it with the next one.
 */
#include "trackshape/TrackCentreline.h"

#include <algorithm>
#include <cmath>

namespace ironlap {
namespace {

using DVec3 = glm::dvec3;

constexpr double kDenseStep = 0.2;      // metres between the fine samples of the spline
constexpr float kCurvatureSpan = 3.0f;  // metres either side over which the curvature is measured

struct DenseSample {
    DVec3 position;
    int segment;
    double u;  // 0..1 within the segment
};

// One segment of a centripetal Catmull-Rom spline (Barry and Goldman's pyramid), from p1 to p2.
class CatmullRomSegment {
public:
    // The knots are running sums starting from 0 at p0, so each builds on the one before.
    CatmullRomSegment(DVec3 p0, DVec3 p1, DVec3 p2, DVec3 p3) : p0_(p0), p1_(p1), p2_(p2), p3_(p3) {
        t1_ = knot(p0, p1);
        t2_ = t1_ + knot(p1, p2);
        t3_ = t2_ + knot(p2, p3);
    }
    // u in [0, 1] runs from p1 to p2.
    DVec3 evaluate(double u) const {
        const double t = t1_ + (t2_ - t1_) * u;
        // The first and third blends run outside their own knot interval here, so they
        // extrapolate; the later blends weigh them so that the curve meets p1 and p2 exactly.
        const DVec3 a1 = mix(p0_, p1_, 0, t1_, t);
        const DVec3 a2 = mix(p1_, p2_, t1_, t2_, t);
        const DVec3 a3 = mix(p2_, p3_, t2_, t3_, t);
        const DVec3 b1 = mix(a1, a2, 0, t2_, t);
        const DVec3 b2 = mix(a2, a3, t1_, t3_, t);
        return mix(b1, b2, t1_, t2_, t);
    }

private:
    // Centripetal parameterisation: knot intervals grow with the square root of the distance.
    static double knot(DVec3 a, DVec3 b) { return std::max(std::sqrt(glm::length(b - a)), 1e-6); }
    static DVec3 mix(DVec3 a, DVec3 b, double ta, double tb, double t) {
        return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    }
    DVec3 p0_, p1_, p2_, p3_;
    double t1_ = 0, t2_ = 0, t3_ = 0;
};

DVec3 toVec(const TrackControlPoint& p) {
    return {p.x, p.y, p.z};
}

// The slope is zero at both ends, so width and bank pass through a control point without a kink.
float smooth(float a, float b, double u) {
    const double s = u * u * (3 - 2 * u);
    return static_cast<float>(a + (b - a) * s);
}

// Signed curvature of the circle through three points, seen from above; positive turns right
// (x right, z forward: a turn from +z towards +x).
float curvatureThrough(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // These vectors hold x in x and z in y.
    const glm::vec2 ab{b.x - a.x, b.z - a.z};
    const glm::vec2 bc{c.x - b.x, c.z - b.z};
    const glm::vec2 ac{c.x - a.x, c.z - a.z};
    const float cross = ab.y * bc.x - ab.x * bc.y;
    const float denom = glm::length(ab) * glm::length(bc) * glm::length(ac);
    if (denom < 1e-9f) return 0;
    // Four times the triangle's area over the product of its sides. For (0,0), (10,10), (20,0) in
    // x and z, cross is 200 and denom 4000, giving 0.1: a right turn of radius 10 m.
    const float k = 2 * cross / denom;
    return std::abs(k) < 1e-5f ? 0.0f : k;  // radius beyond 100 km counts as straight
}

}  // namespace

glm::quat TrackCentrePoint::rotation() const {
    return glm::quat_cast(glm::mat3(right, up, forward));
}

TrackCentreline TrackCentreline::build(const std::vector<TrackControlPoint>& points, float step) {
    TrackCentreline line;
    const int n = static_cast<int>(points.size());
    // The empty line has length 0, and the queries below check for that.
    if (n < 3) return line;

    // 1. Walk the spline finely, segment by segment, around the closed loop.
    std::vector<DenseSample> dense;
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index of the previous point from going negative at
        // i 0.
        const CatmullRomSegment seg(toVec(points[(i + n - 1) % n]), toVec(points[i]),
                                    toVec(points[(i + 1) % n]), toVec(points[(i + 2) % n]));
        const double chord = glm::length(toVec(points[(i + 1) % n]) - toVec(points[i]));
        // A 3 m chord would give 15 samples and is raised to 32; a 10 m chord gives 50.
        const int m = std::max(32, static_cast<int>(std::ceil(chord / kDenseStep)));
        // Stops short of u 1, because that position is the next segment's u 0 and would be stored
        // twice.
        for (int j = 0; j < m; ++j) dense.push_back({seg.evaluate(double(j) / m), i, double(j) / m});
    }
    const size_t d = dense.size();
    // One entry more than there are samples: the last holds the length including the closing step.
    std::vector<double> along(d + 1, 0.0);
    for (size_t j = 0; j < d; ++j)
        along[j + 1] = along[j] + glm::length(dense[(j + 1) % d].position - dense[j].position);
    const double total = along[d];
    // The exact comparison holds because j 0 gives exactly 0, once per segment, so entry i belongs
    // to control point i.
    for (size_t k = 0; k < d; ++k)
        if (dense[k].u == 0.0) line.pointDistances_.push_back(static_cast<float>(along[k]));

    // 2. Resample evenly by arc length.
    const int count = std::max(16, static_cast<int>(std::lround(total / step)));
    line.length_ = static_cast<float>(total);
    // The step is stretched to fit the loop: 1000.4 m at a wanted 1 m gives 1000 samples 1.0004 m
    // apart.
    line.step_ = static_cast<float>(total / count);
    line.samples_.resize(count);
    // Never reset, since s only grows from sample to sample.
    size_t j = 0;
    for (int k = 0; k < count; ++k) {
        const double s = total * k / count;
        while (j + 1 < d && along[j + 1] <= s) ++j;
        const DenseSample& a = dense[j];
        const DenseSample& b = dense[(j + 1) % d];
        const double f = (s - along[j]) / std::max(along[j + 1] - along[j], 1e-12);
        // The next segment's first sample carries u 0 but stands for this segment's end. Between
        // 0.98 and that sample, halfway must give 0.99, not 0.49.
        const double uB = b.segment == a.segment ? b.u : 1.0;
        const double u = a.u + (uB - a.u) * f;
        const TrackControlPoint& from = points[a.segment];
        const TrackControlPoint& to = points[(a.segment + 1) % n];
        TrackCentrePoint& p = line.samples_[k];
        p.distance = static_cast<float>(s);
        p.position = glm::vec3(a.position + (b.position - a.position) * f);
        p.segment = a.segment;
        p.width = smooth(from.width, to.width, u);
        p.bank = smooth(from.bank, to.bank, u);
    }

    // 3. Frames and curvature from the neighbouring samples.
    const int h = std::max(1, static_cast<int>(std::lround(kCurvatureSpan / line.step_)));
    for (int k = 0; k < count; ++k) {
        TrackCentrePoint& p = line.samples_[k];
        const glm::vec3 prev = line.samples_[(k + count - 1) % count].position;
        const glm::vec3 next = line.samples_[(k + 1) % count].position;
        p.forward = glm::normalize(next - prev);
        // Measured over h samples either side rather than one, 3 of them at a 1 m step.
        p.curvature = curvatureThrough(line.samples_[(k + count - h) % count].position, p.position,
                                       line.samples_[(k + h) % count].position);
        p.flatRight = glm::normalize(glm::vec3(p.forward.z, 0, -p.forward.x));
        const glm::vec3 flatUp = glm::cross(p.forward, p.flatRight);
        const float bank = glm::radians(p.bank);
        // A positive bank lowers the right vector, as flatUp is subtracted.
        p.right = glm::normalize(p.flatRight * std::cos(bank) - flatUp * std::sin(bank));
        p.up = glm::normalize(glm::cross(p.forward, p.right));
    }
    return line;
}

float TrackCentreline::wrap(float distance) const {
    if (length_ <= 0) return 0;
    float s = std::fmod(distance, length_);
    if (s < 0) s += length_;
    // A tiny negative distance plus the length can round up to the length itself, which must count
    // as 0.
    return s >= length_ ? 0.0f : s;
}

int TrackCentreline::sampleIndex(float distance) const {
    if (samples_.empty()) return 0;
    const int n = static_cast<int>(samples_.size());
    // Rounding in the division could yield n, one past the last sample.
    return std::clamp(static_cast<int>(wrap(distance) / step_), 0, n - 1);
}

TrackCentrePoint TrackCentreline::at(float distance) const {
    if (samples_.empty()) return {};
    const float s = wrap(distance);
    const int n = static_cast<int>(samples_.size());
    const int k = sampleIndex(s);
    const TrackCentrePoint& a = samples_[k];
    // After the last sample comes the first, closing the lap.
    const TrackCentrePoint& b = samples_[(k + 1) % n];
    const float f = std::clamp((s - a.distance) / step_, 0.0f, 1.0f);
    // The segment is not blended; it stays that of the earlier sample.
    TrackCentrePoint p = a;
    p.distance = s;
    p.position = glm::mix(a.position, b.position, f);
    p.forward = glm::normalize(glm::mix(a.forward, b.forward, f));
    p.right = glm::normalize(glm::mix(a.right, b.right, f));
    p.flatRight = glm::normalize(glm::vec3(p.forward.z, 0, -p.forward.x));
    p.up = glm::normalize(glm::cross(p.forward, p.right));
    p.right = glm::cross(p.up, p.forward);  // keep the frame exactly orthonormal
    p.width = a.width + (b.width - a.width) * f;
    p.bank = a.bank + (b.bank - a.bank) * f;
    p.curvature = a.curvature + (b.curvature - a.curvature) * f;
    return p;
}

float TrackCentreline::minRadius(float from, float span) const {
    float best = std::numeric_limits<float>::infinity();
    if (samples_.empty()) return best;
    const int n = static_cast<int>(samples_.size());
    const int first = sampleIndex(from);
    // One more than the steps in the span, to count the starting sample too: 10 m at a 1 m step
    // looks at 11. The cap at n keeps a long span to one lap.
    const int steps = std::min(n, static_cast<int>(std::ceil(std::max(span, 0.0f) / step_)) + 1);
    for (int i = 0; i < steps; ++i) best = std::min(best, samples_[(first + i) % n].radius());
    return best;
}

}  // namespace ironlap
