/*
 * Keeps a triangle mesh and describes it as a shape that refers to the stored arrays instead of
 * copying them.
 */
#include "platform/physics/MeshCollider.h"

namespace ironlap {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Reported once both arrays are in place, so new indices are not paired with old vertices.
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.points = &vertices_;
    s.indices = &triangles_;
    return s;
}

void MeshCollider::describe(ComponentType<MeshCollider>& t) {
    t.name("MeshCollider")
        .field("vertices", &MeshCollider::vertices_)
        .field("triangles", &MeshCollider::triangles_);
    describeCommon(t);
}

}  // namespace ironlap
