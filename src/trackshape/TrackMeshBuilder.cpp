#include "trackshape/TrackMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "trackshape/TrackMarkings.h"

namespace ironlap {
namespace {

constexpr float kUvMetres = 10.0f;  // metres of track per unit of v

// One cross-section of the sweep; the section after the last repeats the first one a lap on.
struct Section {
    TrackCentrePoint p;
    float v;
};

std::vector<Section> sweepSections(const TrackCentreline& line) {
    std::vector<Section> out;
    for (int i : trackMeshSections(line))
        out.push_back({line.samples()[i], line.samples()[i].distance / kUvMetres});
    out.push_back({line.samples()[0], line.length() / kUvMetres});
    return out;
}

// A strip between two lateral offsets (metres to the right of the centreline) on the road plane.
// The texture spans it once across (u 0..1) and repeats every kUvMetres along, unless `tile`
// (metres) asks for square repeats on both axes, as the ground has.
void addFlatStrip(TrackMesh& mesh, const std::vector<Section>& sections,
                  float (*lateral)(const TrackCentrePoint&, float), float a, float b, glm::vec4 colour,
                  float tile = 0) {
    uint32_t prev0 = 0, prev1 = 0;
    for (size_t k = 0; k < sections.size(); ++k) {
        const TrackCentrePoint& p = sections[k].p;
        const float left = lateral(p, a);
        const float right = lateral(p, b);
        glm::vec2 uv0{0, sections[k].v}, uv1{1, sections[k].v};
        if (tile > 0) {
            const float v = sections[k].v * kUvMetres / tile;
            uv0 = {left / tile, v};
            uv1 = {right / tile, v};
        }
        const uint32_t v0 = mesh.addVertex(p.position + p.right * left, p.up, uv0, colour);
        const uint32_t v1 = mesh.addVertex(p.position + p.right * right, p.up, uv1, colour);
        if (k > 0) mesh.addQuad(prev0, prev1, v0, v1);
        prev0 = v0;
        prev1 = v1;
    }
}

// Lateral offsets measured from the road edge outwards on either side.
float leftOf(const TrackCentrePoint& p, float outward) {
    return -(p.width * 0.5f + outward);
}
float rightOf(const TrackCentrePoint& p, float outward) {
    return p.width * 0.5f + outward;
}
float acrossRoad(const TrackCentrePoint& p, float fraction) {
    return p.width * (fraction - 0.5f);
}

void addBarrier(TrackMesh& mesh, const TrackFile& file, const std::vector<Section>& sections, float side,
                float h) {
    const glm::vec4 wall = file.colours.barrier;
    const glm::vec4 top = file.colours.barrierTop;
    // One face between two points of the cross-section, given as (metres beyond the verge,
    // height); the normal is in the road's frame (x right, y up).
    auto face = [&](float outward0, float h0, float outward1, float h1, glm::vec2 normal, glm::vec4 colour) {
        uint32_t prev0 = 0, prev1 = 0;
        for (size_t k = 0; k < sections.size(); ++k) {
            const TrackCentrePoint& p = sections[k].p;
            const float base = p.width * 0.5f + file.verge.width;
            const glm::vec3 a = p.position + p.right * (side * (base + outward0)) + p.up * h0;
            const glm::vec3 b = p.position + p.right * (side * (base + outward1)) + p.up * h1;
            const glm::vec3 n = glm::normalize(p.right * normal.x + p.up * normal.y);
            const uint32_t v0 = mesh.addVertex(a, n, {0, sections[k].v}, colour);
            const uint32_t v1 = mesh.addVertex(b, n, {1, sections[k].v}, colour);
            if (k > 0) mesh.addQuad(prev0, prev1, v0, v1);
            prev0 = v0;
            prev1 = v1;
        }
    };
    const float t = file.barrier.thickness;
    if (side < 0) {                       // left wall: faces the road towards +right
        face(0, h, 0, 0, {1, 0}, wall);   // inner face, top edge first so that it winds outwards
        face(t, 0, t, h, {-1, 0}, wall);  // outer face
        face(t, h, 0, h, {0, 1}, top);    // top, from its left (outer) edge to its right (inner) one
    } else {                              // right wall: faces the road towards −right
        face(0, 0, 0, h, {-1, 0}, wall);
        face(t, h, t, 0, {1, 0}, wall);
        face(0, h, t, h, {0, 1}, top);
    }
}

TrackMesh buildGround(const TrackFile& file, const TrackCentreline& line, float height, float margin) {
    glm::vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const TrackCentrePoint& p : line.samples()) {
        lo = glm::min(lo, glm::vec2(p.position.x, p.position.z));
        hi = glm::max(hi, glm::vec2(p.position.x, p.position.z));
    }
    lo -= glm::vec2(margin);
    hi += glm::vec2(margin);
    TrackMesh m;
    const glm::vec3 up{0, 1, 0};
    const glm::vec4 c = file.theme.ground;
    const float t = file.theme.groundTile;  // world-aligned repeats, so the texture never smears
    const uint32_t a = m.addVertex({lo.x, height, lo.y}, up, {lo.x / t, lo.y / t}, c);
    const uint32_t b = m.addVertex({hi.x, height, lo.y}, up, {hi.x / t, lo.y / t}, c);
    const uint32_t d = m.addVertex({lo.x, height, hi.y}, up, {lo.x / t, hi.y / t}, c);
    const uint32_t e = m.addVertex({hi.x, height, hi.y}, up, {hi.x / t, hi.y / t}, c);
    m.addQuad(a, b, d, e);
    return m;
}

}  // namespace

