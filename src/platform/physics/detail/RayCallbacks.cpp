/*
 * Matches Bullet's ray results to collider records and keeps the nearest one the query allows.
 * needsCollision drops whole objects before their shapes are tested, addSingleResult then filters
 * each reported hit by its own collider, and fillRayHit turns the kept record into the caller's
 * RayHit. The query is held by reference, so it must outlive the callback.
 */
#include "platform/physics/detail/RayCallbacks.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletWorld.h"

namespace ironlap::detail {

bool NearestHit::acceptsObject(const btCollisionObject& o) const {
    const ObjectTag* tag = tagOf(&o);
    if (!tag) return false;
    if (tag->body) return tag->body->component != query_.ignoreBody;  // children are sorted out per hit
    return tag->collider && accepts(*tag->collider);
}

bool NearestHit::needsCollision(btBroadphaseProxy* proxy) const {
    return acceptsObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar NearestHit::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const ObjectTag* tag = tagOf(r.m_collisionObject);
    ColliderRecord* rec = nullptr;
    if (tag && tag->collider) {
        rec = tag->collider;
    } else if (tag && tag->body && !tag->body->solids.empty()) {
        const auto& solids = tag->body->solids;
        // For a compound of convex children Bullet puts the child's index in m_triangleIndex, and
        // solids is in child order: index 2 means solids[2].
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        rec = child >= 0 && static_cast<size_t>(child) < solids.size() ? solids[child] : solids.front();
    }
    // Returning the old fraction leaves the ray its full length, so a refused collider does not
    // hide one behind it.
    if (!rec || !accepts(*rec) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = rec;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
}

bool NearestHit::accepts(const ColliderRecord& c) const {
    if (c.trigger && !query_.hitTriggers) return false;
    // An attached trigger's own object is tagged with the collider, not the body, so the ignored
    // body is checked here too.
    if (query_.ignoreBody && c.body && c.body->component == query_.ignoreBody) return false;
    // The layer is read live: a layer changed since the last step counts at once.
    return (layerBit(c.component->object().layer()) & query_.layerMask) != 0;
}

void fillRayHit(RayHit& hit, const RayQuery& query, Vec3 dir, const ColliderRecord& rec, float distance,
                Vec3 n) {
    Collider& c = *rec.component;
    hit.collider = &c;
    hit.body = rec.body ? rec.body->component : nullptr;
    hit.object = hit.body ? &hit.body->object() : &c.object();
    hit.distance = distance;
    hit.point = query.origin + dir * distance;
    const float nl = glm::length(n);
    // A zero normal cannot be normalised; the direction back along the ray stands in.
    hit.normal = nl > 0 ? n / nl : -dir;
}

}  // namespace ironlap::detail
