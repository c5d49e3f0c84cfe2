#pragma once
// A physics wheel: a suspension and a tyre on its own scene object, below a car's rigid body.
//
// The wheel's object marks the top of its suspension (the wheel's centre with the spring fully
// compressed). Each physics step the wheel casts a ray from there down the car's up axis, as long
// as the suspension plus the radius, against the layers its object's layer collides with (the
// car's own colliders and triggers are not seen). On the ground:
//   - suspension: compression c = suspensionLength − travel, where travel is the distance from
//     the top to the wheel's centre; load = spring × c + damper × (compression speed), never
//     pulling; the load pushes the car up along the ground's normal at the contact point;
//   - tyre: the TyreModel (TyreModel.h) turns the motor and brake torques, the load and the
//     contact's speeds along and across the tyre into the wheel's spin and the impulses that
//     drive, brake and hold the car. The tyre's forward axis is the car's forward turned by the
//     steer angle about the car's up axis, laid onto the ground.
// A surface steeper than maxGroundSlope (a wall) is no ground: a tyre pressed against a barrier
// does not climb it. In the air the wheel hangs at full travel and spins under its motor, brake and spin
// damping. All wheels are computed from the same state before any of them pushes the car, so the order of the
// wheels does not matter. The wheel pushes back on a dynamic body it stands on.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/TyreModel.h"

namespace ironlap {

class Collider;
class PhysicsWorld;
class RigidBody;
struct RayHit;
struct RayQuery;

/// What a grounded wheel touches.
struct WheelContact {
    Vec3 point{0};                 ///< world position of the tyre's contact, m
    Vec3 normal{0};                ///< ground normal
    Collider* collider = nullptr;  ///< the ground's collider
    Vec3 forwardDirection{0};      ///< the tyre's rolling direction on the ground
    Vec3 sidewaysDirection{0};     ///< the tyre's axle direction on the ground (to the right)
    float forwardSlip = 0;         ///< m/s, wheel surface speed minus ground speed (TyreModel.h)
    float sidewaysSlip = 0;        ///< m/s of sliding across the tyre, positive to the right
    float force = 0;               ///< N, the suspension's load
};

/// One physics wheel of a car.
class WheelCollider : public Component {
public:
    // ---- inputs, set by the car every physics step ----
    float motorTorque = 0;  ///< N m, positive drives forward
    float brakeTorque = 0;  ///< N m; zero or negative brakes nothing
    float steerAngle = 0;   ///< degrees about the car's up axis, positive turns right

    // ---- tuning ----
    float radius = 0.35f;           ///< m
    float suspensionLength = 0.3f;  ///< m of travel
    float spring = 35000;           ///< N per m of compression
    float damper = 3500;            ///< N per m/s of compression speed
    float mass = 20;                ///< kg; the wheel's inertia is mass × radius² / 2
    float spinDamping = 0.25f;      ///< N m per rad/s of spin (bearing and drivetrain losses)
    /// Steepest surface the tyre stands on, degrees from level; a ray that meets anything steeper
    /// (a wall's face) leaves the wheel in the air.
    float maxGroundSlope = 60;
    /// Height above the contact, along the car's up axis, at which the tyre's forces push the car,
    /// m. 0 is the real thing; raising it towards the centre of mass takes out the pitch and roll
    /// that driving, braking and cornering forces cause (the suspension's load stays at the contact).
    float tyreForceHeight = 0;
    float forwardPeakSlip = 1.0f;  ///< forward grip curve (TyreCurve), m/s
    float forwardPeakGrip = 1.2f;
    float forwardSlideSlip = 5.0f;  ///< m/s
    float forwardSlideGrip = 0.9f;
    float forwardStiffness = 1.0f;
    float sidewaysPeakSlip = 0.8f;  ///< sideways grip curve (TyreCurve), m/s
    float sidewaysPeakGrip = 1.2f;
    float sidewaysSlideSlip = 4.0f;  ///< m/s
    float sidewaysSlideGrip = 0.9f;
    float sidewaysStiffness = 1.0f;

    TyreCurve forwardCurve() const;
    void setForwardCurve(const TyreCurve& curve);
    TyreCurve sidewaysCurve() const;
    void setSidewaysCurve(const TyreCurve& curve);
    /// Moment of inertia about the axle, kg m².
    float inertia() const;

    // ---- outputs, as of the last physics step ----
    /// Spin in revolutions per minute, positive rolling forward.
    float rpm() const;
    /// Spin in rad/s.
    float spin() const { return spin_; }
    bool isGrounded() const { return grounded_; }
    /// Fills `contact` and returns true while the wheel is on the ground.
    bool groundContact(WheelContact& contact) const;
    /// Distance from the top of the suspension to the wheel's centre, m.
    float suspensionTravel() const { return travel_; }
    /// The body this wheel belongs to, or null.
    RigidBody* body() const;
    /// Pose of the visible wheel: its centre, and the car's rotation turned by the steer angle
    /// and the accumulated spin (about the wheel's x axis).
    void pose(Vec3& position, Quat& rotation) const;

    static void describe(ComponentType<WheelCollider>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    /// The ray this wheel casts down its suspension this step.
    void groundQuery(const PhysicsWorld& physics, const RigidBody& body, RayQuery& ray) const;
    /// Works out this step's impulses from the ray's hit (null: in the air); nothing is applied yet.
    void prepareStep(PhysicsWorld& physics, RigidBody& body, int wheelsOnBody, float step, const RayHit* hit);
    /// Without a body: the wheel only spins.
    void prepareStep(PhysicsWorld& physics, float step);
    /// The tyre model's input for one step, before the ground is known.
    TyreStepInput tyreInput(const PhysicsWorld& physics, float step) const;
    /// Applies the impulses worked out by prepareStep.
    void applyStep();

    PhysicsWorld* physics_ = nullptr;
    RigidBody* body_ = nullptr;
    RigidBody* groundBody_ = nullptr;
    float spin_ = 0;
    float spinAngle_ = 0;  // degrees
    float travel_ = 0;
    bool grounded_ = false;
    WheelContact contact_;
    Vec3 tyreImpulse_{0};
    Vec3 loadImpulse_{0};
    Vec3 tyrePoint_{0};
};

}  // namespace ironlap
