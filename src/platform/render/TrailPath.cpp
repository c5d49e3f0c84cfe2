/*
 * Keeps a trail's points in a deque and turns them into ribbon vertices. Call update before
 * buildVertices, which neither lays nor drops points.
 */
#include "platform/render/TrailPath.h"

#include <algorithm>

namespace ironlap {

void TrailPath::update(const TrailSettings& settings, Vec3 head, double now) {
    if (settings.time <= 0) {
        points_.clear();
        return;
    }
    while (!points_.empty() && now - points_.back().born > settings.time) points_.pop_back();
    if (!settings.emitting) return;
    // Measured from the last point laid, not the last head, so slow movement adds up until it
    // reaches the minimum.
    if (points_.empty() || glm::length(head - points_.front().position) >= settings.minVertexDistance)
        points_.push_front({head, now});
}

void TrailPath::buildVertices(const TrailSettings& settings, Vec3 head, double now,
                              std::vector<TrailVertex>& out) const {
    out.clear();
    if (settings.time <= 0 || points_.empty()) return;
    auto vertexAt = [&](Vec3 p, double born) {
        // Age as a fraction of the lifetime: 0.1 s old with time 0.5 gives 0.2, so a width going
        // from 0.5 to 0 is 0.4 there.
        const float t = std::clamp(static_cast<float>((now - born) / settings.time), 0.0f, 1.0f);
        return TrailVertex{p, settings.startWidth + (settings.endWidth - settings.startWidth) * t,
                           settings.startColour + (settings.endColour - settings.startColour) * t};
    };
    // While emitting the ribbon reaches the object itself; once stopped it ends at the last point.
    if (settings.emitting && glm::length(head - points_.front().position) > 1e-4f)
        out.push_back(vertexAt(head, now));
    for (const Point& p : points_) out.push_back(vertexAt(p.position, p.born));
    // A single point has no length to draw.
    if (out.size() < 2) out.clear();
}

}  // namespace ironlap
