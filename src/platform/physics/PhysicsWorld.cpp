/*
 * Keeps a record for each registered body, collider and wheel, and moves the simulation on by one
 * step at a time. Registering or changing a component largely just marks things dirty;
 * applyStructure brings the Bullet objects in line at the start of the next step. A step then
 * copies moved transforms into Bullet, lets the wheels act on their bodies, runs the solver,
 * writes the new poses back and reports contacts. Records are owned here, while components and
 * Bullet objects hold plain pointers to them, so each removal clears those pointers before the
 * record is freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace ironlap {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::fromBt;
using detail::toBt;
using detail::WheelRecord;

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects leave the world before anything they point at is deleted.
    impl_->bullet.removeAll();
    // Components can outlive the world, so their pointers are cleared before the records go.
    for (auto& b : impl_->bodies) {
        b->component->record_ = nullptr;
        b->component->physics_ = nullptr;
    }
    for (auto& c : impl_->colliders) {
        c->component->record_ = nullptr;
        c->component->physics_ = nullptr;
    }
    for (auto& w : impl_->wheels) w->component->physics_ = nullptr;
}

// ---- settings ----

Vec3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

void PhysicsWorld::setGravity(Vec3 g) {
    // Stored before the loop, because applyBodyKind reads gravity from the settings. Bodies that
    // ignore gravity get zero again.
    impl_->settings.gravity = g;
    impl_->bullet.setGravity(g);
    for (auto& b : impl_->bodies) impl_->applyBodyKind(*b);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->bullet.layers().collides(a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    // Leaves early when nothing would change, which saves refiltering every object in the next
    // step.
    if (impl_->bullet.layers().collides(a, b) == collide) return;
    impl_->bullet.layers().set(a, b, collide);
    // The settings hold a second copy of the matrix, kept equal to the one used for filtering.
    impl_->settings.layers = impl_->bullet.layers();
    impl_->layerMatrixDirty = true;
}

void PhysicsWorld::setLayerMatrix(const LayerMatrix& layers) {
    // Assigned in place: each collider record points at this matrix, so it must stay the same
    // object.
    impl_->bullet.layers() = layers;
    impl_->settings.layers = layers;
    impl_->layerMatrixDirty = true;
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    return impl_->bullet.layers().mask(layer);
}
int PhysicsWorld::wheelSubsteps() const {
    return impl_->settings.wheelSubsteps;
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::wheelCount() const {
    return static_cast<int>(impl_->wheels.size());
}
int PhysicsWorld::touchingPairCount() const {
    return static_cast<int>(impl_->contacts.touchingCount());
}

// ---- registration ----

void PhysicsWorld::addBody(RigidBody& rb) {
    // A body that is already registered is left as it is.
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.component = &rb;
    // Bodies, colliders and wheels draw from one counter, so a serial is unique among all of them
    // and grows in order of registration.
    b.serial = ++impl_->lastSerial;
    b.tag.body = &b;
    b.compound = std::make_unique<btCompoundShape>(true, 0);  // few colliders: no tree needed
    // The inertia is a placeholder that applyBodyKind replaces. There is no motion state;
    // pushPoses and writeBackPoses carry the poses instead.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.tag);
    const Transform& t = rb.transform();
    const Quat rotation = t.rotation();
    // The Bullet pose is that of the centre of mass: an unturned object at y = 1 with its centre
    // at y = -0.3 gives a body at y = 0.7.
    const btTransform pose = toBt(t.position() + rotation * rb.centreOfMass(), rotation);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.localPosition = t.localPosition();
    b.localRotation = t.localRotation();
    rb.record_ = &b;
    // Must come before the body is added, because Bullet sorts bodies into static and moving ones
    // at that moment.
    impl_->applyBodyKind(b);
    impl_->bullet.world().addRigidBody(b.body.get());
    impl_->bodies.push_back(std::move(rec));
    // Colliders and wheels registered earlier may belong to this body, so ownership is worked out
    // again.
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    impl_->bullet.world().removeRigidBody(b->body.get());
    // The colliders stay registered but must not point at the record about to be freed. Triggers
    // of the body also have objects of their own, which leave the world here.
    for (auto& c : impl_->colliders) {
        if (c->body != b) continue;
        impl_->removeOwnObject(*c);
        c->body = nullptr;
        c->childIndex = -1;
    }
    for (auto& w : impl_->wheels)
        if (w->body == b) w->body = nullptr;
    impl_->contacts.forgetParty(rb.object().instanceId());
    rb.record_ = nullptr;
    // Frees the record and its Bullet body, so b must not be used after this.
    std::erase_if(impl_->bodies, [&](const auto& r) { return r.get() == b; });
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->component = &c;
    rec->serial = ++impl_->lastSerial;
    rec->ref.reset(&c);
    rec->tag.collider = rec.get();
    // Starting values only; no shape or Bullet object is made until applyStructure runs.
    rec->trigger = c.isTrigger();
    rec->layer = c.object().layer();
    rec->layers = &impl_->bullet.layers();
    c.record_ = rec.get();
    impl_->colliders.push_back(std::move(rec));
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    impl_->removeOwnObject(*rec);
    if (BodyRecord* b = rec->body) {
        // The compound must not keep a shape that is about to go.
        if (!rec->trigger && rec->built.shape) b->compound->removeChildShape(rec->built.shape.get());
        // These lists hold plain pointers, so the record is taken out before it is freed. The
        // rebuild then shares the mass among the shapes that remain.
        std::erase(b->solids, rec);
        std::erase(b->triggers, rec);
        b->collidersDirty = true;
    } else {
        // Contacts are filed under the body's object, or under the collider's own when it has no
        // body, so only a lone collider drops its party here.
        impl_->contacts.forgetParty(c.object().instanceId());
    }
    // Serials only count up, so a later collider at the same address is not mistaken for this one.
    impl_->contacts.forgetCollider(rec->serial);
    c.record_ = nullptr;
    std::erase_if(impl_->colliders, [&](const auto& r) { return r.get() == rec; });
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.record_) return;
    // Marks only, so several changes between two steps cost one rebuild. The body is included
    // because its inertia, friction and solid or trigger lists depend on this collider.
    c.record_->shapeDirty = true;
    if (c.record_->body) c.record_->body->collidersDirty = true;
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    // A wheel keeps no pointer to its record, so a repeated add is found by searching.
    for (auto& r : impl_->wheels)
        if (r->component == &w) return;
    auto rec = std::make_unique<WheelRecord>();
    rec->component = &w;
    rec->serial = ++impl_->lastSerial;
    impl_->wheels.push_back(std::move(rec));
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    // The body's list holds plain pointers, so it lets go of the record before the next line frees
    // it.
    for (auto& r : impl_->wheels)
        if (r->component == &w && r->body) std::erase(r->body->wheels, r.get());
    std::erase_if(impl_->wheels, [&](const auto& r) { return r->component == &w; });
    impl_->attachmentsDirty = impl_->structureDirty = true;
}

void PhysicsWorld::bodyShapeChanged(RigidBody& rb) {
    if (!rb.record_) return;
    // Which collider belongs to which body is unaffected, so attachments are not marked.
    rb.record_->collidersDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::bodyKindChanged(RigidBody& rb) {
    if (!rb.record_) return;
    // Takes effect at once rather than at the next step. The old kind is read first, because
    // filtering is redone only when it really changed.
    const bool wasKinematic = rb.record_->body->isKinematicObject();
    impl_->applyBodyKind(*rb.record_);
    if (wasKinematic != rb.record_->body->isKinematicObject()) impl_->bullet.refilter(*rb.record_->body);
}

// ---- the step ----

void PhysicsWorld::simulate(World&, float step) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(step > 0)) return;
    // The order matters: poses need up-to-date records, wheels need current poses, and their
    // forces must be in place before Bullet steps. Events go out last, when the transforms already
    // show the result.
    impl_->applyStructure();
    impl_->pushPoses();
    impl_->runWheels(step, *this);
    impl_->bullet.step(step);
    impl_->writeBackPoses();
    impl_->contacts.collect(impl_->bullet.dispatcher());
    impl_->deliverEvents();
}

void PhysicsWorld::Impl::pushPoses() {
    if (layerMatrixDirty) {
        layerMatrixDirty = false;
        // Each body's combined masks are renewed before the objects are filtered again.
        for (auto& b : bodies) updateLayerMasks(*b);
        btCollisionObjectArray& all = bullet.world().getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) bullet.refilter(*all[i]);
    }
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        RigidBody& rb = *b.component;
        Transform& t = rb.transform();
        btRigidBody& body = *b.body;
        bool relayer = false;
        for (ColliderRecord* c : b.solids) {
            // Layer changes are found by comparing on every step; nothing has to announce them.
            const int layer = c->component->object().layer();
            if (layer != c->layer) {
                c->layer = layer;
                relayer = true;
            }
        }
        if (relayer) {
            updateLayerMasks(b);
            bullet.refilter(body);
        }
        if (body.isKinematicObject()) {
            // Bullet turns the move into the velocity with which the body pushes others.
            const Quat q = t.rotation();
            // The interpolation transform has to stay at the old pose, since Bullet takes the
            // velocity from the difference: 0.1 m in 0.02 s gives 5 m/s.
            body.setWorldTransform(toBt(t.position() + q * rb.centreOfMass(), q));
            body.updateInertiaTensor();
        } else if (t.localPosition() != b.localPosition || t.localRotation() != b.localRotation) {
            // The transform differs from what was last written back, so it was set from outside
            // and the body is placed there.
            const Quat q = t.rotation();
            const btTransform pose = toBt(t.position() + q * rb.centreOfMass(), q);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.updateInertiaTensor();
            // A sleeping body would otherwise stay put in its new place, even in mid-air.
            body.activate(true);
            bullet.world().updateSingleAabb(&body);
            b.localPosition = t.localPosition();
            b.localRotation = t.localRotation();
        }
        // Taken before the wheels and the solver change it.
        b.velocityBeforeStep = fromBt(body.getLinearVelocity());
        if (!b.triggers.empty()) {
            // Triggers hang from the object's pose rather than the centre of mass, as fromBody was
            // built that way.
            const btTransform objectPose = toBt(t.position(), t.rotation());
            for (ColliderRecord* c : b.triggers) {
                if (!c->object) continue;
                c->object->setWorldTransform(objectPose * c->fromBody);
                const int layer = c->component->object().layer();
                if (layer != c->layer) {
                    c->layer = layer;
                    bullet.refilter(*c->object);
                }
            }
        }
    }
    for (auto& cp : colliders) {
        ColliderRecord& c = *cp;
        if (c.body || !c.object) continue;
        SceneObject& o = c.component->object();
        if (o.layer() != c.layer) {
            c.layer = o.layer();
            bullet.refilter(*c.object);
        }
        const Transform& t = o.transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        // Only position and rotation are compared. Scale is part of the built shape, so a new
        // scale takes effect through colliderChanged.
        if (p != c.lastPosition || q != c.lastRotation) {
            c.lastPosition = p;
            c.lastRotation = q;
            const Vec3 offset = c.component->centre() * t.lossyScale();
            c.object->setWorldTransform(toBt(p + q * offset, q));
            // A static collider that has moved once is checked against everything near it from now on.
            c.object->forceActivationState(ACTIVE_TAG);
            bullet.world().updateSingleAabb(c.object.get());
        }
    }
}

void PhysicsWorld::Impl::runWheels(float step, PhysicsWorld& owner) {
    // Every wheel works from the same state; only then do they push their cars.
    std::vector<RayQuery>& queries = wheelQueries;
    // Both buffers are kept between steps and shared by all bodies, which avoids allocating for
    // each car.
    std::vector<RayHit>& hits = wheelHits;
    for (auto& b : bodies) {
        const int n = static_cast<int>(b->wheels.size());
        if (n == 0) continue;
        queries.resize(n);
        hits.resize(n);
        for (int i = 0; i < n; ++i) b->wheels[i]->component->groundQuery(owner, *b->component, queries[i]);
        // One call for all wheels of the body, as their rays lie close together.
        owner.rayCastNear(queries.data(), n, hits.data());
        // A wheel whose ray met nothing gets null. The hits are overwritten for the next body, so
        // the pointer is good only during the call.
        for (int i = 0; i < n; ++i)
            b->wheels[i]->component->prepareStep(owner, *b->component, n, step,
                                                 hits[i].collider ? &hits[i] : nullptr);
    }
    for (auto& w : wheels)
        if (!w->body) w->component->prepareStep(owner, step);
    for (auto& w : wheels) w->component->applyStep();
}

void PhysicsWorld::Impl::writeBackPoses() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        const btRigidBody& body = *b.body;
        // Kinematic bodies follow their transform, not the other way round, and sleeping bodies
        // have not moved.
        if (body.isKinematicObject() || !body.isActive()) continue;
        const btTransform& pose = body.getWorldTransform();
        // Removes the rounding drift in length that the conversion from a matrix can leave.
        const Quat q = glm::normalize(fromBt(pose.getRotation()));
        Transform& t = b.component->transform();
        // Undoes the shift to the centre of mass: a body at y = 0.7 with its centre at y = -0.3
        // puts the object back at y = 1.
        t.setPositionAndRotation(fromBt(pose.getOrigin()) - q * b.component->centreOfMass(), q);
        // Read back from the transform rather than computed, because pushPoses compares exactly
        // and a rounding difference would look like a move.
        b.localPosition = t.localPosition();
        b.localRotation = t.localRotation();
    }
}

}  // namespace ironlap
