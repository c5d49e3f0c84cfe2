#pragma once
// The ray callbacks shared by PhysicsWorld's ray casts. Inside the physics layer only.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsRecords.h"

namespace ironlap::detail {

/// Longest ray Bullet is given, m: far enough for any track, short enough for float maths.
constexpr float kLongestRay = 100000.0f;

/// Keeps the nearest hit that a RayQuery accepts (layers read live, triggers, an ignored body).
class NearestHit : public btCollisionWorld::RayResultCallback {
public:
    // Bullet's default convex ray test reports false hits beside a compound's children; the GJK
    // one does not.
    explicit NearestHit(const RayQuery& q) : query_(q) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    /// Whether the query may hit this collider at all.
    bool accepts(const ColliderRecord& c) const;
    /// Whether the query may hit anything of this collision object.
    bool acceptsObject(const btCollisionObject& o) const;

    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const RayQuery& query_;
};

/// Fills a RayHit from the collider hit, the distance along the unit direction and the normal.
void fillRayHit(RayHit& hit, const RayQuery& query, Vec3 unitDirection, const ColliderRecord& collider,
                float distance, Vec3 normal);

}  // namespace ironlap::detail
