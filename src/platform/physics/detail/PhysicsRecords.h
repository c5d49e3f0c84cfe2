#pragma once
// The physics world's bookkeeping for each registered body, collider and wheel, with the Bullet
// objects it owns. Inside the physics layer only.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsSettings.h"

namespace ironlap {
class Collider;
class Component;
class RigidBody;
class SceneObject;
class WheelCollider;
}  // namespace ironlap

namespace ironlap::detail {

struct BodyRecord;
struct ColliderRecord;
struct WheelRecord;

/// Warns, once per World, that a physics component was enabled in a World without PhysicsWorld.
void warnNoPhysicsWorld(const Component& component);

/// What the user pointer of every Bullet collision object points at: a body (its compound holds
/// the body's solid colliders) or one collider with an object of its own (static or trigger).
struct ObjectTag {
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;
};

/// A collider's Bullet shape with whatever it references.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices;  ///< x, y, z per vertex, scaled
    std::vector<int> meshIndices;
    float volume = 0;                ///< m³, shares out the body's mass
    btVector3 unitInertia{0, 0, 0};  ///< principal moments per kg about the shape's centre
};

struct ColliderRecord {
    Collider* component = nullptr;
    uint64_t serial = 0;  ///< registration order: the stable sort key
    Ref<Collider> ref;
    BuiltShape built;
    bool shapeDirty = true;  ///< rebuild the shape at the next sync
    bool trigger = false;
    int layer = 0;               ///< as of the last sync
    BodyRecord* body = nullptr;  ///< attached body, null for static scenery
    int childIndex = -1;         ///< index in the body's compound (solid, attached)
    /// Static colliders and triggers have an object of their own.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    btTransform fromBody;  ///< attached trigger: pose relative to the body's object
    Vec3 lastPosition{0};  ///< static: the object's world pose at the last sync
    Quat lastRotation{1, 0, 0, 0};
    const LayerMatrix* layers = nullptr;
};

struct BodyRecord {
    RigidBody* component = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    bool collidersDirty = true;           ///< rebuild the compound at the next sync
    std::vector<ColliderRecord*> solids;  ///< by child index
    std::vector<ColliderRecord*> triggers;
    uint32_t layerBits = 0;                   ///< layers of the solids
    uint32_t collideMask = 0;                 ///< layers that any solid collides with
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  ///< principal moments per kg
    Vec3 localPosition{0};                    ///< the object's local pose as last written or read
    Quat localRotation{1, 0, 0, 0};
    Vec3 velocityBeforeStep{0};
    int wheelCount = 0;
    std::vector<WheelRecord*> wheels;  ///< by serial
};

struct WheelRecord {
    WheelCollider* component = nullptr;
    uint64_t serial = 0;
    BodyRecord* body = nullptr;
};

}  // namespace ironlap::detail
