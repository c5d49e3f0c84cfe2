#pragma once
// The position, rotation and scale of a scene object, local to its parent, with world-frame views.

#include "platform/engine/Math.h"

namespace ironlap {

class SceneObject;

/// Transform of one scene object. Local values are stored; world values are derived through the
/// parent chain and cached until this object or an ancestor moves.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    // Local frame (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        markDirty();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        markDirty();
    }
    /// Local Euler angles in degrees (see quatFromEuler for the order).
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = quatFromEuler(degrees);  // already unit length
        markDirty();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markDirty();
    }

    // World frame.
    Vec3 position() const { return Vec3(localToWorld()[3]); }
    void setPosition(Vec3 p);
    Quat rotation() const {
        refresh();
        return worldRotation_;
    }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    /// Sets world position and rotation together (cheaper than two calls).
    void setPositionAndRotation(Vec3 p, Quat q);
    /// Product of the scales up the parent chain (ignores rotation skew).
    Vec3 lossyScale() const;

    /// Object-to-world matrix.
    const Mat4& localToWorld() const {
        refresh();
        return world_;
    }
    const Mat4& worldToLocal() const;

    /// The object's axes in world space (unit length).
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    /// Point and direction conversions between this object's frame and the world.
    Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    /// Marks the cached world values of this object and everything below it as stale.
    void markDirty();

    /// Turns the object so that its forward points at `target`, its up leaning to `up`.
    void lookAt(Vec3 target, Vec3 up = kUp);
    /// Rotates by Euler angles in degrees about the object's own axes.
    void rotateLocal(Vec3 degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }

private:
    void refresh() const {
        if (dirty_) recompute();
    }
    void recompute() const;

    SceneObject& owner_;
    // Cache of the world values. A clean transform has clean ancestors, so marking stops early
    // at a transform that is already dirty.
    mutable Mat4 world_{1};
    mutable Mat4 inverse_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
};

}  // namespace ironlap
