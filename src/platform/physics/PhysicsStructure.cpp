// PhysicsWorld: which collider and wheel belongs to which body, and the Bullet objects that follow.

#include <algorithm>
#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace ironlap {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::fromBt;
using detail::toBt;

namespace {

// Position and rotation only: scale is left out because buildShape already bakes it into the
// shapes, and callers scale a collider's centre themselves.
btTransform objectPose(const Transform& t) {
    return toBt(t.position(), t.rotation());
}

// Rotates a diagonal inertia (principal moments) into another frame and keeps the diagonal.
btVector3 rotatedDiagonal(const btMatrix3x3& r, const btVector3& moments) {
    // This is the diagonal of r * diag(moments) * transpose(r). A quarter turn about z swaps x and
    // y, so moments (1, 2, 3) become (2, 1, 3).
    btVector3 out(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) out[i] += r[i][k] * r[i][k] * moments[k];
    return out;
}

}  // namespace

// Costs one test when nothing changed. Attachments are settled first because they decide which
// bodies are marked for rebuilding; colliders without a body come last.
void PhysicsWorld::Impl::applyStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    // The kept triangle lists are keyed by the address of a collider record and copied from its
    // mesh, so they must not outlive a change to either.
    nearTriangles.clear();
    if (attachmentsDirty) {
        attachmentsDirty = false;
        resolveAttachments();
    }
    for (auto& b : bodies)
        if (b->collidersDirty) rebuildBody(*b);
    // Solids of a body live in its compound and its triggers are placed by rebuildBody, so only
    // colliders without a body are left to place here.
    for (auto& c : colliders)
        if (!c->body && (c->shapeDirty || !c->object)) placeOwnObject(*c);
}

// Searches the object itself, then its parents, so the nearest registered body wins. A body
// without a record is passed over and the search goes on upwards.
BodyRecord* PhysicsWorld::Impl::findBody(SceneObject& object) const {
    for (SceneObject* o = &object; o; o = o->parent())
        for (RigidBody* rb : o->getComponents<RigidBody>())
            if (rb->record_) return rb->record_;
    return nullptr;
}

void PhysicsWorld::Impl::resolveAttachments() {
    for (auto& cp : colliders) {
        ColliderRecord& c = *cp;
        BodyRecord* body = findBody(c.component->object());
        const bool trigger = c.component->isTrigger();
        if (body == c.body && trigger == c.trigger && !c.shapeDirty) continue;
        // A collider that stood alone and now joins a compound would otherwise be in the world
        // twice. placeOwnObject adds the object again if it is still needed.
        removeOwnObject(c);
        // The old body has to drop the shape and the new one has to take it in, so both are
        // rebuilt when a collider moves from one to the other.
        if (c.body) c.body->collidersDirty = true;
        if (body) body->collidersDirty = true;
        c.body = body;
        c.trigger = trigger;
        c.childIndex = -1;
    }
    // Wheel lists are refilled from scratch, so wheels that changed body leave no stale entry
    // behind.
    for (auto& b : bodies) {
        b->wheelCount = 0;
        b->wheels.clear();
    }
    for (auto& w : wheels) {
        w->body = findBody(w->component->object());
        if (!w->body) continue;
        ++w->body->wheelCount;
        w->body->wheels.push_back(w.get());
    }
    // Has to follow the wheel count, which decides whether a body may fall asleep.
    for (auto& b : bodies) applyBodyKind(*b);
}

void PhysicsWorld::Impl::buildShape(ColliderRecord& c) {
    // Shapes are kept until marked dirty, so rebuilding a body for another reason reuses them.
    if (!c.shapeDirty && c.built.shape) return;
    bool ok = true;
    const Vec3 scale = c.component->object().transform().lossyScale();
    c.built = detail::buildShape(c.component->shape(), scale, ok);
    c.built.shape->setUserPointer(&c);
    c.shapeDirty = false;
    if (!ok)
        logError(c.component->object().path() + ": " + c.component->typeInfo().name +
                 ": the shape has no usable points or triangles; a 1 cm sphere stands in");
}

