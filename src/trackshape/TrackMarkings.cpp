#include "trackshape/TrackMarkings.h"

#include <algorithm>
#include <cmath>

#include "trackshape/TrackMeshBuilder.h"

namespace ironlap {
namespace {

constexpr float kUvMetres = 10.0f;
constexpr float kKerbRunOut = 4.0f;     // metres of kerb before and after the tight part of a turn
constexpr float kKerbJoin = 10.0f;      // kerb zones closer than this become one
constexpr float kEdgeLineInset = 0.2f;  // metres from the road edge to the edge line
constexpr float kEdgeLineWidth = 0.25f;
constexpr float kDashLength = 3.0f;
constexpr float kDashPeriod = 9.0f;
constexpr float kDashWidth = 0.2f;
constexpr float kFinishDepth = 2.0f;  // metres of chequers along the road
constexpr float kSlotLineWidth = 2.6f;
constexpr float kSlotLineDepth = 0.3f;
constexpr float kSlotLineAhead = 2.8f;  // metres ahead of a grid slot's centre
const glm::vec4 kChequerDark{0.05f, 0.05f, 0.05f, 1};

// A painted band along the road through the given distances; `span(p)` gives its two lateral
// offsets (metres right of the centreline, left one first) at each point.
template <class Span>
void addBand(TrackMesh& mesh, const TrackCentreline& line, const std::vector<float>& distances, Span span,
             glm::vec4 colour, float lift) {
    uint32_t prev0 = 0, prev1 = 0;
    for (size_t k = 0; k < distances.size(); ++k) {
        const TrackCentrePoint p = line.at(distances[k]);
        const glm::vec3 base = p.position + p.up * lift;
        const float v = distances[k] / kUvMetres;
        const glm::vec2 across = span(p);
        const uint32_t v0 = mesh.addVertex(base + p.right * across.x, p.up, {0, v}, colour);
        const uint32_t v1 = mesh.addVertex(base + p.right * across.y, p.up, {1, v}, colour);
        if (k > 0) mesh.addQuad(prev0, prev1, v0, v1);
        prev0 = v0;
        prev1 = v1;
    }
}

// Distances from s0 to s1 no more than `step` apart, both ends included.
std::vector<float> stepsBetween(float s0, float s1, float step) {
    const int n = std::max(1, static_cast<int>(std::ceil((s1 - s0) / step)));
    std::vector<float> out;
    for (int i = 0; i <= n; ++i)
        out.push_back(s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(n));
    return out;
}

// A quad across the road: lateral a..b, from distance s0 to s1 (short enough to be flat).
void addPatch(TrackMesh& mesh, const TrackCentreline& line, float s0, float s1, float a, float b,
              glm::vec4 colour, float lift) {
    addBand(
        mesh, line, {s0, s1}, [&](const TrackCentrePoint&) { return glm::vec2(a, b); }, colour, lift);
}

}  // namespace

std::vector<std::array<float, 2>> trackKerbZones(const TrackFile& file, const TrackCentreline& line) {
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    const float step = line.step();
    std::vector<char> tight(n, 0);
    int anyStraight = -1;
    for (int i = 0; i < n; ++i) {
        tight[i] = s[i].radius() < file.kerbs.turnRadius;
        if (!tight[i] && anyStraight < 0) anyStraight = i;
    }
    if (anyStraight < 0) return {{0.0f, line.length()}};
    // Runs of tight samples, walking from a straight one so that none is split by the walk.
    std::vector<std::array<float, 2>> zones;
    for (int k = 0; k < n;) {
        const int i = (anyStraight + k) % n;
        if (!tight[i]) {
            ++k;
            continue;
        }
        int len = 0;
        while (k + len < n && tight[(anyStraight + k + len) % n]) ++len;
        // Distances count on from the start of the walk, so they grow past the seam of the lap.
        const float at = s[anyStraight].distance + step * static_cast<float>(k);
        const float start = at - kKerbRunOut;
        const float end = at + step * static_cast<float>(len) + kKerbRunOut;
        if (!zones.empty() && start - zones.back()[1] < kKerbJoin)
            zones.back()[1] = end;
        else
            zones.push_back({start, end});
        k += len;
    }
    // The first and last zones may meet across the start of the walk.
    if (zones.size() > 1 && zones.front()[0] + line.length() - zones.back()[1] < kKerbJoin) {
        zones.back()[1] = zones.front()[1] + line.length();
        zones.erase(zones.begin());
    }
    for (auto& z : zones) {
        if (z[1] - z[0] >= line.length()) return {{0.0f, line.length()}};
    }
    return zones;
}

void addTrackKerbs(TrackMesh& mesh, const TrackFile& file, const TrackCentreline& line) {
    const TrackKerbSettings& k = file.kerbs;
    for (const auto& zone : trackKerbZones(file, line)) {
        const int blocks = std::max(1, static_cast<int>(std::lround((zone[1] - zone[0]) / k.blockLength)));
        const float len = (zone[1] - zone[0]) / static_cast<float>(blocks);
        for (int b = 0; b < blocks; ++b) {
            const float s0 = zone[0] + len * static_cast<float>(b);
            const glm::vec4 colour = b % 2 == 0 ? file.colours.kerbA : file.colours.kerbB;
            // Each block has its own vertices, so that the colours stay sharp at the joins.
            const std::vector<float> steps = stepsBetween(s0, s0 + len, 1.0f);
            addBand(
                mesh, line, steps,
                [&](const TrackCentrePoint& p) {
                    return glm::vec2(-p.width * 0.5f, -p.width * 0.5f + k.width);
                },
                colour, kTrackKerbLift);
            addBand(
                mesh, line, steps,
                [&](const TrackCentrePoint& p) {
                    return glm::vec2(p.width * 0.5f - k.width, p.width * 0.5f);
                },
                colour, kTrackKerbLift);
        }
    }
}

void addTrackMarkings(TrackMesh& mesh, const TrackFile& file, const TrackCentreline& line,
                      float finishDistance, const std::array<TrackGridSlot, TrackShape::kGridSize>& grid) {
    const glm::vec4 paint = file.colours.marking;

    // Edge lines all round the lap, through the mesh's own cross-sections.
    std::vector<float> around;
    for (int i : trackMeshSections(line)) around.push_back(line.samples()[i].distance);
    around.push_back(line.length());
    addBand(
        mesh, line, around,
        [](const TrackCentrePoint& p) {
            const float outer = p.width * 0.5f - kEdgeLineInset;
            return glm::vec2(-outer, -outer + kEdgeLineWidth);
        },
        paint, kTrackPaintLift);
    addBand(
        mesh, line, around,
        [](const TrackCentrePoint& p) {
            const float outer = p.width * 0.5f - kEdgeLineInset;
            return glm::vec2(outer - kEdgeLineWidth, outer);
        },
        paint, kTrackPaintLift);

    // Centre dashes, leaving the finish line and the grid clear.
    float gridFront = 0;
    for (const TrackGridSlot& slot : grid)
        gridFront = std::max(gridFront, line.wrap(slot.distance - finishDistance));
    const float first = finishDistance + gridFront + kSlotLineAhead + 4.0f;
    const float last = finishDistance + line.length() - kFinishDepth;
    for (float s = first; s + kDashLength < last; s += kDashPeriod)
        addPatch(mesh, line, s, s + kDashLength, -kDashWidth / 2, kDashWidth / 2, paint, kTrackPaintLift);

    // The chequered finish line: two rows of squares about a metre across.
    const TrackCentrePoint f = line.at(finishDistance);
    const int columns = std::max(2, static_cast<int>(std::lround(f.width)));
    const float square = f.width / static_cast<float>(columns);
    for (int row = 0; row < 2; ++row) {
        const float s0 = finishDistance - kFinishDepth / 2 + kFinishDepth / 2 * static_cast<float>(row);
        for (int c = 0; c < columns; ++c) {
            const float a = -f.width / 2 + square * static_cast<float>(c);
            addPatch(mesh, line, s0, s0 + kFinishDepth / 2, a, a + square,
                     (row + c) % 2 ? kChequerDark : paint, kTrackPaintLift * 1.5f);
        }
    }

    // A line across each grid slot just ahead of the car standing there.
    for (const TrackGridSlot& slot : grid) {
        const float lateral = slot.column == 0 ? -file.grid.columnOffset : file.grid.columnOffset;
        const float s0 = slot.distance + kSlotLineAhead;
        addPatch(mesh, line, s0, s0 + kSlotLineDepth, lateral - kSlotLineWidth / 2,
                 lateral + kSlotLineWidth / 2, paint, kTrackPaintLift);
    }
}

}  // namespace ironlap
