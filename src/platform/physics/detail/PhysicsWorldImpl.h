#pragma once
// The inside of PhysicsWorld. Inside the physics layer only.

#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/PhysicsRecords.h"

class btOptimizedBvh;

namespace ironlap {

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s) : settings(s), bullet(s) {}

    PhysicsSettings settings;
    detail::BulletWorld bullet;
    uint64_t lastSerial = 0;
    // Kept in registration order, which is the order every pass walks them in.
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::WheelRecord>> wheels;
    bool attachmentsDirty = false;  ///< re-find every collider's and wheel's body
    bool structureDirty = false;    ///< something to rebuild before the next step or query
    bool layerMatrixDirty = false;
    detail::ContactTracker contacts;
    // Scratch space reused every step.
    std::vector<RayQuery> wheelQueries;
    std::vector<RayHit> wheelHits;
    std::vector<const btCollisionObject*> nearObjects;
    /// The triangles of one mesh near one caller's rays (castRays), mesh-local: all that the mesh's
    /// tree reports for the box lo..hi, three corners each, in the tree's order. Any change of
    /// structure forgets them all.
    struct NearTriangles {
        const detail::ColliderRecord* mesh = nullptr;
        const void* owner = nullptr;
        btVector3 lo{0, 0, 0};
        btVector3 hi{0, 0, 0};
        std::vector<btVector3> corners;
    };
    std::vector<NearTriangles> nearTriangles;
    /// The triangles of `mesh` (its tree `tree`) to test for rays within lo..hi (castRays).
    const std::vector<btVector3>& trianglesNear(const detail::ColliderRecord& mesh, btOptimizedBvh& tree,
                                                const void* owner, const btVector3& lo, const btVector3& hi);

    // Structure: which collider and wheel belongs to which body, compounds, own objects.
    void applyStructure();
    void resolveAttachments();
    detail::BodyRecord* findBody(SceneObject& object) const;
    void rebuildBody(detail::BodyRecord& body);
    void placeOwnObject(detail::ColliderRecord& collider);
    void removeOwnObject(detail::ColliderRecord& collider);
    void buildShape(detail::ColliderRecord& collider);
    void updateLayerMasks(detail::BodyRecord& body);
    void applyBodyKind(detail::BodyRecord& body);

    // One step.
    void pushPoses();
    void runWheels(float step, PhysicsWorld& owner);
    /// Casts several short rays that lie close together (one car's wheels) with one broadphase
    /// query and one walk of each triangle mesh near them (PhysicsWorld::rayCastNear).
    void castRays(const RayQuery* queries, int count, RayHit* hits);
    static constexpr int kRaysAtOnce = 16;  ///< most rays castRays takes
    void writeBackPoses();
    void deliverEvents();
};

}  // namespace ironlap