// Refills the compound from the body's solid colliders and derives inertia, friction and filter
// masks from them, then places its triggers as objects of their own.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& b) {
    b.collidersDirty = false;
    RigidBody& rb = *b.component;
    const Transform& bodyTransform = rb.transform();
    const btTransform bodyPose = objectPose(bodyTransform);
    const btTransform toBody = bodyPose.inverse();
    // Bullet puts a body's origin at its centre of mass, so children shift the opposite way. With
    // the centre at (0, -0.5, 0), a shape at the object's origin sits at y = 0.5 in the compound.
    const btTransform fromCentre(btQuaternion::getIdentity(), -toBt(rb.centreOfMass()));

    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.solids.clear();
    b.triggers.clear();
    for (auto& c : colliders)
        if (c->body == &b) (c->trigger ? b.triggers : b.solids).push_back(c.get());

    float totalVolume = 0;
    float friction = 0;
    float restitution = 0;
    for (ColliderRecord* c : b.solids) {
        buildShape(*c);
        totalVolume += c->built.volume;
    }
    btVector3 unitInertia(0, 0, 0);
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord& c = *b.solids[i];
        const Transform& ct = c.component->transform();
        // The pose carries no scale, so the centre is scaled here: a centre of (0, 1, 0) on an
        // object scaled by 2 lies 2 m up.
        const btTransform offset(btQuaternion::getIdentity(), toBt(c.component->centre() * ct.lossyScale()));
        const btTransform child = fromCentre * toBody * objectPose(ct) * offset;
        b.compound->addChildShape(child, c.built.shape.get());
        // The compound was emptied above, so a shape's place in it equals its place in solids.
        c.childIndex = static_cast<int>(i);
        c.layer = c.component->object().layer();
        friction += c.component->friction();
        restitution += c.component->restitution();
        // Mass is shared out by volume; each shape adds its own moments and its offset's.
        const float share = totalVolume > 0 ? c.built.volume / totalVolume : 0;
        // Parallel axis term, per kilogram of the whole body: a shape with half the volume, 2 m
        // out along x, adds 0.5 * 4 = 2 about y and z and nothing about x.
        const btVector3 d = child.getOrigin();
        unitInertia += share * rotatedDiagonal(child.getBasis(), c.built.unitInertia);
        unitInertia += share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                         d.x() * d.x() + d.y() * d.y());
    }
    if (b.solids.empty()) {
        // From 2/5 * r²: 0.4 * 0.25 = 0.1 on each axis.
        unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of 0.5 m radius
        friction = 0.5f;
    } else {
        // A plain mean, not weighted by volume: 0.2 and 0.8 give 0.5 whatever the sizes.
        friction /= static_cast<float>(b.solids.size());
        restitution /= static_cast<float>(b.solids.size());
    }
    // Bullet reads a zero moment as one that cannot be turned, so each axis keeps a tiny positive
    // value, even when the total volume is 0.
    b.unitInertia = unitInertia.absolute() + btVector3(1e-6f, 1e-6f, 1e-6f);
    b.compound->recalculateLocalAabb();
    b.body->setFriction(friction);
    b.body->setRestitution(restitution);
    b.body->setCollisionShape(b.compound.get());

    const Quat q = bodyTransform.rotation();
    const btTransform pose = toBt(bodyTransform.position() + q * rb.centreOfMass(), q);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // Remembered so that pushPoses does not take this pose for a move made from outside.
    b.localPosition = bodyTransform.localPosition();
    b.localRotation = bodyTransform.localRotation();
    // Needs the new unitInertia and the new pose, since it sets the moments and turns them into
    // world space.
    applyBodyKind(b);

    for (ColliderRecord* c : b.triggers) {
        buildShape(*c);
        const Transform& ct = c->component->transform();
        const btTransform offset(btQuaternion::getIdentity(), toBt(c->component->centre() * ct.lossyScale()));
        // Relative to the object's pose, not to the centre of mass, because placeOwnObject and
        // pushPoses multiply it by the object's pose.
        c->fromBody = toBody * objectPose(ct) * offset;
        placeOwnObject(*c);
    }
    const uint32_t oldBits = b.layerBits;
    const uint32_t oldMask = b.collideMask;
    updateLayerMasks(b);
    bullet.world().updateSingleAabb(b.body.get());
    if (oldBits != b.layerBits || oldMask != b.collideMask) bullet.refilter(*b.body);
    if (std::any_of(b.solids.begin(), b.solids.end(),
                    [](const ColliderRecord* c) {
                        return c->component->shape().kind == ColliderShape::Kind::Mesh;
                    }) &&
        !rb.isKinematic())
        logWarning(rb.object().path() +
                   ": a mesh collider on a moving body collides with convex shapes only; "
                   "use a convex collider or make the body kinematic");
}

