#pragma once
// A sphere-shaped collider.

#include "platform/physics/Collider.h"

namespace ironlap {

/// A sphere around the collider's centre; the object's largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    /// Radius, m (before the object's scale).
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;
    static void describe(ComponentType<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace ironlap
