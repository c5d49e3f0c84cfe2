#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (const SceneObject* p = owner_.parent()) return p->transform().localToWorld() * local;
    return local;
}

Vec3 Transform::position() const {
    if (const SceneObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
    return localPosition_;
}

void Transform::setPosition(Vec3 p) {
    if (const SceneObject* parent = owner_.parent()) localPosition_ = parent->transform().inverseTransformPoint(p);
    else localPosition_ = p;
}

Quat Transform::rotation() const {
    if (const SceneObject* p = owner_.parent()) return p->transform().rotation() * localRotation_;
    return localRotation_;
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    if (const SceneObject* p = owner_.parent()) localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * q);
    else localRotation_ = q;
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
}

Vec3 Transform::lossyScale() const {
    if (const SceneObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::lookAt(Vec3 target, Vec3 up) { setRotation(quatLookRotation(target - position(), up)); }

}  // namespace ironlap
