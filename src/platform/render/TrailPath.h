#pragma once
// The points a moving object leaves behind for a trail: newest first, each dropped when it is
// older than the trail's time.

#include <deque>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace ironlap {

/// How a trail looks.
struct TrailSettings {
    float time = 0.5f;               ///< s a point stays; 0 hides the trail
    float startWidth = 0.5f;         ///< m at the head
    float endWidth = 0;              ///< m at the tail
    Vec4 startColour{1};             ///< at the head
    Vec4 endColour{1, 1, 1, 0};      ///< at the tail
    float minVertexDistance = 0.1f;  ///< m the head moves before a new point is laid
    bool emitting = true;            ///< false: no new points (the old ones fade out)
    BlendMode blend = BlendMode::Transparent;
};

class TrailPath {
public:
    /// Lays a point at `head` when it moved far enough, drops the points older than the trail's time.
    void update(const TrailSettings& settings, Vec3 head, double now);
    void clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }
    /// The ribbon's points from `head` (the object now) to the tail, with width and colour by age.
    void buildVertices(const TrailSettings& settings, Vec3 head, double now,
                       std::vector<TrailVertex>& out) const;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::deque<Point> points_;  // front = newest
};

}  // namespace ironlap
