#pragma once
// A collider whose shape is the convex hull of a set of points (a car body, a rock).

#include <vector>

#include "platform/physics/Collider.h"

namespace ironlap {

/// The convex hull of points given in the object's frame (at least four, not all in a plane).
class ConvexCollider : public Collider {
public:
    /// Hull points in the object's frame, m.
    const std::vector<Vec3>& points() const { return points_; }
    void setPoints(std::vector<Vec3> points);

    ColliderShape shape() const override;
    static void describe(ComponentType<ConvexCollider>& t);

private:
    std::vector<Vec3> points_;
};

}  // namespace ironlap
