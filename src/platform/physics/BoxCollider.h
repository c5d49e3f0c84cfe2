#pragma once
// A box-shaped collider.

#include "platform/physics/Collider.h"

namespace ironlap {

/// A box centred on the collider's centre, aligned with its object's axes.
class BoxCollider : public Collider {
public:
    /// Full size along the object's x, y and z axes, m (before the object's scale).
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

    ColliderShape shape() const override;
    static void describe(ComponentType<BoxCollider>& t);

private:
    Vec3 size_{1};
};

}  // namespace ironlap
