/*
 * Keeps a capsule's measures and builds its shape on request; each setter brings its value into
 * range and then reports the change.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace ironlap {

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::abs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    // A capsule cannot be shorter than its two caps: radius 0.5 with height 0.6 gives 1, a sphere.
    // height_ itself keeps 0.6.
    s.height = std::max(height_, 2 * radius_);
    // describe exposes the field itself, so a value may arrive without passing setDirection.
    s.axis = std::clamp(direction_, 0, 2);
    return s;
}

void CapsuleCollider::describe(ComponentType<CapsuleCollider>& t) {
    t.name("CapsuleCollider")
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
    describeCommon(t);
}

}  // namespace ironlap