void PhysicsWorld::Impl::updateLayerMasks(BodyRecord& b) {
    // Union over the solids: layers 3 and 5 give bits 8 + 32 = 40. Triggers do not count, and a
    // body without solids ends with both masks 0.
    b.layerBits = 0;
    b.collideMask = 0;
    for (const ColliderRecord* c : b.solids) {
        b.layerBits |= layerBit(c->layer);
        b.collideMask |= bullet.layers().mask(c->layer);
    }
}

void PhysicsWorld::Impl::placeOwnObject(ColliderRecord& c) {
    // Read before buildShape, which clears the flag.
    const bool rebuild = c.shapeDirty;
    buildShape(c);
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    // Leaving the world drops the pairs found with the old shape and clears the broadphase handle,
    // so the end of this method adds the object afresh.
    if (o.getBroadphaseHandle() && rebuild) bullet.world().removeCollisionObject(&o);
    o.setUserPointer(&c.tag);
    o.setCollisionShape(c.built.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.component->friction());
    o.setRestitution(c.component->restitution());
    c.layer = c.component->object().layer();
    const Transform& t = c.component->transform();
    if (c.body) {
        o.setWorldTransform(objectPose(c.body->component->transform()) * c.fromBody);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // pushPoses compares against these to notice that the collider was moved.
        c.lastPosition = t.position();
        c.lastRotation = t.rotation();
        const Vec3 offset = c.component->centre() * t.lossyScale();
        o.setWorldTransform(toBt(c.lastPosition + c.lastRotation * offset, c.lastRotation));
        // Scenery sleeps: Bullet then tests it only against bodies that are awake.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    if (!o.getBroadphaseHandle())
        bullet.world().addCollisionObject(&o);
    else
        bullet.world().updateSingleAabb(&o);
}

// The object only leaves the world and stays allocated for reuse. A second call does nothing, as
// the handle is then null.
void PhysicsWorld::Impl::removeOwnObject(ColliderRecord& c) {
    if (c.object && c.object->getBroadphaseHandle()) bullet.world().removeCollisionObject(c.object.get());
}

void PhysicsWorld::Impl::applyBodyKind(BodyRecord& b) {
    const RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    const bool wasKinematic = body.isKinematicObject();
    const int flags = body.getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic()) {
        if (!wasKinematic) {
            // Only on the change to kinematic; a body that already was one keeps the velocity
            // Bullet worked out from its moves.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
        // Zero mass makes Bullet set the static flag, so the collision flags have to be written
        // after this call.
        body.setMassProps(0, btVector3(0, 0, 0));
        // Not flagged static: Bullet keeps the body in its list of moving bodies, so that it
        // simulates it again once it stops being kinematic.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A mass of 0 would make the body static, so it is held at 0.0001 kg or more.
        const float mass = std::max(rb.mass(), 1e-4f);
        body.setMassProps(mass, b.unitInertia * mass);
        body.setCollisionFlags(flags);
        if (b.wheelCount > 0) {
            // A sleeping body would not answer its wheels' forces, so one with wheels stays awake.
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
    }
    if (rb.affectedByGravity()) {
        // The flag keeps Bullet from overwriting a body's own gravity with the world's, for
        // instance when the body is added.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(settings.gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // setMassProps changes only the local moments; this carries them into world space.
    body.updateInertiaTensor();
}

}  // namespace ironlap
