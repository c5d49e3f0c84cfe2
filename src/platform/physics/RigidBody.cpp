/*
 * Keeps a rigid body's settings and passes forces, velocities and queries on to the Bullet body
 * behind record_. Enabling looks up the world's physics system and registers there; disabling
 * unregisters and clears physics_, which is tested before each call to that system. Settings are
 * stored in the component's own fields, so they can be changed while it is disabled. Motion calls
 * need record_: without it, writers do nothing and velocity readers return zero, so a velocity
 * given then is not kept for later. Bullet puts a body's origin at its centre of mass, and the
 * arms and points here rely on that.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsRecords.h"

namespace ironlap {

using detail::fromBt;
using detail::toBt;

namespace {

// The world-space inertia tensor applied to a vector: R (I ⊙ (Rᵀ v)).
btVector3 applyInertia(const btRigidBody& body, const btVector3& v) {
    // The moments are known only along the body's own axes, so the vector is turned into that
    // frame, scaled there and turned back.
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    const btVector3 inv = body.getInvInertiaDiagLocal();
    btVector3 local = r.transpose() * v;
    // An inverse moment of 0 marks an axis that cannot turn; it yields 0 instead of a division by
    // zero. With an inverse of 0.5, a component of 3 becomes 6.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return r * local;
}

}  // namespace

RigidBody::~RigidBody() {
    // onDisable clears physics_, so a body that was already disabled is not removed twice.
    if (physics_) physics_->removeBody(*this);
}

// The names are bound to the fields, not to the setters, which is why onEnable tests the mass
// again.
void RigidBody::describe(ComponentType<RigidBody>& t) {
    t.name("RigidBody")
        .field("mass", &RigidBody::mass_)
        .range(0.001, 1e6)
        .field("linearDrag", &RigidBody::linearDrag_)
        .field("angularDrag", &RigidBody::angularDrag_)
        .field("affectedByGravity", &RigidBody::affectedByGravity_)
        .field("isKinematic", &RigidBody::isKinematic_)
        .field("centreOfMass", &RigidBody::centreOfMass_)
        .field("maxAngularVelocity", &RigidBody::maxAngularVelocity_);
}

void RigidBody::onEnable() {
    physics_ = PhysicsWorld::of(world());
    if (!physics_) {
        detail::warnNoPhysicsWorld(*this);
        return;
    }
    // Only a body that holds a record blocks this one; another that is merely present on the
    // object does not.
    for (RigidBody* other : object().getComponents<RigidBody>())
        if (other != this && other->record_) {
            logError(object().path() +
                     ": RigidBody: the object already has a rigid body; this one is ignored");
            // Leaves the ignored component inert: later setters, onDisable and the destructor will
            // not call the physics system for a body it never received.
            physics_ = nullptr;
            return;
        }
    if (!(mass_ > 0)) {
        logWarning(object().path() + ": RigidBody.mass: " + std::to_string(mass_) +
                   " is not above 0; 1 kg is used");
        mass_ = 1;
    }
    physics_->addBody(*this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->removeBody(*this);
    physics_ = nullptr;
}

// ---- settings ----

void RigidBody::setMass(float kg) {
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (!(kg > 0)) {
        logWarning(object().path() + ": RigidBody.setMass: " + std::to_string(kg) +
                   " kg is not above 0; ignored");
        return;
    }
    mass_ = kg;
    if (physics_) physics_->bodyKindChanged(*this);
}

void RigidBody::setLinearDrag(float perSecond) {
    // A negative drag would speed the body up, so it becomes 0.
    linearDrag_ = std::max(0.0f, perSecond);
}
void RigidBody::setAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
}

void RigidBody::setAffectedByGravity(bool on) {
    affectedByGravity_ = on;
    if (physics_) physics_->bodyKindChanged(*this);
    // A sleeping body would otherwise hang where it rests after gravity is switched on or off.
    wakeUp();
}

void RigidBody::setKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (physics_) physics_->bodyKindChanged(*this);
}

void RigidBody::setCentreOfMass(Vec3 local) {
    centreOfMass_ = local;
    if (physics_) physics_->bodyShapeChanged(*this);
}

Vec3 RigidBody::worldCentreOfMass() const {
    // Once an object has been moved, this can still give the old place until the next step hands
    // the new pose to Bullet.
    if (record_) return fromBt(record_->body->getWorldTransform().getOrigin());
    return transform().transformPoint(centreOfMass_);
}

void RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

// ---- motion ----

Vec3 RigidBody::velocity() const {
    return record_ ? fromBt(record_->body->getLinearVelocity()) : Vec3(0);
}

void RigidBody::setVelocity(Vec3 v) {
    if (!record_ || isKinematic_) return;
    record_->body->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a new velocity would have no effect without this.
    record_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return record_ ? fromBt(record_->body->getAngularVelocity()) : Vec3(0);
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!record_ || isKinematic_) return;
    record_->body->setAngularVelocity(toBt(w));
    record_->body->activate(true);
}

Vec3 RigidBody::velocityAtPoint(Vec3 worldPoint) const {
    if (!record_) return Vec3(0);
    const btRigidBody& b = *record_->body;
    // Bullet expects the offset from the centre of mass in world axes and adds spin × offset: 2
    // rad/s with a perpendicular arm of 3 m adds 6 m/s.
    return fromBt(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so 3 m/s² on 1200 kg is passed as 3600 N.
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f);
            break;
    }
    b.activate(true);
}

void RigidBody::addLocalForce(Vec3 force, ForceMode mode) {
    // Only the rotation is used, so the object's scale does not change the strength.
    addForce(transform().rotation() * force, mode);
}

void RigidBody::addForceAtPoint(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    const btVector3 arm = toBt(worldPoint) - b.getWorldTransform().getOrigin();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The centre's velocity changes by exactly the given amount, while the added spin
            // still depends on the arm and the inertia.
            b.applyImpulse(f * mass_, arm);
            break;
    }
    b.activate(true);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Bullet multiplies torques by the inverse inertia, so multiplying by the inertia
            // first leaves the requested angular acceleration.
            b.applyTorque(applyInertia(b, t));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t);
            break;
    }
    b.activate(true);
}

void RigidBody::addLocalTorque(Vec3 torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

float RigidBody::inverseMass() const {
    return record_ ? record_->body->getInvMass() : 0.0f;
}

Vec3 RigidBody::applyInverseInertia(Vec3 v) const {
    if (!record_) return Vec3(0);
    return fromBt(record_->body->getInvInertiaTensorWorld() * toBt(v));
}

Vec3 RigidBody::inertia() const {
    if (!record_) return Vec3(0);
    // The record holds moments for 1 kg: 0.4 there reads as 480 kg m² at 1200 kg.
    return fromBt(record_->unitInertia) * mass_;
}

bool RigidBody::isAsleep() const {
    return record_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::putToSleep() {
    // DISABLE_DEACTIVATION marks a body that must stay awake; the forced state below would
    // override it.
    if (!record_ || isKinematic_ || record_->body->getActivationState() == DISABLE_DEACTIVATION) return;
    // Clearing both velocities keeps the body from resuming its old motion when it wakes.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (record_) record_->body->activate(true);
}

}  // namespace ironlap
