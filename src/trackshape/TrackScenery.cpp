#include "trackshape/TrackScenery.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "trackshape/TrackGeometryCheck.h"

namespace ironlap {
namespace {

constexpr float kStandBaseLength = 10.0f;  // metres: a stand model's length at scale 1
constexpr int kTries = 12;                 // candidate spots per scattered object

// A small seeded generator (splitmix64): the same seed gives the same scenery on every machine.
class SceneryRandom {
public:
    explicit SceneryRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    float value() {  // uniform in [0, 1)
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }

private:
    uint64_t state_;
};

// A footprint seen from above: the segment a–b swept by a radius (a circle when a = b).
struct Footprint {
    glm::vec2 a;
    glm::vec2 b;
    float radius;
};

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    return glm::length(p - nearestOnSegment(a, b, p).point);
}

Footprint footprintOf(const TrackSceneryInstance& o) {
    const glm::vec2 centre{o.position.x, o.position.z};
    if (o.kind != TrackSceneryKind::Stand) return {centre, centre, o.radius};
    // A stand runs along its local x; its ends are rounded off by the depth radius.
    const float yaw = glm::radians(o.yaw);
    const glm::vec2 along{std::cos(yaw), -std::sin(yaw)};
    const float half = std::max(0.0f, o.scale.x * kStandBaseLength * 0.5f - o.radius);
    return {centre - along * half, centre + along * half, o.radius};
}

bool clearOfTrack(const TrackFile& file, const TrackCentreline& line, const Footprint& f) {
    for (const TrackCentrePoint& p : line.samples()) {
        const float need = trackOuterOffset(file, p.width) + f.radius + kTrackSceneryMargin;
        if (segmentDistance({p.position.x, p.position.z}, f.a, f.b) < need) return false;
    }
    return true;
}

bool clearOfOthers(const std::vector<TrackSceneryInstance>& placed, const Footprint& f) {
    for (const TrackSceneryInstance& o : placed) {
        const Footprint g = footprintOf(o);
        // Distance between two segments, good enough from the four end-to-segment distances
        // since placed stands never cross one another.
        const float d = std::min({segmentDistance(f.a, g.a, g.b), segmentDistance(f.b, g.a, g.b),
                                  segmentDistance(g.a, f.a, f.b), segmentDistance(g.b, f.a, f.b)});
        if (d < f.radius + g.radius) return false;
    }
    return true;
}

// One candidate object `offset` metres beyond the barrier on `side` (+1 right, −1 left).
TrackSceneryInstance candidate(const TrackFile& file, const TrackCentreline& line,
                               const TrackSceneryRule& rule, SceneryRandom& rng, float distance, float side,
                               float offset, float groundHeight) {
    TrackSceneryInstance o;
    o.kind = rule.kind;
    const float s = rng.range(rule.scaleMin, rule.scaleMax);
    const TrackCentrePoint p = line.at(distance);
    if (rule.kind == TrackSceneryKind::Stand) {
        o.scale = {rule.length / kStandBaseLength, s, s};
        const glm::vec3 facing = -p.flatRight * side;  // the stand looks at the road
        o.yaw = glm::degrees(std::atan2(facing.x, facing.z));
    } else if (rule.kind == TrackSceneryKind::Rock) {
        o.scale = {s * rng.range(0.8f, 1.25f), s * rng.range(0.6f, 1.0f), s * rng.range(0.8f, 1.25f)};
        o.yaw = rng.range(0, 360);
    } else {
        o.scale = glm::vec3(s);
        o.yaw = rng.range(0, 360);
    }
    o.radius = trackSceneryRadius(file, rule.kind) *
               (rule.kind == TrackSceneryKind::Stand ? s : std::max(o.scale.x, o.scale.z));
    const float out = trackOuterOffset(file, p.width) + kTrackSceneryMargin + offset + o.radius;
    o.position = p.position + p.flatRight * (side * out);
    o.position.y = groundHeight;
    o.rotation = glm::angleAxis(glm::radians(o.yaw), glm::vec3(0, 1, 0));
    return o;
}

std::vector<float> sidesOf(TrackSide side) {
    if (side == TrackSide::Left) return {-1.0f};
    if (side == TrackSide::Right) return {1.0f};
    return {-1.0f, 1.0f};
}

// A ridge line round the ring: smooth noise over the angle that wraps after one turn, sharpened
// into peaks as `jagged` rises; 0..1 at each of `count` points.
std::vector<float> ridgeProfile(uint64_t seed, int count, float jagged, bool mesas) {
    SceneryRandom rng(seed);
    std::vector<float> out(static_cast<size_t>(count), 0.0f);
    float weight = 1, total = 0;
    for (int cells = 5; cells <= 40; cells *= 2, weight *= 0.5f) {
        std::vector<float> lattice(static_cast<size_t>(cells));
        for (float& v : lattice) v = rng.value();
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i) * static_cast<float>(cells) / static_cast<float>(count);
            const int k = static_cast<int>(x);
            float f = x - static_cast<float>(k);
            f = f * f * (3 - 2 * f);
            const float a = lattice[static_cast<size_t>(k % cells)];
            const float b = lattice[static_cast<size_t>((k + 1) % cells)];
            out[static_cast<size_t>(i)] += (a + (b - a) * f) * weight;
        }
        total += weight;
    }
    for (float& v : out) {
        v /= total;
        const float peak = 1 - std::abs(2 * v - 1);  // ridges where the noise crosses its middle
        v = v + (peak * peak - v) * jagged;
        // Buttes: the middle of the range stretched into cliffs, the tops cut flat.
        if (mesas) v = std::clamp((v - 0.42f) * 4.0f, 0.0f, 1.0f) * 0.85f + 0.15f * v;
    }
    return out;
}

