#pragma once
// The physics world: a WorldSystem that simulates every rigid body, collider and wheel of a World
// on Bullet, delivers contact and trigger calls, and answers ray casts.
//
//   world.addSystem(std::make_unique<PhysicsWorld>());
//   PhysicsWorld* physics = PhysicsWorld::of(world);   // or world.system<PhysicsWorld>()
//
// Each physics step, after every component's physicsStep:
//   1. structural changes (colliders, bodies and wheels enabled or disabled since the last step)
//      are applied; moved objects are pushed to Bullet (a kinematic body moves smoothly, a moved
//      dynamic body or static collider jumps); changed layers take effect;
//   2. every wheel casts its ray and applies its suspension and tyre impulses;
//   3. Bullet advances exactly one step of the given length;
//   4. dynamic bodies write their poses back to their objects;
//   5. contact calls, then trigger enter calls, then trigger exit calls are made on the main
//      thread, parties ordered by object instance id and colliders by registration order.
// A contact call goes to every active and enabled component of each party's object (the body's
// object, or the static collider's object) and of the objects of that party's touching colliders
// (a car's colliders sit on its child "CarCollidersSet"). A trigger call goes to the components of
// each collider's object and of its body's object: the trigger is told which collider entered,
// the entering collider's side is told which trigger it entered.
//
// Rules of meeting: two solids meet when their layers collide and at least one moves with a
// dynamic body; a trigger reports a collider when their layers collide and at least one of them
// moves with a body (dynamic or kinematic): give a trigger that is moved by code a kinematic body
// if it must notice static scenery. A collider disabled or destroyed inside a trigger leaves it
// without an exit call.
//
// Determinism: the same scene with the same inputs gives bit-identical results: one fixed step
// per call, no timing, no ordering by pointer values.

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSettings.h"

namespace ironlap {

class Collider;
class RigidBody;
class SceneObject;
class WheelCollider;

/// What a ray cast hit.
struct RayHit {
    SceneObject* object = nullptr;  ///< the hit body's object, or the collider's own for static scenery
    Collider* collider = nullptr;   ///< the collider hit
    RigidBody* body = nullptr;      ///< the collider's body, null for static scenery
    Vec3 point{0};                  ///< world position, m
    Vec3 normal{0};                 ///< surface normal at the point, facing the ray's origin
    float distance = 0;             ///< from the origin, m
};

/// A ray cast. Colliders that contain the origin are not hit (a ray cast from inside a car does
/// not see that car's own body).
struct RayQuery {
    Vec3 origin{0};                                         ///< m
    Vec3 direction{0, 0, 1};                                ///< any length but zero
    float maxDistance = std::numeric_limits<float>::max();  ///< m
    uint32_t layerMask = kAllLayers;                        ///< layers that may be hit
    bool hitTriggers = false;                               ///< also hit trigger volumes
    const RigidBody* ignoreBody = nullptr;                  ///< colliders of this body are not hit
};

/// The physics system of one World.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The World's physics system, or null when it has none.
    static PhysicsWorld* of(const World& world) { return world.system<PhysicsWorld>(); }

    /// Gravity, m/s².
    Vec3 gravity() const;
    void setGravity(Vec3 metresPerSecondSquared);
    /// Whether colliders on layers a and b collide (and trigger); symmetric.
    bool layersCollide(int a, int b) const;
    /// Sets one pair of the layer matrix; takes effect at the next step.
    void setLayersCollide(int a, int b, bool collide);
    /// Replaces the whole layer matrix; takes effect at the next step.
    void setLayerMatrix(const LayerMatrix& layers);
    /// The layers that `layer` collides with, as a mask (what its wheels' rays see, too).
    uint32_t layerCollisionMask(int layer) const;
    /// Tyre integration slices per physics step.
    int wheelSubsteps() const;

    /// Casts a ray; fills `hit` with the nearest hit and returns true, or returns false.
    bool rayCast(const RayQuery& query, RayHit& hit);
    /// Casts a ray from `origin` along `direction` up to `maxDistance` metres.
    bool rayCast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, uint32_t layerMask = kAllLayers,
                 bool hitTriggers = false);

    /// Casts several short rays that lie close together (one car's wheels, a driver's probes) with
    /// one broadphase query and one walk of each triangle mesh near them per 16 rays; each ray gets
    /// the hit rayCast would give it; a ray that hits nothing leaves hits[i].collider null.
    void rayCastNear(const RayQuery* queries, int count, RayHit* hits);

    /// Registered bodies, colliders and wheels.
    int bodyCount() const;
    int colliderCount() const;
    int wheelCount() const;
    /// Pairs of parties touching after the last step.
    int touchingPairCount() const;

    void simulate(World& world, float stepSeconds) override;

    // ---- used by the physics components ----
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// A collider's shape, trigger flag or material changed.
    void colliderChanged(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    /// The body's colliders must be read again (its centre of mass changed).
    void bodyShapeChanged(RigidBody& body);
    /// The body switched between kinematic and dynamic, or its mass or gravity changed.
    void bodyKindChanged(RigidBody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ironlap
