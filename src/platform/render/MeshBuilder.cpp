/*
 * Builds triangle meshes from simple shapes, collecting them in data_ until take or build hands
 * them over. The shapes go through addVertex, which applies the current transform and colour, and
 * addIndexedTriangle, which turns each triangle to face the way its normals point. Transform and
 * colour therefore affect only what is added after they are set. The static makers at the end each
 * use a fresh builder for one shape.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace ironlap {
namespace {
// In our left-handed frame a triangle a-b-c is front-facing (counter-clockwise on screen) seen
// from the side of cross(c - a, b - a).
Vec3 frontNormal(Vec3 a, Vec3 b, Vec3 c) {
    // The result is not unit length: callers use its sign or let addVertex normalise it.
    return glm::cross(c - a, b - a);
}
}  // namespace

MeshBuilder& MeshBuilder::setColour(Vec4 colour) {
    colour_ = colour;
    return *this;
}

MeshBuilder& MeshBuilder::setTransform(const Mat4& transform) {
    transform_ = transform;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    normalTransform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
    return *this;
}

uint32_t MeshBuilder::addVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    data_.positions.push_back(Vec3(transform_ * Vec4(position, 1)));
    const Vec3 n = normalTransform_ * normal;
    // The fallback is applied after the transform, so a zero normal becomes kUp in the final
    // frame.
    data_.normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : kUp);
    data_.colours.push_back(colour_);
    data_.uvs.push_back(uv);
    return static_cast<uint32_t>(data_.positions.size() - 1);
}

// The indices count from the start of data_, and their vertices must already be there, since
// positions and normals are both read.
void MeshBuilder::addIndexedTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Keep the winding right after the transform (a mirroring transform flips it).
    const Vec3 pa = data_.positions[a], pb = data_.positions[b], pc = data_.positions[c];
    const Vec3 n = data_.normals[a] + data_.normals[b] + data_.normals[c];
    // Swapping two corners reverses the facing. Shapes can thus list corners in either direction
    // as long as their normals point outwards; a wrong normal turns the triangle round.
    if (glm::dot(frontNormal(pa, pb, pc), n) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

MeshBuilder& MeshBuilder::addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    const uint32_t ia = addVertex(a, normal, {0, 0});
    const uint32_t ib = addVertex(b, normal, {1, 0});
    const uint32_t ic = addVertex(c, normal, {0, 1});
    addIndexedTriangle(ia, ib, ic);
    return *this;
}

// The corners must go round the edge in order, since the two triangles share the diagonal from a
// to c. The uv runs from (0, 0) at a to (1, 1) at c.
MeshBuilder& MeshBuilder::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const uint32_t ia = addVertex(a, normal, {0, 0});
    const uint32_t ib = addVertex(b, normal, {1, 0});
    const uint32_t ic = addVertex(c, normal, {1, 1});
    const uint32_t id = addVertex(d, normal, {0, 1});
    addIndexedTriangle(ia, ib, ic);
    addIndexedTriangle(ia, ic, id);
    return *this;
}

MeshBuilder& MeshBuilder::addBox(Vec3 size, Vec3 centre) {
    const Vec3 h = size * 0.5f;
    // Takes the signs of a corner: for size (2, 4, 6), p(1, -1, 1) is the centre plus (1, -2, 3).
    // Each face gets its own four vertices, so the edges stay sharp.
    auto p = [&](float x, float y, float z) { return centre + Vec3(x * h.x, y * h.y, z * h.z); };
    addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), {0, 0, -1});  // back (−z)
    addQuad(p(1, -1, 1), p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1), {0, 0, 1});       // front (+z)
    addQuad(p(-1, -1, 1), p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), {-1, 0, 0});  // left
    addQuad(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), {1, 0, 0});       // right
    addQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), {0, 1, 0});       // top
    addQuad(p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), p(-1, -1, -1), {0, -1, 0});  // bottom
    return *this;
}

// Stands along y, centred on the origin. With 8 segments the side takes 18 vertices and each cap
// 10, as the caps need normals of their own.
MeshBuilder& MeshBuilder::addCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const uint32_t first = static_cast<uint32_t>(data_.positions.size());
    // One column more than there are segments: the first and last share a place, but u is 0 on one
    // and 1 on the other, so the texture does not run backwards over the last segment.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n(std::sin(a), 0, std::cos(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        addVertex(n * radius + Vec3(0, -h, 0), n, {u, 0});
        addVertex(n * radius + Vec3(0, h, 0), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom and top, so segment 2 uses first + 4 to first + 7.
        const uint32_t b0 = first + static_cast<uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        addIndexedTriangle(b0, b1, t1);
        addIndexedTriangle(b0, t1, t0);
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 normal(0, side, 0);
        const uint32_t centre = addVertex({0, side * h, 0}, normal, {0.5f, 0.5f});
        const uint32_t ring = static_cast<uint32_t>(data_.positions.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            addVertex({std::sin(a) * radius, side * h, std::cos(a) * radius}, normal,
                      {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        // Both caps list their corners the same way round; addIndexedTriangle flips the one that
        // would face inwards.
        for (int i = 0; i < segments; ++i)
            addIndexedTriangle(centre, ring + static_cast<uint32_t>(i), ring + static_cast<uint32_t>(i + 1));
    }
    return *this;
}

MeshBuilder& MeshBuilder::addWheel(float radius, float width, Vec4 tyre, Vec4 rim, int segments) {
    // A cylinder along y turned onto x: the tread in the tyre colour, then the sides in the rim
    // colour with a darker hub ring so that the spin can be seen.
    const Mat4 saved = transform_;
    const Vec4 savedColour = colour_;
    const Mat4 toX = glm::mat4_cast(quatAngleAxis(90, kForward));
    // toX stands on the right so that the wheel is turned in its own frame before the caller's
    // transform places it.
    setTransform(saved * toX);
    setColour(savedColour * tyre);
    addCylinder(radius, width, segments);
    setColour(savedColour * rim);
    // The rim colour goes to this one bar through the wheel; the cylinder's caps keep the tyre
    // colour. At 1.02 times the width it stands out 1% of the width on each side, which keeps it
    // from flickering against the caps.
    addBox({radius * 1.1f, width * 1.02f, radius * 0.25f});
    // Restored through setTransform, because assigning transform_ alone would leave the normal
    // transform turned.
    setTransform(saved);
    setColour(savedColour);
    return *this;
}

// Lies flat at y = 0 around the origin, with size.y running along z. uvTile is the length of one
// texture repeat: a width of 10 with uvTile 2 takes u from 0 to 5.
MeshBuilder& MeshBuilder::addPlane(Vec2 size, float uvTile, int divisions) {
    divisions = std::max(divisions, 1);
    if (uvTile <= 0) uvTile = 1;
    const uint32_t first = static_cast<uint32_t>(data_.positions.size());
    const int row = divisions + 1;
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            const float fx = static_cast<float>(i) / static_cast<float>(divisions) - 0.5f;
            const float fz = static_cast<float>(j) / static_cast<float>(divisions) - 0.5f;
            const Vec3 p(fx * size.x, 0, fz * size.y);
            addVertex(p, kUp, {(p.x + size.x * 0.5f) / uvTile, (p.z + size.y * 0.5f) / uvTile});
        }
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            // With 4 divisions a row has 5 vertices, so cell j = 1, i = 2 uses 7, 8, 13 and 12,
            // counted from first.
            const uint32_t a = first + static_cast<uint32_t>(j * row + i);
            const uint32_t b = a + 1, c = a + static_cast<uint32_t>(row) + 1,
                           d = a + static_cast<uint32_t>(row);
            addIndexedTriangle(a, b, c);
            addIndexedTriangle(a, c, d);
        }
    return *this;
}

// Flat shaded: every face has its own vertices and a single normal. 8 segments and 6 rings give 80
// triangles.
MeshBuilder& MeshBuilder::addSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto point = [&](int ring, int seg) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return Vec3(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)) *
               radius;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // The sphere is centred on the origin, so the sum of a face's corners points outwards.
            const Vec3 n = glm::normalize(a + b + c + d);
            // At the top pole a and b are the same point, and at the bottom pole c and d are, so a
            // quad there would include a triangle without area.
            if (r == 0)
                addTriangle(a, c, d, n);
            else if (r == rings - 1)
                addTriangle(a, b, d, n);
            else
                addQuad(a, b, c, d, n);
        }
    return *this;
}

// The base lies at y = 0 and the tip at y = height, unlike the cylinder, which is centred.
MeshBuilder& MeshBuilder::addCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const Vec3 tip(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vec3 p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        const Vec3 side = frontNormal(p0, p1, tip);
        // p0 + p1 points straight out from the axis, so the test picks the outward normal. Each
        // side has one normal and looks faceted.
        addTriangle(p0, p1, tip, glm::dot(side, p0 + p1) >= 0 ? side : -side);
        addTriangle(p0, p1, Vec3(0), -kUp);
    }
    return *this;
}

MeshBuilder& MeshBuilder::addStrip(const std::vector<Vec3>& left, const std::vector<Vec3>& right,
                                   float uvPerMetre) {
    // Points beyond the shorter list are ignored, and fewer than two pairs add nothing.
    const size_t n = std::min(left.size(), right.size());
    if (n < 2) return *this;
    if (uvPerMetre <= 0) uvPerMetre = 10;
    const uint32_t first = static_cast<uint32_t>(data_.positions.size());
    float v = 0;
    for (size_t i = 0; i < n; ++i) {
        // v follows the middle line between the edges, the 0.5 turning the sum of both into their
        // mean. The length is divided by uvPerMetre, so 25 m at 10 gives v = 2.5.
        if (i > 0) v += glm::length((left[i] + right[i]) - (left[i - 1] + right[i - 1])) * 0.5f / uvPerMetre;
        // With kUp as the normal, the strip faces up in its own frame even if left and right are
        // exchanged.
        addVertex(left[i], kUp, {0, v});
        addVertex(right[i], kUp, {1, v});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const uint32_t l0 = first + static_cast<uint32_t>(2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        addIndexedTriangle(l0, r0, r1);
        addIndexedTriangle(l0, r1, l1);
    }
    return *this;
}

// The data is copied under the current transform and colour. Missing normals become kUp and
// missing uvs zero.
MeshBuilder& MeshBuilder::append(const MeshData& data) {
    const uint32_t first = static_cast<uint32_t>(data_.positions.size());
    const size_t n = data.positions.size();
    for (size_t i = 0; i < n; ++i) {
        addVertex(data.positions[i], i < data.normals.size() ? data.normals[i] : kUp,
                  i < data.uvs.size() ? data.uvs[i] : Vec2(0));
        // addVertex has just stored the builder's colour; the mesh's own colour multiplies it, and
        // where there is none the builder's stays.
        if (i < data.colours.size()) data_.colours.back() *= data.colours[i];
    }
    // addIndexedTriangle keeps each triangle facing its normals, also through a mirroring transform.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        // Checked before first is added, because a bad index could otherwise land on a vertex of
        // another shape.
        if (data.indices[i] >= n || data.indices[i + 1] >= n || data.indices[i + 2] >= n) continue;
        addIndexedTriangle(first + data.indices[i], first + data.indices[i + 1], first + data.indices[i + 2]);
    }
    return *this;
}

MeshData MeshBuilder::take() {
    MeshData out = std::move(data_);
    // A moved-from vector has no promised contents, so the data is reset. Colour and transform
    // stay set for the next mesh.
    data_ = {};
    return out;
}

// Empties the builder through take; Mesh then measures the bounds.
MeshPtr MeshBuilder::build(std::string name) {
    return std::make_shared<const Mesh>(take(), std::move(name));
}

MeshPtr MeshBuilder::box(Vec3 size, Vec4 colour) {
    return MeshBuilder().setColour(colour).addBox(size).build("box");
}
MeshPtr MeshBuilder::cylinder(float radius, float height, int segments) {
    return MeshBuilder().addCylinder(radius, height, segments).build("cylinder");
}
MeshPtr MeshBuilder::wheel(float radius, float width, int segments) {
    return MeshBuilder()
        .addWheel(radius, width, Vec4(0.12f, 0.12f, 0.13f, 1), Vec4(0.7f, 0.7f, 0.72f, 1), segments)
        .build("wheel");
}
MeshPtr MeshBuilder::plane(Vec2 size, float uvTile) {
    return MeshBuilder().addPlane(size, uvTile).build("plane");
}
MeshPtr MeshBuilder::sphere(float radius, int segments, int rings) {
    return MeshBuilder().addSphere(radius, segments, rings).build("sphere");
}
MeshPtr MeshBuilder::cone(float radius, float height, int segments) {
    return MeshBuilder().addCone(radius, height, segments).build("cone");
}
// Stands upright in the xy plane, centred on the origin, with its front towards -z.
MeshPtr MeshBuilder::quad(Vec2 size) {
    const Vec2 h = size * 0.5f;
    return MeshBuilder()
        .addQuad({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1})
        .build("quad");
}

}  // namespace ironlap
