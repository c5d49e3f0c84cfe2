/*
 * Ties a collider component to the PhysicsWorld of its World and answers questions about its body
 * and extent. onEnable registers the collider and keeps the world pointer; while that is set, the
 * setters pass changes on through shapeChanged, otherwise they only store the value. onDisable or
 * the destructor takes the collider out again. bounds() needs no registration, as it works from
 * shape() and the transform.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsRecords.h"

namespace ironlap {

namespace {

// Corners of the shape's box in the object's frame (before the object's scale).
void localBox(const ColliderShape& s, Vec3 centre, Vec3& lo, Vec3& hi) {
    Vec3 h{0};
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            h = glm::abs(s.halfExtents);
            break;
        case ColliderShape::Kind::Sphere:
            h = Vec3(std::abs(s.radius));
            break;
        case ColliderShape::Kind::Capsule:
            h = Vec3(std::abs(s.radius));
            // Along its axis a capsule reaches half its height, caps included: radius 0.5, height
            // 2 and axis 1 give 0.5, 1, 0.5.
            h[std::clamp(s.axis, 0, 2)] = std::max(std::abs(s.radius), s.height * 0.5f);
            break;
        case ColliderShape::Kind::Convex:
        case ColliderShape::Kind::Mesh:
            // Without points the box shrinks to the centre, since h is still zero.
            if (!s.points || s.points->empty()) break;
            lo = hi = s.points->front();
            for (const Vec3& p : *s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            lo += centre;
            hi += centre;
            return;
    }
    lo = centre - h;
    hi = centre + h;
}

}  // namespace

void detail::warnNoPhysicsWorld(const Component& c) {
    // Holds only the last World warned about, so many colliders in one World log a single warning.
    static const World* warned = nullptr;
    if (warned == &c.world()) return;
    warned = &c.world();
    logWarning(c.object().path() + ": " + c.typeInfo().name +
               ": this World has no PhysicsWorld system; bodies, colliders and wheels do nothing");
}

Collider::~Collider() {
    // Covers a collider destroyed while still registered; after onDisable the pointer is null and
    // nothing is removed twice.
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onEnable() {
    physics_ = PhysicsWorld::of(world());
    if (!physics_) {
        detail::warnNoPhysicsWorld(*this);
        return;
    }
    physics_->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
    physics_ = nullptr;
}

void Collider::shapeChanged() {
    if (physics_) physics_->colliderChanged(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCentre(Vec3 centre) {
    centre_ = centre;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    shapeChanged();
}

void Collider::setRestitution(float restitution) {
    restitution_ = std::clamp(restitution, 0.0f, 1.0f);
    shapeChanged();
}

RigidBody* Collider::attachedBody() const {
    // Null both while unregistered (no record) and for static scenery (a record without a body).
    return record_ && record_->body ? record_->body->component : nullptr;
}

SceneObject& Collider::owner() const {
    RigidBody* body = attachedBody();
    return body ? body->object() : object();
}

Bounds Collider::bounds() const {
    Vec3 lo{0};
    Vec3 hi{0};
    localBox(shape(), centre_, lo, hi);
    const Mat4 m = transform().localToWorld();
    Bounds b;
    // Each bit of i picks hi or lo on one axis: i = 5 takes hi.x, lo.y, hi.z. All eight corners
    // are needed because under rotation any of them can be the outermost. For a rotated round
    // shape the result can be larger than the shape itself.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vec3 w = Vec3(m * Vec4(corner, 1));
        // The first corner replaces the zero defaults, which would otherwise pull the world origin
        // into the box.
        b.min = i == 0 ? w : glm::min(b.min, w);
        b.max = i == 0 ? w : glm::max(b.max, w);
    }
    return b;
}

}  // namespace ironlap
