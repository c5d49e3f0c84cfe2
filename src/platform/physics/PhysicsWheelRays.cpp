// PhysicsWorld: short rays that lie close together (one car's wheels), cast together.
//
// The broadphase is asked once for everything near the rays; each triangle mesh among that is
// walked once for the triangles near the rays, which are then tested against every ray (two-sided,
// as Bullet's own mesh ray test); other shapes get Bullet's ray test per ray. Each ray keeps its
// nearest accepted hit, exactly as PhysicsWorld::rayCast would find it.

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/physics/detail/RayCallbacks.h"

namespace ironlap {

using detail::ColliderRecord;
using detail::ObjectTag;

namespace {

constexpr int kMostRays = 16;  // as PhysicsWorld::Impl::kRaysAtOnce

struct Near : btBroadphaseAabbCallback {
    explicit Near(std::vector<const btCollisionObject*>& into) : objects(into) { objects.clear(); }
    std::vector<const btCollisionObject*>& objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

uint64_t serialOf(const btCollisionObject* o) {
    const ObjectTag* t = detail::tagOf(o);
    if (!t) return 0;
    return t->body ? t->body->serial : t->collider->serial;
}

// Left uninitialised on purpose: castRays resets `open` and `hit` of the rays it uses for each mesh,
// and the other fields are only read once those say so.
struct Ray {
    bool open;       // this mesh may be hit by this ray
    btVector3 from;  // mesh-local
    btVector3 dir;   // mesh-local, unit
    btVector3 lo;    // the ray's box, mesh-local
    btVector3 hi;
    float best;        // nearest distance so far, m
    btVector3 normal;  // mesh-local
    bool hit;
};

// Möller–Trumbore of one triangle against every open ray.
void testTriangle(const btVector3* tri, Ray* rays, int count) {
    btVector3 lo = tri[0];
    btVector3 hi = tri[0];
    lo.setMin(tri[1]);
    lo.setMin(tri[2]);
    hi.setMax(tri[1]);
    hi.setMax(tri[2]);
    const btVector3 e1 = tri[1] - tri[0];
    const btVector3 e2 = tri[2] - tri[0];
    for (int i = 0; i < count; ++i) {
        Ray& r = rays[i];
        // Most triangles near a car lie under one wheel at most: a box test sorts out the rest.
        if (!r.open || r.lo.x() > hi.x() || r.hi.x() < lo.x() || r.lo.z() > hi.z() || r.hi.z() < lo.z() ||
            r.lo.y() > hi.y() || r.hi.y() < lo.y())
            continue;
        const btVector3 p = r.dir.cross(e2);
        const float det = e1.dot(p);
        if (det > -1e-12f && det < 1e-12f) continue;
        const float inv = 1 / det;
        const btVector3 s = r.from - tri[0];
        const float u = s.dot(p) * inv;
        if (u < 0 || u > 1) continue;
        const btVector3 q = s.cross(e1);
        const float v = r.dir.dot(q) * inv;
        if (v < 0 || u + v > 1) continue;
        const float t = e2.dot(q) * inv;
        if (t < 0 || t >= r.best) continue;
        btVector3 n = e1.cross(e2);
        if (n.dot(r.dir) > 0) n = -n;
        r.best = t;
        r.normal = n;
        r.hit = true;
    }
}

// For meshes of other making: Bullet hands over each triangle near the rays.
struct TriangleRays : btTriangleCallback {
    Ray* rays = nullptr;
    int count = 0;
    void processTriangle(btVector3* tri, int, int) override { testTriangle(tri, rays, count); }
};

// For the meshes ShapeBuilder makes (one part, unscaled, float vertices and int indices): the tree
// reports the triangles near the rays, read straight from the collider's own arrays, in the same
// order and with the same vertices as Bullet's own walk would hand them over.
struct MeshNodeRays : btNodeOverlapCallback {
    Ray* rays = nullptr;
    int count = 0;
    const float* vertices = nullptr;
    const int* indices = nullptr;
    void processNode(int, int triangle) override {
        const int* corner = indices + 3 * static_cast<ptrdiff_t>(triangle);
        btVector3 tri[3];
        for (int j = 0; j < 3; ++j) {
            const float* v = vertices + 3 * static_cast<ptrdiff_t>(corner[j]);
            tri[j] = btVector3(v[0], v[1], v[2]);
        }
        testTriangle(tri, rays, count);
    }
};

// Collects the corners of the triangles the tree reports, as MeshNodeRays reads them.
struct CollectTriangles : btNodeOverlapCallback {
    std::vector<btVector3>* corners = nullptr;
    const float* vertices = nullptr;
    const int* indices = nullptr;
    void processNode(int, int triangle) override {
        const int* corner = indices + 3 * static_cast<ptrdiff_t>(triangle);
        for (int j = 0; j < 3; ++j) {
            const float* v = vertices + 3 * static_cast<ptrdiff_t>(corner[j]);
            corners->push_back(btVector3(v[0], v[1], v[2]));
        }
    }
};

// How far beyond the rays the triangles kept for a car reach, m: at racing speed a car's wheels
// stay within them for several steps.
constexpr float kNearMargin = 2.0f;
constexpr size_t kMostNearLists = 64;

bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The tree of a mesh whose triangles MeshNodeRays may read directly, or null.
btOptimizedBvh* directTree(const ColliderRecord& c, const btCollisionShape* shape) {
    const detail::BuiltShape& b = c.built;
    if (shape != b.shape.get() || !b.meshArray || b.meshArray->getNumSubParts() != 1 ||
        b.meshArray->getScaling() != btVector3(1, 1, 1))
        return nullptr;
    const btIndexedMesh& part = b.meshArray->getIndexedMeshArray()[0];
    if (part.m_vertexType != PHY_FLOAT || part.m_indexType != PHY_INTEGER ||
        part.m_vertexBase != reinterpret_cast<const unsigned char*>(b.meshVertices.data()) ||
        part.m_triangleIndexBase != reinterpret_cast<const unsigned char*>(b.meshIndices.data()) ||
        part.m_vertexStride != 3 * static_cast<int>(sizeof(float)) ||
        part.m_triangleIndexStride != 3 * static_cast<int>(sizeof(int)))
        return nullptr;
    return const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape))
        ->getOptimizedBvh();
}

}  // namespace

