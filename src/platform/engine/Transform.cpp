/*
 * Turns world-space requests into stored local values and derives world values back from them on
 * demand. A setter converts its argument into the parent's frame, stores it and calls markDirty;
 * the next getter that needs a world value runs recompute, which first pulls the parent's cache up
 * to date through its own getters.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void Transform::recompute() const {
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1), localScale_);
    if (const SceneObject* p = owner_.parent()) {
        const Transform& pt = p->transform();
        world_ = pt.localToWorld() * local;
        worldRotation_ = glm::normalize(pt.rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    // Only flagged here; worldToLocal pays for the inversion when somebody asks for it.
    inverseDirty_ = true;
}

const Mat4& Transform::worldToLocal() const {
    refresh();
    if (inverseDirty_) {
        inverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return inverse_;
}

void Transform::markDirty() {
    // Below a dirty transform nothing is clean, because recomputing a child refreshes its parent
    // first, so the walk can end here.
    if (dirty_) return;
    dirty_ = true;
    for (SceneObject* c : owner_.children()) c->transform().markDirty();
}

void Transform::setPosition(Vec3 p) {
    if (const SceneObject* parent = owner_.parent())
        localPosition_ = parent->transform().inverseTransformPoint(p);
    else
        localPosition_ = p;
    markDirty();
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    if (const SceneObject* p = owner_.parent())
        localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * q);
    else
        localRotation_ = q;
    markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    if (const SceneObject* parent = owner_.parent()) {
        const Transform& pt = parent->transform();
        localPosition_ = pt.inverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(pt.rotation()) * glm::normalize(q));
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    markDirty();
}

Vec3 Transform::lossyScale() const {
    // Multiplied per axis, without the cache: parent (2, 1, 1) and local (3, 1, 1) give (6, 1, 1).
    if (const SceneObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    setRotation(quatLookRotation(target - position(), up));
}

}  // namespace ironlap
