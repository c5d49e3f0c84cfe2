/*
 * Describes a sphere to the collider base by its unscaled radius, and reports a changed radius
 * through shapeChanged() once it is stored.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace ironlap {

void SphereCollider::setRadius(float radius) {
    // A radius of -2 becomes 2.
    radius_ = std::abs(radius);
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

void SphereCollider::describe(ComponentType<SphereCollider>& t) {
    t.name("SphereCollider").field("radius", &SphereCollider::radius_);
    describeCommon(t);
}

}  // namespace ironlap
