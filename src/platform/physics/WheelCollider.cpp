/*
 * Turns a ray hit below the wheel into a suspension push and a tyre impulse for the car. In a
 * step, groundQuery builds the ray, prepareStep turns its hit into contact, travel, spin and two
 * stored impulses, and applyStep then spends those impulses on the car and the ground body.
 * prepareStep reads body velocities but changes none, so it has to run for all wheels before the
 * first applyStep. The spin and its angle carry over from step to step, while the contact and
 * impulses are worked out afresh.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsRecords.h"

namespace ironlap {

namespace {

// Turns rad/s into revolutions per minute: 10 rad/s is about 95.5 rpm.
constexpr float kRadiansToRpm = 60.0f / (2 * kPi);

// The car's effective mass at a point `offset` from its centre of mass along `direction`,
// shared among its wheels.
float effectiveMass(const RigidBody& body, float inverseMass, Vec3 offset, Vec3 direction, int wheels) {
    // An impulse away from the centre of mass also turns the body, so the point gives way more
    // easily than the mass alone suggests. For 1200 kg, four wheels and no lever arm the share is
    // 1200 / 4 = 300 kg; an arm term of another 1/1200 halves it to 150 kg.
    const Vec3 arm = glm::cross(offset, direction);
    const float inverse = inverseMass + glm::dot(arm, body.applyInverseInertia(arm));
    // A body with neither inverse mass nor inertia along this direction counts as practically
    // immovable instead of dividing by zero.
    return inverse > 0 ? 1 / (inverse * static_cast<float>(std::max(wheels, 1))) : 1e9f;
}

}  // namespace

TyreCurve WheelCollider::forwardCurve() const {
    // The values are matched by position and are all floats, so swapping two of them would still
    // compile and mix slip with grip.
    return {forwardPeakSlip, forwardPeakGrip, forwardSlideSlip, forwardSlideGrip, forwardStiffness};
}

void WheelCollider::setForwardCurve(const TyreCurve& c) {
    forwardPeakSlip = c.peakSlip;
    forwardPeakGrip = c.peakGrip;
    forwardSlideSlip = c.slideSlip;
    forwardSlideGrip = c.slideGrip;
    forwardStiffness = c.stiffness;
}

TyreCurve WheelCollider::sidewaysCurve() const {
    return {sidewaysPeakSlip, sidewaysPeakGrip, sidewaysSlideSlip, sidewaysSlideGrip, sidewaysStiffness};
}

void WheelCollider::setSidewaysCurve(const TyreCurve& c) {
    sidewaysPeakSlip = c.peakSlip;
    sidewaysPeakGrip = c.peakGrip;
    sidewaysSlideSlip = c.slideSlip;
    sidewaysSlideGrip = c.slideGrip;
    sidewaysStiffness = c.stiffness;
}

float WheelCollider::inertia() const {
    // Inertia of a solid disc: 0.5 × 20 × 0.35² = 1.225 kg m² with the default mass and radius.
    // The floor keeps it above zero when either of them is zero.
    return std::max(1e-3f, 0.5f * mass * radius * radius);
}
float WheelCollider::rpm() const {
    return spin_ * kRadiansToRpm;
}
RigidBody* WheelCollider::body() const {
    return body_;
}

bool WheelCollider::groundContact(WheelContact& contact) const {
    // In the air the caller's struct is left as it was, so its contents mean something only after
    // a true result.
    if (!grounded_) return false;
    contact = contact_;
    return true;
}

void WheelCollider::pose(Vec3& position, Quat& rotation) const {
    // The car's rotation is used, not the wheel object's own, because the suspension runs along
    // the car's up axis. Without a body the wheel's own rotation stands in.
    const Quat frame = body_ ? body_->transform().rotation() : transform().rotation();
    const Vec3 up = frame * kUp;
    position = transform().position() - up * travel_;
    // Read from right to left: roll about the axle, then steer, then follow the car. Swapping the
    // first two would make a steered wheel wobble as it rolls.
    rotation = frame * quatAngleAxis(steerAngle, kUp) * quatAngleAxis(spinAngle_, kRight);
}

void WheelCollider::describe(ComponentType<WheelCollider>& t) {
    t.name("WheelCollider")
        .field("motorTorque", &WheelCollider::motorTorque)
        .range(-1e6, 1e6)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .range(-1e6, 1e6)
        .field("steerAngle", &WheelCollider::steerAngle)
        .field("radius", &WheelCollider::radius)
        .range(0.01, 10)
        .field("suspensionLength", &WheelCollider::suspensionLength)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("mass", &WheelCollider::mass)
        .range(0.01, 10000)
        .field("spinDamping", &WheelCollider::spinDamping)
        .field("maxGroundSlope", &WheelCollider::maxGroundSlope)
        .range(0, 90)
        .field("tyreForceHeight", &WheelCollider::tyreForceHeight)
        .field("forwardPeakSlip", &WheelCollider::forwardPeakSlip)
        .field("forwardPeakGrip", &WheelCollider::forwardPeakGrip)
        .field("forwardSlideSlip", &WheelCollider::forwardSlideSlip)
        .field("forwardSlideGrip", &WheelCollider::forwardSlideGrip)
        .field("forwardStiffness", &WheelCollider::forwardStiffness)
        .field("sidewaysPeakSlip", &WheelCollider::sidewaysPeakSlip)
        .field("sidewaysPeakGrip", &WheelCollider::sidewaysPeakGrip)
        .field("sidewaysSlideSlip", &WheelCollider::sidewaysSlideSlip)
        .field("sidewaysSlideGrip", &WheelCollider::sidewaysSlideGrip)
        .field("sidewaysStiffness", &WheelCollider::sidewaysStiffness);
}

void WheelCollider::onEnable() {
    physics_ = PhysicsWorld::of(world());
    // Without a physics world the wheel stays unregistered, and the null physics_ makes onDisable
    // skip the removal.
    if (!physics_) {
        detail::warnNoPhysicsWorld(*this);
        return;
    }
    // Hangs the wheel at full travel so that pose gives a sensible place before the first step.
    travel_ = suspensionLength;
    physics_->addWheel(*this);
}

void WheelCollider::onDisable() {
    // Unregistering needs physics_, so it comes before the pointers are cleared. The spin and its
    // angle are kept and carry on if the wheel is enabled again.
    if (physics_) physics_->removeWheel(*this);
    physics_ = nullptr;
    body_ = nullptr;
    grounded_ = false;
}

TyreStepInput WheelCollider::tyreInput(const PhysicsWorld& physics, float step) const {
    // The load, ground speeds and effective masses keep their defaults here; the grounded path
    // fills them in afterwards.
    TyreStepInput in;
    in.step = step;
    in.substeps = physics.wheelSubsteps();
    in.radius = radius;
    in.inertia = inertia();
    in.spinDamping = spinDamping;
    in.motorTorque = motorTorque;
    in.brakeTorque = brakeTorque;
    return in;
}

void WheelCollider::prepareStep(PhysicsWorld& physics, float step) {
    // Clearing the body and the grounded flag makes a later applyStep do nothing for this wheel.
    body_ = nullptr;
    groundBody_ = nullptr;
    grounded_ = false;
    tyreImpulse_ = loadImpulse_ = Vec3(0);
    travel_ = suspensionLength;
    spin_ = TyreModel::step(tyreInput(physics, step), spin_).spin;
    // Wrapping keeps the angle small, so a long drive doesn't wear away its float precision. From
    // 350°, 10 rad/s over 0.02 s adds 11.46° and gives 1.46°. Rolling backwards leaves a negative
    // angle.
    spinAngle_ = std::fmod(spinAngle_ + spin_ * step * kRadToDeg, 360.0f);
}

void WheelCollider::groundQuery(const PhysicsWorld& physics, const RigidBody& body, RayQuery& ray) const {
    // A wheel is usually a child of its car: its top then follows from the car's pose directly.
    const Transform& car = body.transform();
    const Quat frame = car.rotation();
    // The direct sum applies the car's rotation but no scale, so it holds just for a direct child
    // of an unscaled car. Other wheels use their world position.
    if (object().parent() == &body.object() && car.localScale() == Vec3(1))
        ray.origin = car.position() + frame * transform().localPosition();
    else
        ray.origin = transform().position();
    ray.direction = frame * -kUp;
    // Reaches the bottom of the tyre at full travel: 0.3 + 0.35 = 0.65 m with the defaults.
    ray.maxDistance = std::max(0.0f, suspensionLength) + std::max(radius, 0.0f);
    ray.layerMask = physics.layerCollisionMask(object().layer());
    ray.hitTriggers = false;
    ray.ignoreBody = &body;
}

void WheelCollider::prepareStep(PhysicsWorld& physics, RigidBody& body, int wheelsOnBody, float step,
                                const RayHit* ground) {
    body_ = &body;
    groundBody_ = nullptr;
    tyreImpulse_ = loadImpulse_ = Vec3(0);
    const Quat frame = body.transform().rotation();
    const Vec3 up = frame * kUp;
    const float length = std::max(0.0f, suspensionLength);
    // The first test rejects a surface facing away from the car's up axis, as when the car lies on
    // its roof. The second measures the slope against the world's vertical, whatever the car's
    // tilt: 60° needs normal.y of at least 0.5, with a little slack for rounding.
    grounded_ = ground && glm::dot(ground->normal, up) > 0 &&
                ground->normal.y >= std::cos(glm::radians(maxGroundSlope)) - 1e-6f;

    TyreStepInput in = tyreInput(physics, step);
    in.forward = forwardCurve();
    in.sideways = sidewaysCurve();

    if (!grounded_) {
        travel_ = length;
        contact_ = WheelContact{};
        spin_ = TyreModel::step(in, spin_).spin;
        spinAngle_ = std::fmod(spinAngle_ + spin_ * step * kRadToDeg, 360.0f);
        return;
    }

    const RayHit& hit = *ground;
    // The hit is measured from the top of the suspension to the ground, so taking off the radius
    // gives the wheel's centre. A hit at 0.55 m with radius 0.35 gives a travel of 0.2, or 0.1 of
    // compression on a 0.3 m suspension. A hit nearer than the radius counts as fully compressed.
    travel_ = std::clamp(hit.distance - radius, 0.0f, length);
    const Vec3 n = hit.normal;
    const Vec3 point = hit.point;
    // A kinematic ground body gets no push back, yet its velocity still counts below, so a wheel
    // on a moving platform sees its speed relative to that platform.
    groundBody_ = hit.body && !hit.body->isKinematic() ? hit.body : nullptr;
    const Vec3 groundVelocity = hit.body ? hit.body->velocityAtPoint(point) : Vec3(0);
    const Vec3 v = body.velocityAtPoint(point) - groundVelocity;

    const float compressionSpeed = -glm::dot(v, up);
    // With 0.1 m of compression closing at 0.2 m/s the defaults give 3500 + 700 = 4200 N.
    // Rebounding at 1.5 m/s would give 3500 − 5250, which the floor turns into 0 so the damper
    // can't pull the car down.
    const float load = std::max(0.0f, spring * (length - travel_) + damper * compressionSpeed);

    // The tyre's axes on the ground: the car's forward turned by the steer angle, laid flat.
    const Vec3 heading = quatAngleAxis(steerAngle, up) * (frame * kForward);
    Vec3 forward = heading - n * glm::dot(n, heading);
    const float fl = glm::length(forward);
    // A heading almost along the normal leaves too little to normalise, so the axis is then built
    // from the car's right side, without the steer angle.
    forward = fl > 1e-6f ? forward / fl : glm::normalize(glm::cross(frame * kRight, n));
    const Vec3 sideways = glm::cross(n, forward);

    in.load = load;
    in.forwardSpeed = glm::dot(v, forward);
    in.sidewaysSpeed = glm::dot(v, sideways);
    const Vec3 offset = point - body.worldCentreOfMass();
    const float inverseMass = body.inverseMass();
    // The share per wheel matters because the wheels are solved separately from the same
    // velocities; otherwise each tyre would act as if it alone had to stop the whole car.
    in.forwardMass = effectiveMass(body, inverseMass, offset, forward, wheelsOnBody);
    in.sidewaysMass = effectiveMass(body, inverseMass, offset, sideways, wheelsOnBody);
    const TyreStepResult out = TyreModel::step(in, spin_);
    spin_ = out.spin;
    spinAngle_ = std::fmod(spinAngle_ + spin_ * step * kRadToDeg, 360.0f);

    // The tyre model already returns impulses, while the load is a force and has to be multiplied
    // by the step: 4200 N over 0.02 s is 84 N s.
    tyreImpulse_ = forward * out.forwardImpulse + sideways * out.sidewaysImpulse;
    loadImpulse_ = n * (load * step);
    tyrePoint_ = point + up * tyreForceHeight;
    contact_.point = point;
    contact_.normal = n;
    contact_.collider = hit.collider;
    contact_.forwardDirection = forward;
    contact_.sidewaysDirection = sideways;
    contact_.forwardSlip = out.forwardSlip;
    contact_.sidewaysSlip = out.sidewaysSlip;
    contact_.force = load;
}

void WheelCollider::applyStep() {
    if (!grounded_ || !body_) return;
    body_->addForceAtPoint(loadImpulse_, contact_.point, ForceMode::Impulse);
    body_->addForceAtPoint(tyreImpulse_, tyrePoint_, ForceMode::Impulse);
    // The ground body receives the opposite of both impulses at the contact itself, even when the
    // car's tyre push is raised to tyrePoint_.
    if (groundBody_)
        groundBody_->addForceAtPoint(-(loadImpulse_ + tyreImpulse_), contact_.point, ForceMode::Impulse);
}

}  // namespace ironlap