std::vector<int> trackMeshSections(const TrackCentreline& line) {
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    std::vector<int> out{0};
    float sinceLength = 0;
    float sinceAngle = 0;
    float lastWidth = s.empty() ? 0 : s[0].width;
    float lastBank = s.empty() ? 0 : s[0].bank;
    for (int i = 1; i < n; ++i) {
        sinceLength += line.step();
        sinceAngle += std::abs(s[i].curvature) * line.step();
        const bool due = sinceLength >= kTrackMaxSectionLength - 1e-3f ||
                         sinceAngle >= kTrackMaxSectionAngle || std::abs(s[i].width - lastWidth) > 0.2f ||
                         std::abs(s[i].bank - lastBank) > 0.5f;
        // The sample after this one must not be beyond the limits: place the section here.
        const bool nextDue = i + 1 < n && (sinceLength + line.step() > kTrackMaxSectionLength + 1e-3f ||
                                           sinceAngle + std::abs(s[i + 1].curvature) * line.step() >
                                               kTrackMaxSectionAngle * 1.5f);
        if (due || nextDue) {
            out.push_back(i);
            sinceLength = sinceAngle = 0;
            lastWidth = s[i].width;
            lastBank = s[i].bank;
        }
    }
    return out;
}

TrackMeshes buildTrackMeshes(const TrackFile& file, const TrackCentreline& line, float finishDistance,
                             const std::array<TrackGridSlot, TrackShape::kGridSize>& grid, float groundHeight,
                             float groundMargin) {
    TrackMeshes m;
    const std::vector<Section> sections = sweepSections(line);
    addFlatStrip(m.road, sections, acrossRoad, 0, 1, file.colours.road);
    if (file.verge.width > 0) {
        const float tile = file.theme.groundTile;
        addFlatStrip(m.verges, sections, leftOf, file.verge.width, 0, file.colours.verge, tile);
        addFlatStrip(m.verges, sections, rightOf, 0, file.verge.width, file.colours.verge, tile);
    }
    addBarrier(m.barriers, file, sections, -1, file.barrier.height);
    addBarrier(m.barriers, file, sections, 1, file.barrier.height);
    const float wall = std::max(file.barrier.height, TrackMeshes::kBarrierWallHeight);
    addBarrier(m.barrierWalls, file, sections, -1, wall);
    addBarrier(m.barrierWalls, file, sections, 1, wall);
    addTrackKerbs(m.kerbs, file, line);
    addTrackMarkings(m.markings, file, line, finishDistance, grid);
    m.ground = buildGround(file, line, groundHeight, groundMargin);
    return m;
}

}  // namespace ironlap
