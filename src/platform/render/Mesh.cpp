/*
 * Takes vertex and index arrays and makes them fit to draw. The constructor and setData both store
 * the data and then run prepare, which filters the indices first, fills in missing vertex arrays
 * next and measures the bounds last. That order matters, because the normals are computed by
 * following the indices without further checks.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <string>

#include "platform/engine/Diagnostics.h"

namespace ironlap {
namespace {
// Raised before use, so ids start at 1; atomic, so meshes made on different threads still get
// different ids.
std::atomic<uint64_t> g_lastMeshId{0};
}  // namespace

Mesh::Mesh(MeshData data, std::string name)
    : data_(std::move(data)), name_(std::move(name)), id_(++g_lastMeshId) {
    prepare();
}

void Mesh::setData(MeshData data) {
    data_ = std::move(data);
    // The id stays the same; only the version tells that the contents changed.
    ++version_;
    prepare();
}

void Mesh::prepare() {
    const size_t n = data_.positions.size();
    // Drop whole triangles that point past the vertex arrays, and a trailing partial triangle.
    size_t dropped = data_.indices.size() % 3;
    // Eight indices lose the last two, so the loop below can read three at a time.
    data_.indices.resize(data_.indices.size() - dropped);
    std::vector<uint32_t> kept;
    kept.reserve(data_.indices.size());
    for (size_t i = 0; i < data_.indices.size(); i += 3) {
        const uint32_t a = data_.indices[i], b = data_.indices[i + 1], c = data_.indices[i + 2];
        if (a >= n || b >= n || c >= n) {
            dropped += 3;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0)
        logWarning("Mesh \"" + name_ + "\": " + std::to_string(dropped) +
                   " indices point past the vertex list and were dropped");
    data_.indices = std::move(kept);

    // A list of the wrong length is replaced whole, not topped up.
    if (data_.normals.size() != n) {
        // Area-weighted vertex normals. Triangles are counter-clockwise seen from the front in a
        // left-handed frame, so the front normal is cross(c - a, b - a).
        data_.normals.assign(n, Vec3(0));
        for (size_t i = 0; i < data_.indices.size(); i += 3) {
            const uint32_t a = data_.indices[i], b = data_.indices[i + 1], c = data_.indices[i + 2];
            const Vec3 normal =
                glm::cross(data_.positions[c] - data_.positions[a], data_.positions[b] - data_.positions[a]);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // gives large triangles more weight.
            data_.normals[a] += normal;
            data_.normals[b] += normal;
            data_.normals[c] += normal;
        }
        // A vertex that no triangle uses, or whose normals cancel out, gets kUp instead of a
        // division by zero.
        for (Vec3& normal : data_.normals)
            normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : kUp;
    }
    if (data_.colours.size() != n) data_.colours.assign(n, Vec4(1));
    if (data_.uvs.size() != n) data_.uvs.assign(n, Vec2(0));

    if (n == 0) {
        bounds_ = {};
        return;
    }
    // Starting from a real point keeps the origin out of the box when the mesh lies away from it.
    bounds_.min = bounds_.max = data_.positions[0];
    for (const Vec3& p : data_.positions) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

}  // namespace ironlap
