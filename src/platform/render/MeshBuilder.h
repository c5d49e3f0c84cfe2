#pragma once
// Builds low-poly meshes by code: boxes, cylinders, wheels, planes, spheres, cones, road strips.
// Shapes are appended into one MeshData, each through the current transform and colour, so a
// whole prop (a tree: trunk and crown) becomes one mesh and one draw.

#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace ironlap {

class MeshBuilder {
public:
    /// Vertex colour of the shapes added next (default white).
    MeshBuilder& setColour(Vec4 colour);
    /// Transform of the shapes added next, from shape space to mesh space (default identity).
    MeshBuilder& setTransform(const Mat4& transform);

    /// One triangle, turned so that its front faces `normal`'s side (flat normal).
    MeshBuilder& addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal);
    /// One quad a-b-c-d (in order around its edge) facing `normal`, uvs (0,0) (1,0) (1,1) (0,1).
    MeshBuilder& addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
    /// A box of `size` m centred at `centre`, flat faces, each face uv 0..1.
    MeshBuilder& addBox(Vec3 size, Vec3 centre = Vec3(0));
    /// A cylinder along y, `height` m tall and centred on the origin, smooth sides, flat caps.
    MeshBuilder& addCylinder(float radius, float height, int segments = 12);
    /// A wheel along x (its spin axis): `tyre` coloured tread, `rim` coloured side faces.
    MeshBuilder& addWheel(float radius, float width, Vec4 tyre, Vec4 rim, int segments = 12);
    /// A flat plane facing up (y), `size` m on x and z, uv repeating every `uvTile` m.
    MeshBuilder& addPlane(Vec2 size, float uvTile = 1, int divisions = 1);
    /// A low-poly sphere (latitude and longitude bands), flat shaded.
    MeshBuilder& addSphere(float radius, int segments = 8, int rings = 6);
    /// A cone standing on y = 0 with its tip at y = `height`, flat shaded.
    MeshBuilder& addCone(float radius, float height, int segments = 8);
    /// A strip between matching left and right edge points (a road), facing up; v runs along it,
    /// one unit every `uvPerMetre` m, u from 0 (left) to 1 (right).
    MeshBuilder& addStrip(const std::vector<Vec3>& left, const std::vector<Vec3>& right,
                          float uvPerMetre = 10);
    /// Appends another mesh's data through the current transform (its colours times the current colour).
    MeshBuilder& append(const MeshData& data);

    size_t vertexCount() const { return data_.positions.size(); }
    /// The data built so far (the builder is left empty).
    MeshData take();
    /// A shared mesh of the data built so far (the builder is left empty).
    MeshPtr build(std::string name = {});

    // Ready-made shapes.
    static MeshPtr box(Vec3 size = Vec3(1), Vec4 colour = Vec4(1));
    static MeshPtr cylinder(float radius = 0.5f, float height = 1, int segments = 12);
    static MeshPtr wheel(float radius = 0.35f, float width = 0.25f, int segments = 12);
    static MeshPtr plane(Vec2 size = Vec2(10), float uvTile = 1);
    static MeshPtr sphere(float radius = 0.5f, int segments = 8, int rings = 6);
    static MeshPtr cone(float radius = 0.5f, float height = 1, int segments = 8);
    /// A unit quad in the x-y plane facing −z (towards a camera looking along +z).
    static MeshPtr quad(Vec2 size = Vec2(1));

private:
    uint32_t addVertex(Vec3 position, Vec3 normal, Vec2 uv);
    void addIndexedTriangle(uint32_t a, uint32_t b, uint32_t c);
    MeshData data_;
    Vec4 colour_{1};
    Mat4 transform_{1};
    glm::mat3 normalTransform_{1};
};

}  // namespace ironlap
