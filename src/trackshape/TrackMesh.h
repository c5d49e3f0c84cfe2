#pragma once
// A triangle mesh made from a track: positions, normals, uvs and per-vertex colours, usable for
// drawing and as a static collider.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace ironlap {

/// An indexed triangle list. For each triangle (a, b, c), cross(b − a, c − a) points along the
/// outward normal: seen from the side the normal points to, in our left-handed frame, the
/// vertices run clockwise.
struct TrackMesh {
    std::vector<glm::vec3> positions;  ///< metres
    std::vector<glm::vec3> normals;    ///< unit vectors
    std::vector<glm::vec2> uvs;        ///< u across the strip, v along it (one unit per 10 m of track);
                                       ///< the ground and verges: one unit per theme groundTile metres
    std::vector<glm::vec4> colours;    ///< linear RGBA, 0..1
    std::vector<uint32_t> indices;     ///< three per triangle

    /// Appends a vertex and returns its index.
    uint32_t addVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, glm::vec4 colour) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        colours.push_back(colour);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void addTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    /// A quad from two edges: (a0, a1) behind, (b0, b1) ahead, with a0→a1 running to the right
    /// of the normal's side (left to right on an upward road).
    void addQuad(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1) {
        addTriangle(a0, b0, a1);
        addTriangle(a1, b0, b1);
    }
    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

}  // namespace ironlap
