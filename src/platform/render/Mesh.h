#pragma once
// Triangle meshes as the renderer draws them: positions, normals, colours, texture coordinates
// and a triangle index list, with bounds for culling.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ironlap {

/// An axis-aligned box in the mesh's own frame, m.
struct MeshBounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    /// Radius of the sphere around centre() that holds the box, m.
    float radius() const { return glm::length(max - min) * 0.5f; }
};

/// The vertex and index arrays of a mesh. Every per-vertex array has positions.size() entries,
/// except that normals, colours and uvs may be left empty (filled with defaults by Mesh).
struct MeshData {
    std::vector<Vec3> positions;    ///< m, in the mesh's own frame
    std::vector<Vec3> normals;      ///< unit length, pointing out of the front face
    std::vector<Vec4> colours;      ///< linear 0..1 RGBA, multiplied with the material colour
    std::vector<Vec2> uvs;          ///< texture coordinates, (0, 0) the texture's bottom left
    std::vector<uint32_t> indices;  ///< three per triangle, counter-clockwise seen from the front

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
};

/// A mesh ready to draw. Shared between renderers through std::shared_ptr; a backend keeps its
/// own copy on the graphics card, keyed by id() and refreshed when version() changes.
class Mesh {
public:
    /// Takes the data; missing normals are computed flat-ish (per vertex from its triangles),
    /// missing colours become white and missing uvs zero. Bad indices are dropped with a warning.
    explicit Mesh(MeshData data, std::string name = {});

    const MeshData& data() const { return data_; }
    const std::string& name() const { return name_; }
    const MeshBounds& bounds() const { return bounds_; }
    /// Unique for the life of the program; never reused.
    uint64_t id() const { return id_; }
    /// Raised by every setData.
    uint32_t version() const { return version_; }
    /// Replaces the vertex data (the backend uploads it again before the next draw).
    void setData(MeshData data);

private:
    void prepare();
    MeshData data_;
    std::string name_;
    MeshBounds bounds_;
    uint64_t id_;
    uint32_t version_ = 1;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace ironlap
