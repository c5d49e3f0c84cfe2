/*
 * Holds the points of a convex hull and lends them to the physics code through the shape.
 */
#include "platform/physics/ConvexCollider.h"

namespace ironlap {

void ConvexCollider::setPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    shapeChanged();
}

ColliderShape ConvexCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Convex;
    // Borrowed, not copied: the pointer must not outlive this collider.
    s.points = &points_;
    return s;
}

void ConvexCollider::describe(ComponentType<ConvexCollider>& t) {
    t.name("ConvexCollider").field("points", &ConvexCollider::points_);
    describeCommon(t);
}

}  // namespace ironlap
