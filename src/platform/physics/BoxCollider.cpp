/*
 * Stores a box's full size and describes it to the physics code by half extents, measured from the
 * centre to each face.
 */
#include "platform/physics/BoxCollider.h"

namespace ironlap {

void BoxCollider::setSize(Vec3 size) {
    // The sign is dropped: -2 is stored as 2.
    size_ = glm::abs(size);
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

void BoxCollider::describe(ComponentType<BoxCollider>& t) {
    t.name("BoxCollider").field("size", &BoxCollider::size_);
    describeCommon(t);
}

}  // namespace ironlap
