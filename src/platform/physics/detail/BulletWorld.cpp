/*
 * Builds Bullet's dynamics world and decides for it which pairs are tested and how velocities are
 * damped before bodies move. Pairs pass two gates: Filter applies objectsMayMeet to whole objects
 * in the broadphase, then childShapesMeet judges single shapes inside compounds. Broadphase pairs
 * persist between steps, so a changed layer or kind needs refilter to reach objects that already
 * overlap. The Bullet parts hold raw pointers to one another, which fixes the order of
 * construction and teardown.
 */
#include "platform/physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletConvert.h"

namespace ironlap::detail {

namespace {

// A collider with its own tag can still belong to a body, so the body is looked up through the
// collider too. This lets objectsMayMeet recognise a body and its own trigger.
BodyRecord* bodyOf(const ObjectTag& t) {
    return t.body ? t.body : (t.collider ? t.collider->body : nullptr);
}
bool isTrigger(const ObjectTag& t) {
    return t.collider && t.collider->trigger;
}
bool isDynamic(const ObjectTag& t) {
    return t.body && t.body->body && !t.body->body->isKinematicObject();
}

// A body answers with the bits stored in its record, a lone collider with the single bit of its
// layer. An empty tag gives 0 and so meets nothing.
uint32_t layerBits(const ObjectTag& t) {
    if (t.body) return t.body->layerBits;
    return t.collider ? layerBit(t.collider->layer) : 0u;
}
uint32_t collideMask(const ObjectTag& t, const LayerMatrix& layers) {
    if (t.body) return t.body->collideMask;
    return t.collider ? layers.mask(t.collider->layer) : 0u;
}

// Children of a body's compound carry their own layers: Bullet asks this for every pair of
// child shapes it is about to test.
bool childShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    const auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    // Shapes without a record, or without a layer matrix to ask, are let through, as their objects
    // have already passed the broadphase filter.
    if (!ra || !rb || !ra->layers) return true;
    return ra->layers->collides(ra->layer, rb->layer);
}

}  // namespace

bool objectsMayMeet(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& layers) {
    BodyRecord* ba = bodyOf(a);
    BodyRecord* bb = bodyOf(b);
    // The null check matters: two static colliders both have no body, and that must not count as
    // sharing one.
    if (ba && ba == bb) return false;
    // A kinematic lift against a static floor is dropped here, while a dynamic crate against
    // either goes on to the layer test.
    if (!isTrigger(a) && !isTrigger(b)) {
        // Solids meet when at least one of them is a dynamic body.
        if (!isDynamic(a) && !isDynamic(b)) return false;
    } else if (!ba && !bb) {
        // A trigger reports only colliders of which one side moves with a body.
        return false;
    }
    // One mask is tested against the other side's bits, and Bullet may pass the pair in either
    // order, so the result relies on a symmetric layer matrix.
    return (collideMask(a, layers) & layerBits(b)) != 0;
}

class BulletWorld::Filter : public btOverlapFilterCallback {
public:
    // Keeps a reference, so edits to the world's matrix count for pairs judged from then on, and
    // the matrix must outlive the filter.
    explicit Filter(const LayerMatrix& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ObjectTag* t0 = tagOf(o0);
        const ObjectTag* t1 = tagOf(o1);
        if (!t0 || !t1) return false;
        return objectsMayMeet(*t0, *t1, layers_);
    }

private:
    const LayerMatrix& layers_;
};

// Our drag and spin limit act on the velocities the solver leaves, just before Bullet moves
// the bodies: v ← v / (1 + drag × step); |ω| ≤ the body's maximum angular velocity.
class BulletWorld::Dynamics : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar step) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            const ObjectTag* tag = tagOf(body);
            if (!tag || !tag->body || !tag->body->component) continue;
            const RigidBody& rb = *tag->body->component;
            btVector3 v = body->getLinearVelocity();
            btVector3 w = body->getAngularVelocity();
            // Dividing can't reverse the motion however large drag × step gets, as subtracting
            // could. With drag 0.5 and a step of 0.02, 10 m/s becomes 10 / 1.01, about 9.9.
            if (rb.linearDrag() > 0) v /= 1 + rb.linearDrag() * step;
            if (rb.angularDrag() > 0) w /= 1 + rb.angularDrag() * step;
            const float maxSpin = std::max(0.0f, rb.maxAngularVelocity());
            const float spin = w.length();
            // Scales the whole vector, so the axis of rotation stays: 10 rad/s with a limit of 7
            // is multiplied by 0.7. A limit of zero or below stops the rotation.
            if (spin > maxSpin) w *= spin > 0 ? maxSpin / spin : 0.0f;
            body->setLinearVelocity(v);
            body->setAngularVelocity(w);
        }
        // Has to come last, so that the bodies move with the damped and limited velocities.
        btDiscreteDynamicsWorld::integrateTransforms(step);
    }
};

BulletWorld::BulletWorld(const PhysicsSettings& settings) : layers_(settings.layers) {
    // These callbacks are global to Bullet and shared by all worlds. Setting them again is
    // harmless because childShapesMeet finds its matrix through the shapes' records.
    gCompoundChildShapePairCallback = childShapesMeet;
    gCompoundCompoundChildShapePairCallback = childShapesMeet;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<Filter>(layers_);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_ = std::make_unique<Dynamics>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Bullet then refreshes the bounding boxes of active objects alone, so a sleeping object moved
    // by hand needs its box updated separately.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    setGravity(settings.gravity);
}

BulletWorld::~BulletWorld() {
    // Objects leave while the world still exists, and the world goes before the parts it points
    // to. The callback is then detached because filter_ is destroyed before broadphase_.
    removeAll();
    world_.reset();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

btDiscreteDynamicsWorld& BulletWorld::world() {
    return *world_;
}
const btDiscreteDynamicsWorld& BulletWorld::world() const {
    return *world_;
}

void BulletWorld::setGravity(Vec3 gravity) {
    world_->setGravity(toBt(gravity));
}

void BulletWorld::step(float seconds) {
    // With zero substeps Bullet advances once by the given time, without saving up leftover time
    // or interpolating.
    world_->stepSimulation(seconds, 0, seconds);
}

void BulletWorld::refilter(btCollisionObject& object) {
    // An object that isn't in the world has no proxy to refresh. For others Bullet recreates the
    // proxy, which drops the old pairs and asks the filter again.
    if (object.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&object);
}

void BulletWorld::removeAll() {
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    // Bullet fills a removed slot with the last object, so walking backwards avoids skipping any.
    // Nothing is deleted here.
    for (int i = objects.size() - 1; i >= 0; --i) {
        btCollisionObject* o = objects[i];
        if (btRigidBody* body = btRigidBody::upcast(o))
            world_->removeRigidBody(body);
        else
            world_->removeCollisionObject(o);
    }
}

}  // namespace ironlap::detail
