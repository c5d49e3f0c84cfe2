#pragma once
// The Bullet side of a PhysicsWorld: configuration, broadphase, solver and the dynamics world,
// with our pair filter (layers and which kinds of object meet) and our drag and spin limit.
// Inside the physics layer only.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/detail/PhysicsRecords.h"

namespace ironlap::detail {

/// The tag of a Bullet collision object (every object we add carries one).
inline ObjectTag* tagOf(const btCollisionObject* o) {
    return static_cast<ObjectTag*>(o->getUserPointer());
}

/// Whether two of our collision objects may meet at all (layers, same body, kinds of object).
bool objectsMayMeet(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& layers);

class BulletWorld {
public:
    explicit BulletWorld(const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world();
    const btDiscreteDynamicsWorld& world() const;
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }
    LayerMatrix& layers() { return layers_; }
    const LayerMatrix& layers() const { return layers_; }
    void setGravity(Vec3 gravity);

    /// One fixed step of exactly `seconds`.
    void step(float seconds);
    /// Re-runs the pair filter for an object (after its layer or kind changed).
    void refilter(btCollisionObject& object);
    /// Removes every collision object still in the world (before anything is deleted).
    void removeAll();

private:
    class Filter;
    class Dynamics;
    LayerMatrix layers_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Dynamics> world_;
};

}  // namespace ironlap::detail