void PhysicsWorld::Impl::castRays(const RayQuery* queries, int count, RayHit* hits) {
    applyStructure();
    count = std::min(count, kMostRays);
    Vec3 dirs[kMostRays];
    float lengths[kMostRays];
    float best[kMostRays];
    ColliderRecord* winners[kMostRays] = {};
    Vec3 normals[kMostRays];
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(-std::numeric_limits<float>::max());
    int live = 0;
    for (int i = 0; i < count; ++i) {
        hits[i] = RayHit{};
        const float len = glm::length(queries[i].direction);
        lengths[i] = std::min(queries[i].maxDistance, detail::kLongestRay);
        if (!(len > 1e-9f) || !(lengths[i] > 0) || queries[i].layerMask == 0) {
            lengths[i] = 0;
            continue;
        }
        dirs[i] = queries[i].direction / len;
        best[i] = lengths[i];
        lo = glm::min(lo, glm::min(queries[i].origin, queries[i].origin + dirs[i] * lengths[i]));
        hi = glm::max(hi, glm::max(queries[i].origin, queries[i].origin + dirs[i] * lengths[i]));
        ++live;
    }
    if (live == 0) return;

    Near nearby(nearObjects);
    bullet.world().getBroadphase()->aabbTest(detail::toBt(lo), detail::toBt(hi), nearby);
    std::sort(
        nearby.objects.begin(), nearby.objects.end(),
        [](const btCollisionObject* a, const btCollisionObject* b) { return serialOf(a) < serialOf(b); });

    for (const btCollisionObject* o : nearby.objects) {
        const ObjectTag* tag = detail::tagOf(o);
        if (!tag) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        if (tag->collider && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // Walk the mesh once for the box around every ray that may hit it.
            const btTransform toLocal = o->getWorldTransform().inverse();
            Ray rays[kMostRays];  // only the first `count` are used
            for (int i = 0; i < count; ++i) rays[i].open = rays[i].hit = false;
            btVector3 meshLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 meshHi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
            bool any = false;
            for (int i = 0; i < count; ++i) {
                if (lengths[i] <= 0 || !detail::NearestHit(queries[i]).accepts(*tag->collider)) continue;
                Ray& r = rays[i];
                // Worked out in locals first: the stores into the ray are not read back.
                const btVector3 from = toLocal * detail::toBt(queries[i].origin);
                const btVector3 dir = toLocal.getBasis() * detail::toBt(dirs[i]);
                const btVector3 to = from + dir * best[i];
                btVector3 rayLo = from;
                rayLo.setMin(to);
                btVector3 rayHi = from;
                rayHi.setMax(to);
                r.open = true;
                r.from = from;
                r.dir = dir;
                r.best = best[i];
                r.lo = rayLo;
                r.hi = rayHi;
                meshLo.setMin(rayLo);
                meshHi.setMax(rayHi);
                any = true;
            }
            if (!any) continue;
            btOptimizedBvh* tree = directTree(*tag->collider, shape);
            if (tree && finite(meshLo) && finite(meshHi)) {
                // The tree reports, in its own order, every triangle whose box meets the rays' box, and
                // those for a larger box besides; the ray boxes' test turns the extra ones away unseen.
                const std::vector<btVector3>& corners =
                    trianglesNear(*tag->collider, *tree, queries[0].ignoreBody, meshLo, meshHi);
                for (size_t k = 0; k < corners.size(); k += 3) testTriangle(&corners[k], rays, count);
            } else if (tree) {
                MeshNodeRays walk;
                walk.rays = rays;
                walk.count = count;
                walk.vertices = tag->collider->built.meshVertices.data();
                walk.indices = tag->collider->built.meshIndices.data();
                tree->reportAabbOverlappingNodex(&walk, meshLo, meshHi);
            } else {
                TriangleRays walk;
                walk.rays = rays;
                walk.count = count;
                static_cast<const btConcaveShape*>(shape)->processAllTriangles(&walk, meshLo, meshHi);
            }
            for (int i = 0; i < count; ++i) {
                if (!rays[i].hit) continue;
                best[i] = rays[i].best;
                winners[i] = tag->collider;
                normals[i] = detail::fromBt(o->getWorldTransform().getBasis() * rays[i].normal);
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            if (lengths[i] <= 0) continue;
            detail::NearestHit callback(queries[i]);
            if (!callback.acceptsObject(*o)) continue;
            callback.m_closestHitFraction = best[i] / lengths[i];
            const btVector3 from = detail::toBt(queries[i].origin);
            const btVector3 to = detail::toBt(queries[i].origin + dirs[i] * lengths[i]);
            btCollisionWorld::rayTestSingle(
                btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                const_cast<btCollisionObject*>(o), shape, o->getWorldTransform(), callback);
            if (!callback.hit) continue;
            best[i] = callback.m_closestHitFraction * lengths[i];
            winners[i] = callback.hit;
            normals[i] = detail::fromBt(callback.normal);
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!winners[i]) continue;
        detail::fillRayHit(hits[i], queries[i], dirs[i], *winners[i], best[i], normals[i]);
    }
}

const std::vector<btVector3>& PhysicsWorld::Impl::trianglesNear(const ColliderRecord& mesh,
                                                                btOptimizedBvh& tree, const void* owner,
                                                                const btVector3& lo, const btVector3& hi) {
    NearTriangles* list = nullptr;
    for (NearTriangles& n : nearTriangles)
        if (n.mesh == &mesh && n.owner == owner) {
            list = &n;
            break;
        }
    if (list && list->lo.x() <= lo.x() && list->lo.y() <= lo.y() && list->lo.z() <= lo.z() &&
        hi.x() <= list->hi.x() && hi.y() <= list->hi.y() && hi.z() <= list->hi.z())
        return list->corners;
    if (!list) {
        if (nearTriangles.size() >= kMostNearLists) nearTriangles.clear();
        list = &nearTriangles.emplace_back();
        list->mesh = &mesh;
        list->owner = owner;
    }
    const btVector3 margin(kNearMargin, kNearMargin, kNearMargin);
    list->lo = lo - margin;
    list->hi = hi + margin;
    list->corners.clear();
    CollectTriangles collect;
    collect.corners = &list->corners;
    collect.vertices = mesh.built.meshVertices.data();
    collect.indices = mesh.built.meshIndices.data();
    tree.reportAabbOverlappingNodex(&collect, list->lo, list->hi);
    return list->corners;
}

}  // namespace ironlap
