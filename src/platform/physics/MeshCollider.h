#pragma once
// A collider made of triangles: road surfaces, barriers and scenery.

#include <vector>

#include "platform/physics/Collider.h"

namespace ironlap {

/// A triangle mesh in the object's frame. Meant for static scenery (or a kinematic body): on a
/// dynamic body it meets convex shapes only. Triangles are two-sided.
class MeshCollider : public Collider {
public:
    /// Vertex positions in the object's frame, m.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    /// Replaces the mesh (the physics world rebuilds it before its next step or query).
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    ColliderShape shape() const override;
    static void describe(ComponentType<MeshCollider>& t);

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace ironlap
