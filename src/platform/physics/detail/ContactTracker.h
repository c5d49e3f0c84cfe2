#pragma once
// Finds, after each physics step, which pairs of bodies started touching and which colliders
// entered or left a trigger, from Bullet's contact manifolds. Inside the physics layer only.
//
// A pair of parties (a body, or the static colliders of one object) starts touching in the
// step in which the solver pushes them apart or their shapes overlap, and stays touching while
// Bullet keeps any contact point between them (a point is dropped once the shapes are 2 cm
// apart). A collider is inside a trigger from the step in which their shapes overlap until
// Bullet drops the last point between them. Everything is ordered by stable keys: object
// instance ids for contacts, registration serials for triggers.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/detail/PhysicsRecords.h"

class btCollisionDispatcher;

namespace ironlap::detail {

/// One contact point of a new contact, seen from party A.
struct ContactPointData {
    Vec3 point{0};
    Vec3 normal{0};  ///< from B towards A
    Ref<Collider> colliderA;
    Ref<Collider> colliderB;
};

/// Two parties that started touching in the last step (A has the lower instance id).
struct NewContact {
    Ref<SceneObject> partyA;
    Ref<SceneObject> partyB;
    Vec3 velocityA{0};  ///< m/s before the step
    Vec3 velocityB{0};
    std::vector<ContactPointData> points;
};

/// A collider that entered or left a trigger (A has the lower serial; either may be the trigger).
struct TriggerChange {
    Ref<Collider> a;
    Ref<Collider> b;
};

class ContactTracker {
public:
    /// Reads every manifold of the last step.
    void collect(btCollisionDispatcher& dispatcher);
    const std::vector<NewContact>& newContacts() const { return newContacts_; }
    const std::vector<TriggerChange>& triggerEnters() const { return enters_; }
    const std::vector<TriggerChange>& triggerExits() const { return exits_; }
    /// A party left the world: its touches end without a call.
    void forgetParty(uint64_t instanceId);
    /// A collider left the world: its trigger overlaps end without a call.
    void forgetCollider(uint64_t serial);
    size_t touchingCount() const { return touching_.size(); }
    size_t overlapCount() const { return overlaps_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Overlap {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    std::vector<Key> touching_;  // sorted
    std::map<Key, Overlap> overlaps_;
    std::vector<NewContact> newContacts_;
    std::vector<TriggerChange> enters_;
    std::vector<TriggerChange> exits_;
};

}  // namespace ironlap::detail
