// PhysicsWorld: ray casts.

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/physics/detail/RayCallbacks.h"

namespace ironlap {

bool PhysicsWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, uint32_t layerMask,
                           bool hitTriggers) {
    RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = maxDistance;
    q.layerMask = layerMask;
    q.hitTriggers = hitTriggers;
    return rayCast(q, hit);
}

bool PhysicsWorld::rayCast(const RayQuery& query, RayHit& hit) {
    // Cleared first, so a miss or a rejected query leaves no earlier result in hit.
    hit = RayHit{};
    const float length = glm::length(query.direction);
    // The negated comparisons also reject NaN. A direction of almost no length is refused because
    // it could not be normalised below.
    if (!(length > 1e-9f) || !(query.maxDistance > 0) || query.layerMask == 0) return false;
    // Pending collider changes, such as a replaced mesh, have to be in place before the ray is
    // tested.
    impl_->applyStructure();
    const float distance = std::min(query.maxDistance, detail::kLongestRay);
    const Vec3 dir = query.direction / length;
    const btVector3 from = detail::toBt(query.origin);
    const btVector3 to = detail::toBt(query.origin + dir * distance);
    detail::NearestHit callback(query);
    impl_->bullet.world().rayTest(from, to, callback);
    if (!callback.hit) return false;
    // Bullet gives the hit as a fraction of the ray's length: 0.25 of a 40 m ray is 10 m.
    detail::fillRayHit(hit, query, dir, *callback.hit, callback.m_closestHitFraction * distance,
                       detail::fromBt(callback.normal));
    return true;
}

void PhysicsWorld::rayCastNear(const RayQuery* queries, int count, RayHit* hits) {
    // Works in batches of at most kRaysAtOnce; with a limit of 4, ten rays would go as 4, 4 and 2.
    // A count of zero or less casts nothing.
    for (int first = 0; first < count; first += Impl::kRaysAtOnce)
        impl_->castRays(queries + first, std::min(Impl::kRaysAtOnce, count - first), hits + first);
}

}  // namespace ironlap
