#pragma once
// Base of every collider component. A collider gives its scene object a solid shape (or a trigger
// volume). It belongs to the nearest RigidBody on its own object or above it; with none it is
// static scenery. A body's colliders on child objects (a car's "CarCollidersSet") stay fixed
// relative to the body: their poses are read when the body's set of colliders changes.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ironlap {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderRecord;
}

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};  ///< m
    Vec3 max{0};  ///< m
    Vec3 centre() const { return (min + max) * 0.5f; }
    /// The point of the box nearest to `point` (the point itself when inside).
    Vec3 closestPoint(Vec3 point) const { return glm::clamp(point, min, max); }
    bool contains(Vec3 point) const { return closestPoint(point) == point; }
};

/// The shape a collider describes, in its object's frame before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Convex, Mesh };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};                     ///< box, m
    float radius = 0.5f;                        ///< sphere and capsule, m
    float height = 2;                           ///< capsule, m, end to end including the caps
    int axis = 1;                               ///< capsule: 0 along x, 1 along y, 2 along z
    const std::vector<Vec3>* points = nullptr;  ///< convex hull points, mesh vertices
    const std::vector<int>* indices = nullptr;  ///< mesh: three vertex indices per triangle
};

/// A solid shape or trigger volume on a scene object.
class Collider : public Component {
public:
    ~Collider() override;

    /// True for a trigger volume: it reports colliders that enter and leave it and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// Offset of the shape's centre in the object's frame, m.
    Vec3 centre() const { return centre_; }
    void setCentre(Vec3 centre);
    /// Friction coefficient (the two colliders' coefficients are multiplied).
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Restitution: 0 no bounce, 1 a full bounce (multiplied like the friction).
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);

    /// The rigid body this collider moves with, or null for static scenery.
    RigidBody* attachedBody() const;
    /// The object that stands for this collider in contacts: its body's object, else its own.
    SceneObject& owner() const;
    /// World-space box around the shape at the object's present pose.
    Bounds bounds() const;

    /// The shape in the object's frame (used by the physics world to build its Bullet shape).
    virtual ColliderShape shape() const = 0;

    /// Adds the fields every collider shares to a subclass's description.
    template <class C>
    static void describeCommon(ComponentType<C>& t) {
        t.template field<bool>("isTrigger", &C::isTrigger_)
            .template field<Vec3>("centre", &C::centre_)
            .template field<float>("friction", &C::friction_)
            .template field<float>("restitution", &C::restitution_);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    /// Subclasses call this when a shape parameter changes at run time.
    void shapeChanged();

    bool isTrigger_ = false;
    Vec3 centre_{0};
    float friction_ = 0.5f;
    float restitution_ = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;           ///< set while registered
    detail::ColliderRecord* record_ = nullptr;  ///< the world's record while registered
};

}  // namespace ironlap