void addSkylineRing(TrackMesh& mesh, const std::vector<float>& ridge, float radius, float height, float foot,
                    glm::vec4 base, glm::vec4 peak, glm::vec4 haze) {
    const int n = static_cast<int>(ridge.size());
    uint32_t prev[3] = {};
    for (int i = 0; i <= n; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 out{std::sin(angle), 0, std::cos(angle)};
        const float h = height * (0.2f + 0.8f * ridge[static_cast<size_t>(i % n)]);
        const glm::vec3 inward = -out;  // faces the camera in the middle
        const glm::vec2 uv{static_cast<float>(i) / static_cast<float>(n), 0};
        // Three rows: the foot in the haze, the shoulder, and the top in the peak colour.
        const uint32_t v0 = mesh.addVertex(out * radius + glm::vec3(0, foot, 0), inward, uv, haze);
        const uint32_t v1 = mesh.addVertex(out * radius + glm::vec3(0, h * 0.55f, 0), inward, uv, base);
        const uint32_t v2 = mesh.addVertex(out * radius + glm::vec3(0, h, 0), inward, uv, peak);
        if (i > 0) {
            // Seen from the middle, the row below runs left to right as the angle falls.
            mesh.addQuad(v0, prev[0], v1, prev[1]);
            mesh.addQuad(v1, prev[1], v2, prev[2]);
        }
        prev[0] = v0;
        prev[1] = v1;
        prev[2] = v2;
    }
}

}  // namespace

TrackMesh buildTrackSkyline(const TrackTheme& theme, float groundHeight) {
    TrackMesh mesh;
    const TrackSkyline& s = theme.skyline;
    if (s.height <= 0) return mesh;
    const glm::vec4 haze = theme.fog ? theme.fogColour : theme.skyHorizon;
    const auto towards = [](glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; };
    const float foot = groundHeight - 60;  // well below the ground's far edge, seen from the road
    const auto seed = static_cast<uint64_t>(s.seed);
    // The far range first: drawn behind the near ridge, taller and paler.
    addSkylineRing(mesh, ridgeProfile(seed * 2 + 1, kTrackSkylineSegments, s.jagged, s.mesas),
                   s.distance * 1.35f, groundHeight + s.height * 1.6f, foot, towards(s.colour, haze, 0.4f),
                   towards(s.peakColour, haze, 0.3f), haze);
    addSkylineRing(mesh, ridgeProfile(seed * 2, kTrackSkylineSegments, s.jagged * 0.6f, s.mesas), s.distance,
                   groundHeight + s.height, foot, towards(s.colour, haze, 0.1f),
                   towards(s.peakColour, haze, 0.05f), haze);
    return mesh;
}

float trackSceneryRadius(const TrackFile& file, TrackSceneryKind kind) {
    return file.theme.scenery[static_cast<size_t>(kind)].footprint;
}

bool trackSceneryIsClear(const TrackFile& file, const TrackCentreline& line,
                         const TrackSceneryInstance& object) {
    Footprint f = footprintOf(object);
    f.radius -= 0.01f;  // what the placement accepted, less rounding
    return clearOfTrack(file, line, f);
}

TrackResult<std::vector<TrackSceneryInstance>> placeTrackScenery(const TrackFile& file,
                                                                 const TrackCentreline& line,
                                                                 float groundHeight) {
    using Result = TrackResult<std::vector<TrackSceneryInstance>>;
    std::vector<TrackSceneryInstance> placed;
    for (size_t r = 0; r < file.scenery.size(); ++r) {
        const TrackSceneryRule& rule = file.scenery[r];
        SceneryRandom rng(rule.seed);
        for (float side : sidesOf(rule.side)) {
            if (!rule.at.empty()) {
                // Asked-for spots: the object moves outwards until it has room, or it is an error.
                for (size_t i = 0; i < rule.at.size(); ++i) {
                    const float offset = rng.range(rule.offsetMin, rule.offsetMax);
                    bool done = false;
                    for (int step = 0; step < kTries && !done; ++step) {
                        TrackSceneryInstance o =
                            candidate(file, line, rule, rng, rule.at[i], side,
                                      offset + 2.0f * static_cast<float>(step), groundHeight);
                        const Footprint f = footprintOf(o);
                        if (clearOfTrack(file, line, f) && clearOfOthers(placed, f)) {
                            placed.push_back(o);
                            done = true;
                        }
                    }
                    if (!done)
                        return Result::failure(file.source + ": scenery[" + std::to_string(r) + "].at[" +
                                               std::to_string(i) + "]: no room for a " +
                                               std::string(sceneryKindName(rule.kind)) +
                                               " beside the track there");
                }
                continue;
            }
            // Scattered objects: a spot that touches the track or another object is tried again
            // elsewhere, and given up after a few tries.
            const int count = static_cast<int>(std::lround(rule.density * line.length() / 100.0f));
            for (int i = 0; i < count; ++i) {
                for (int t = 0; t < kTries; ++t) {
                    const float distance = rng.range(0, line.length());
                    const float offset = rng.range(rule.offsetMin, rule.offsetMax);
                    TrackSceneryInstance o =
                        candidate(file, line, rule, rng, distance, side, offset, groundHeight);
                    const Footprint f = footprintOf(o);
                    if (clearOfTrack(file, line, f) && clearOfOthers(placed, f)) {
                        placed.push_back(o);
                        break;
                    }
                }
            }
        }
    }
    return Result::success(std::move(placed));
}

}  // namespace ironlap
