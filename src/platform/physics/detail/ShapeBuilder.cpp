/*
 * Turns a collider's description and its object's scale into a Bullet shape with the volume and
 * per-kilogram inertia that mass sharing needs. buildShape picks one builder by kind; convex and
 * mesh give up through fallback, which clears ok, when their data cannot be used. The scale goes
 * into the dimensions or vertices themselves, so a new scale needs a new shape. Hulls, meshes and
 * capsules take their inertia from a surrounding box, which is an approximation.
 */
#include "platform/physics/detail/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/BulletConvert.h"

namespace ironlap::detail {

namespace {

constexpr float kDefaultMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

// Principal moments per kg of a solid box with these half extents.
btVector3 boxInertia(btVector3 h) {
    // The usual (b² + c²) / 12 for full sides becomes (b² + c²) / 3 for half extents: for 1, 2, 3
    // the x moment is (4 + 9) / 3 = 4.33.
    return btVector3(h.y() * h.y() + h.z() * h.z(), h.x() * h.x() + h.z() * h.z(),
                     h.x() * h.x() + h.y() * h.y()) /
           3.0f;
}

BuiltShape fallback(bool& ok) {
    ok = false;
    BuiltShape out;
    out.shape = std::make_unique<btSphereShape>(0.01f);
    // Here 1e-6 is the radius 0.01 cubed, and 1e-4 below is its square.
    out.volume = 4.0f / 3.0f * kPi * 1e-6f;
    out.unitInertia = btVector3(0.4f, 0.4f, 0.4f) * 1e-4f;
    return out;
}

BuiltShape box(const ColliderShape& s, Vec3 scale) {
    BuiltShape out;
    // A mirrored scale must not give negative extents, and a flat box keeps 1 mm so that its
    // volume and inertia stay above zero.
    const Vec3 h = glm::max(glm::abs(s.halfExtents * scale), Vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(toBt(h));
    // Bullet takes a box's margin out of its inside, so a thin box needs a smaller one: a least
    // half extent of 0.05 gives 0.01, and from 0.2 upwards the full 0.04 applies.
    shape->setMargin(std::min(kDefaultMargin, 0.2f * std::min({h.x, h.y, h.z})));
    out.shape = std::move(shape);
    out.volume = 8 * h.x * h.y * h.z;
    out.unitInertia = boxInertia(toBt(h));
    return out;
}

BuiltShape sphere(const ColliderShape& s, Vec3 scale) {
    BuiltShape out;
    const Vec3 a = glm::abs(scale);
    // A sphere cannot become an ellipsoid, so the largest scale counts: (1, 2, -3) triples the
    // radius.
    const float r = std::max(1e-3f, s.radius * std::max({a.x, a.y, a.z}));
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    out.unitInertia = btVector3(0.4f, 0.4f, 0.4f) * r * r;
    return out;
}

BuiltShape capsule(const ColliderShape& s, Vec3 scale) {
    BuiltShape out;
    const Vec3 a = glm::abs(scale);
    const int axis = std::clamp(s.axis, 0, 2);
    const float along = a[axis];
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float r = std::max(1e-3f, s.radius * across);
    // The height includes both round caps, while Bullet wants only the part between their centres:
    // height 2 and radius 0.5 leave 1. A capsule shorter than its diameter becomes a sphere.
    const float cylinder = std::max(0.0f, s.height * along - 2 * r);
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    btVector3 h(r, r, r);
    h[axis] = r + cylinder / 2;
    out.unitInertia = boxInertia(h);
    return out;
}

BuiltShape convex(const ColliderShape& s, Vec3 scale, bool& ok) {
    // Fewer than four points cannot enclose a volume.
    if (!s.points || s.points->size() < 4) return fallback(ok);
    BuiltShape out;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips the bounds update for each point, so recalcLocalAabb must run once after
    // the loop, before getAabb reads the bounds.
    for (const Vec3& p : *s.points) hull->addPoint(toBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 h = (hi - lo) * 0.5f;
    // The volume is that of the bounding box, more than the hull really fills; the floor keeps a
    // flat hull from having no share of the mass.
    out.volume = std::max(8 * h.x() * h.y() * h.z(), 1e-6f);
    out.unitInertia = boxInertia(h);
    out.shape = std::move(hull);
    return out;
}

BuiltShape mesh(const ColliderShape& s, Vec3 scale, bool& ok) {
    if (!s.points || !s.indices || s.indices->size() < 3) return fallback(ok);
    BuiltShape out;
    const std::vector<Vec3>& v = *s.points;
    // Whole triangles only: 8 indices make 2 triangles and the last two are dropped.
    const size_t triangles = s.indices->size() / 3;
    out.meshIndices.reserve(triangles * 3);
    for (size_t i = 0; i < triangles * 3; ++i) {
        const int index = (*s.indices)[i];
        // One bad index rejects the whole mesh, since Bullet would read outside the vertex array
        // with it.
        if (index < 0 || static_cast<size_t>(index) >= v.size()) return fallback(ok);
        out.meshIndices.push_back(index);
    }
    out.meshVertices.reserve(v.size() * 3);
    for (const Vec3& p : v) {
        const Vec3 q = p * scale;
        out.meshVertices.insert(out.meshVertices.end(), {q.x, q.y, q.z});
    }
    // Bullet keeps these raw pointers instead of copying, so both vectors must be complete by now
    // and never resized later. Moving the BuiltShape is fine, as a moved vector keeps its buffer.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(v.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.meshVertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    out.meshArray->addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the triangle tree at once from the vertices; true asks for its
    // compressed, quantised form.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(out.meshArray.get(), true);
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 h = (hi - lo) * 0.5f;
    out.volume = std::max(8 * h.x() * h.y() * h.z(), 1e-6f);
    out.unitInertia = boxInertia(h);
    out.shape = std::move(shape);
    return out;
}

}  // namespace

BuiltShape buildShape(const ColliderShape& shape, Vec3 scale, bool& ok) {
    ok = true;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return box(shape, scale);
        case ColliderShape::Kind::Sphere:
            return sphere(shape, scale);
        case ColliderShape::Kind::Capsule:
            return capsule(shape, scale);
        case ColliderShape::Kind::Convex:
            return convex(shape, scale, ok);
        case ColliderShape::Kind::Mesh:
            return mesh(shape, scale, ok);
    }
    return fallback(ok);
}

}  // namespace ironlap::detail
