// PhysicsWorld: ray casts.

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace ironlap {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ObjectTag;

namespace {

// Longest ray Bullet is given, m: far enough for any track, short enough for float maths.
constexpr float kLongestRay = 100000.0f;

class NearestHit : public btCollisionWorld::RayResultCallback {
public:
    explicit NearestHit(const RayQuery& q) : query_(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = detail::tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag) return false;
        if (tag->body) return tag->body->component != query_.ignoreBody;  // children are sorted out below
        return tag->collider && accepts(*tag->collider);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = detail::tagOf(r.m_collisionObject);
        ColliderRecord* rec = nullptr;
        if (tag && tag->collider) {
            rec = tag->collider;
        } else if (tag && tag->body && !tag->body->solids.empty()) {
            const auto& solids = tag->body->solids;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            rec = child >= 0 && static_cast<size_t>(child) < solids.size() ? solids[child] : solids.front();
        }
        if (!rec || !accepts(*rec) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = rec;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool accepts(const ColliderRecord& c) const {
        if (c.trigger && !query_.hitTriggers) return false;
        if (query_.ignoreBody && c.body && c.body->component == query_.ignoreBody) return false;
        // The layer is read live: a layer changed since the last step counts at once.
        return (layerBit(c.component->object().layer()) & query_.layerMask) != 0;
    }

    const RayQuery& query_;
};

}  // namespace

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
    hit = RayHit{};
    const float length = glm::length(query.direction);
    if (!(length > 1e-9f) || !(query.maxDistance > 0) || query.layerMask == 0) return false;
    impl_->applyStructure();
    const float distance = std::min(query.maxDistance, kLongestRay);
    const Vec3 dir = query.direction / length;
    const btVector3 from = detail::toBt(query.origin);
    const btVector3 to = detail::toBt(query.origin + dir * distance);
    NearestHit callback(query);
    impl_->bullet.world().rayTest(from, to, callback);
    if (!callback.hit) return false;
    Collider& c = *callback.hit->component;
    hit.collider = &c;
    hit.body = callback.hit->body ? callback.hit->body->component : nullptr;
    hit.object = hit.body ? &hit.body->object() : &c.object();
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = query.origin + dir * hit.distance;
    const Vec3 n = detail::fromBt(callback.normal);
    const float nl = glm::length(n);
    hit.normal = nl > 0 ? n / nl : -dir;
    return true;
}

}  // namespace ironlap
