#pragma once
// A rigid body: makes its scene object move under forces, gravity and contacts. Its shape is the
// set of colliders on its object and on child objects that have no body of their own.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ironlap {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

/// How a force or torque given to a rigid body acts.
enum class ForceMode {
    Force,           ///< N (or N m), applied over the next physics step; mass matters
    Acceleration,    ///< m/s² (or rad/s²), applied over the next physics step; mass ignored
    Impulse,         ///< N s (or N m s), changes the velocity at once; mass matters
    VelocityChange,  ///< m/s (or rad/s), changes the velocity at once; mass ignored
};

/// The rigid body component.
///
/// Sleeping: a body that has come to rest stops being simulated until something touches it, a
/// force or velocity is given to it, or its object is moved. A body that carries wheels never
/// sleeps, so a car that is still driven is never frozen.
/// @warning Moving the object of a dynamic body (setting its transform) teleports the body; a
/// kinematic body instead follows its transform smoothly and pushes what is in its way.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    /// Mass in kg (above 0).
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear drag: the velocity is divided by (1 + drag × step) every physics step (1/s).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float perSecond);
    /// Angular drag, as the linear drag for the angular velocity (1/s).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    /// Whether the world's gravity pulls the body.
    bool affectedByGravity() const { return affectedByGravity_; }
    void setAffectedByGravity(bool on);
    /// A kinematic body is moved by its transform only; forces and contacts do not move it.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    /// Centre of mass in the body object's own frame, m.
    Vec3 centreOfMass() const { return centreOfMass_; }
    void setCentreOfMass(Vec3 local);
    /// Centre of mass in world space, m.
    Vec3 worldCentreOfMass() const;
    /// Highest angular speed the body may reach, rad/s.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    /// Velocity of the centre of mass, m/s.
    Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    /// Angular velocity in world space, rad/s (a positive y spin turns forward towards right).
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);
    /// Velocity of a world point moving with the body, m/s.
    Vec3 velocityAtPoint(Vec3 worldPoint) const;

    /// Adds a force at the centre of mass, in world space.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force at the centre of mass, in the body's own frame.
    void addLocalForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a world-space force at a world point (it also turns the body).
    void addForceAtPoint(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a torque in world space.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque in the body's own frame.
    void addLocalTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// 1 / mass, 1/kg (0 for a kinematic body).
    float inverseMass() const;
    /// Applies the inverse inertia tensor in world space to a vector (0 for a kinematic body).
    Vec3 applyInverseInertia(Vec3 worldVector) const;
    /// Principal moments of inertia in the body's own frame, kg m².
    Vec3 inertia() const;

    /// True while the body rests and is not simulated.
    bool isAsleep() const;
    /// Lets the body sleep now (it wakes when touched or pushed); a body with wheels never sleeps.
    void putToSleep();
    /// Makes a sleeping body move again.
    void wakeUp();

    static void describe(ComponentType<RigidBody>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool affectedByGravity_ = true;
    bool isKinematic_ = false;
    Vec3 centreOfMass_{0};
    float maxAngularVelocity_ = 50;
    PhysicsWorld* physics_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace ironlap
