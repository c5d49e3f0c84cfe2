#pragma once
// A capsule-shaped collider: a cylinder with half-sphere ends.

#include "platform/physics/Collider.h"

namespace ironlap {

/// A capsule around the collider's centre, along one of its object's axes.
class CapsuleCollider : public Collider {
public:
    /// Radius of the cylinder and the ends, m.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Length from end to end, ends included, m (never below twice the radius).
    float height() const { return height_; }
    void setHeight(float height);
    /// The axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape shape() const override;
    static void describe(ComponentType<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace ironlap
