/*
 * Checks the geometry built from a track description: the six meshes of road and surroundings, the
 * scenery beside them and the skyline ring. The parameterised tests load track assets and measure
 * vertices and objects against the centreline, using nearestSample to find the road cross-section
 * that applies to each. The other tests build small tracks from JSON text or call
 * buildTrackSkyline directly. A build must be asserted ok before its parts are read, since the
 * later lines dereference the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "trackshape/TrackGeometryCheck.h"
#include "trackshape/TrackMeshBuilder.h"
#include "trackshape/TrackScenery.h"
#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

// Pairs a mesh with the label SCOPED_TRACE prints on failure. The pointer is borrowed and owns
// nothing.
struct NamedMesh {
    const char* name;
    const TrackMesh* mesh;
};

// The entries point into m, so m must outlive the list. A mesh left out of this list escapes the
// checks on triangles and winding.
std::vector<NamedMesh> allMeshes(const TrackMeshes& m) {
    return {{"road", &m.road},     {"kerbs", &m.kerbs},       {"markings", &m.markings},
            {"verges", &m.verges}, {"barriers", &m.barriers}, {"ground", &m.ground}};
}

// Horizontal distance from a point to the nearest centreline sample, and that sample.
const TrackCentrePoint& nearestSample(const TrackCentreline& line, glm::vec3 p, float& distance) {
    // Reads the first sample without a check, so the line needs at least one. The returned
    // reference points into the line's own samples.
    const TrackCentrePoint* best = &line.samples()[0];
    distance = 1e9f;
    for (const TrackCentrePoint& s : line.samples()) {
        // Height is ignored: a point 3 m off in x, 4 m in z and 10 m up counts as 5 m away, so
        // barrier tops measure the same as their feet.
        const float d = glm::length(glm::vec2(s.position.x - p.x, s.position.z - p.z));
        if (d < distance) {
            distance = d;
            best = &s;
        }
    }
    return *best;
}

class TrackMeshes_ : public testing::TestWithParam<const char*> {};

TEST_P(TrackMeshes_, TrianglesAreWellFormedLocalAndFaceTheirNormals) {
    auto shape = test::buildAsset(GetParam());
    ASSERT_TRUE(shape.ok()) << shape.error();
    for (const NamedMesh& m : allMeshes(shape->meshes())) {
        SCOPED_TRACE(m.name);
        const TrackMesh& mesh = *m.mesh;
        ASSERT_FALSE(mesh.empty());
        // Whole triples only, or the reads of i + 1 and i + 2 below would run past the end.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // Must stop the test rather than just record a failure, because the next lines use a,
            // b and c as subscripts.
            ASSERT_LT(std::max({a, b, c}), mesh.vertexCount());
            const glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
            // The length of this cross product is twice the triangle's area, and its direction
            // follows the winding. A zero length has to be ruled out before normalize divides by
            // it.
            const glm::vec3 n = glm::cross(pb - pa, pc - pa);
            ASSERT_GT(glm::length(n), 1e-6f) << "triangle " << i / 3 << " is degenerate";
            // 0.9 lets the face lean about 26 degrees from the vertex normal, while a triangle
            // wound the wrong way gives a negative value.
            EXPECT_GT(glm::dot(glm::normalize(n), mesh.normals[a]), 0.9f)
                << "triangle " << i / 3 << " winds inwards";
            // The comparison is by address, which works because allMeshes stores pointers to these
            // same members. The ground is exempt from the length limit only.
            if (m.mesh == &shape->meshes().ground) continue;
            // A strip joins neighbouring cross-sections only: no triangle reaches across the lap.
            const float longest =
                std::max({glm::distance(pa, pb), glm::distance(pb, pc), glm::distance(pa, pc)});
            EXPECT_LT(longest, 2 * kTrackMaxSectionLength) << "triangle " << i / 3;
        }
    }
}

TEST_P(TrackMeshes_, RoadSpansItsWidthAndBarriersStandBeyondTheVerges) {
    auto shape = test::buildAsset(GetParam());
    ASSERT_TRUE(shape.ok()) << shape.error();
    const TrackFile& file = shape->file();
    const TrackCentreline& line = shape->centreline();
    for (const glm::vec3& p : shape->meshes().road.positions) {
        float d = 0;
        const TrackCentrePoint& s = nearestSample(line, p, d);
        // Road vertices are expected at the edges alone: on a 12 m road each must lie 5.7 to 6.3 m
        // from its sample. The slack covers measuring to a sample instead of to the curve between
        // samples.
        EXPECT_NEAR(d, s.width / 2, 0.3f);
    }
    // Every barrier vertex lies between the verge's outer edge and the barrier's outer face,
    // on both sides of the road.
    int left = 0, right = 0;
    for (const glm::vec3& p : shape->meshes().barriers.positions) {
        float d = 0;
        const TrackCentrePoint& s = nearestSample(line, p, d);
        EXPECT_GE(d, s.width / 2 + file.verge.width - 0.3f);
        EXPECT_LE(d, trackOuterOffset(file, s.width) + 0.3f);
        (glm::dot(p - s.position, s.right) < 0 ? left : right) += 1;
    }
    // Without this, a track with no barriers would pass the equality below as 0 == 0.
    EXPECT_GT(left, 0);
    EXPECT_EQ(left, right);
    float height = 0;
    // Heights count from y = 0, so the check suits tracks whose barriers stand on a road at that
    // level.
    for (const glm::vec3& p : shape->meshes().barriers.positions) height = std::max(height, p.y);
    EXPECT_NEAR(height, file.barrier.height, 0.01f);
}

TEST_P(TrackMeshes_, SceneryKeepsOffTheRoadVergesBarriersAndEachOther) {
    auto shape = test::buildAsset(GetParam());
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& objects = shape->scenery();
    // The loops below would pass on an empty list, so the tracks must supply enough objects to
    // compare.
    ASSERT_GT(objects.size(), 10u);
    const TrackCentreline& line = shape->centreline();
    for (size_t i = 0; i < objects.size(); ++i) {
        const TrackSceneryInstance& o = objects[i];
        EXPECT_TRUE(trackSceneryIsClear(shape->file(), line, o)) << "object " << i;
        float d = 0;
        const TrackCentrePoint& s = nearestSample(line, o.position, d);
        // Adding the radius tests the object's near edge instead of its centre.
        EXPECT_GE(d, shape->outerOffset(s.distance) + o.radius) << "object " << i;
        EXPECT_NEAR(o.position.y, shape->meshes().ground.positions[0].y, 1e-4f);
        // Starting at i + 1 visits each pair once and never compares an object with itself.
        for (size_t j = i + 1; j < objects.size(); ++j) {
            if (o.kind != TrackSceneryKind::Stand && objects[j].kind != TrackSceneryKind::Stand) {
                EXPECT_GE(glm::distance(o.position, objects[j].position),
                          o.radius + objects[j].radius - 1e-3f);
            }
        }
    }
}

// Each path is handed to buildAsset through GetParam, so the three tests above run once per track,
// six runs in all.
INSTANTIATE_TEST_SUITE_P(TrackAssets, TrackMeshes_,
                         testing::Values("tracks/TestOval.track.json", "tracks/Level1.track.json"));

TEST(TrackScenery, SameSeedSameSceneryOtherSeedOtherScenery) {
    const std::string rule =
        R"("scenery": [{"kind": "tree", "seed": SEED, "density": 5, "offset": [2, 30]}])";
    auto make = [&](const char* seed) {
        std::string r = rule;
        // The search is case-sensitive, so it skips the "seed" key and replaces the four letters
        // of the placeholder, giving "seed": 5. It works on a copy, which keeps the rule reusable.
        r.replace(r.find("SEED"), 4, seed);
        return test::buildTrack(test::trackJson(test::stadiumPoints(300, 60), r));
    };
    auto a = make("5"), b = make("5"), c = make("6");
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    ASSERT_EQ(a->scenery().size(), b->scenery().size());
    ASSERT_FALSE(a->scenery().empty());
    for (size_t i = 0; i < a->scenery().size(); ++i) {
        // Compared exactly, without tolerance: one seed must reproduce the same numbers.
        EXPECT_EQ(a->scenery()[i].position, b->scenery()[i].position);
        EXPECT_EQ(a->scenery()[i].yaw, b->scenery()[i].yaw);
    }
    EXPECT_NE(a->scenery()[0].position, c->scenery()[0].position);
}

TEST(TrackScenery, StandsFaceTheRoadAtTheirSpot) {
    auto shape = test::buildTrack(
        test::trackJson(test::stadiumPoints(300, 60),
                        R"("scenery": [{"kind": "stand", "at": [100], "side": "left", "length": 30}])"));
    ASSERT_TRUE(shape.ok()) << shape.error();
    ASSERT_EQ(shape->scenery().size(), 1u);
    const TrackSceneryInstance& stand = shape->scenery()[0];
    const TrackCentrePoint c = shape->centreline().at(100);
    EXPECT_LT(glm::dot(stand.position - c.position, c.right), 0) << "on the left";
    // Local +z is the front of the stand. From the left side, looking along flatRight means
    // looking towards the road.
    const glm::vec3 facing = stand.rotation * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(facing, c.flatRight), 0.99f) << "looking across the road";
    // Length 30 gives scale 3, so one unit of scale stands for 10 m.
    EXPECT_FLOAT_EQ(stand.scale.x, 3.0f);
}

// Two closed rings of three rows round the origin, feet in the fog, ridges no higher than the
// theme allows, each seed a ridge of its own; no skyline at height 0.
TEST(TrackSkyline, RingsTheHorizonWithHillsThatFadeIntoTheFog) {
    TrackTheme theme;
    theme.skyline.height = 50;
    theme.skyline.distance = 600;
    theme.skyline.peakColour = glm::vec4(1);
    const float ground = -2;
    const TrackMesh ring = buildTrackSkyline(theme, ground);
    // One column more than there are segments: the last repeats the first at the seam, as the
    // "closed" check below confirms.
    constexpr size_t kColumns = kTrackSkylineSegments + 1;
    ASSERT_EQ(ring.vertexCount(), 2 * kColumns * 3);
    // Three rows leave two bands per segment, each a quad of two triangles, hence four.
    ASSERT_EQ(ring.triangleCount(), 2 * kTrackSkylineSegments * 4u);
    for (size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r == 0 ? "far range" : "near ridge");
        const float radius = r == 0 ? 600 * 1.35f : 600;
        float lowest = 1e9f, highest = -1e9f;
        for (size_t c = 0; c < kColumns; ++c) {
            // Vertices run ring by ring, then column by column, with three rows per column: v is
            // the foot, v + 1 the middle and v + 2 the ridge.
            const size_t v = (r * kColumns + c) * 3;
            for (size_t row = 0; row < 3; ++row) {
                const glm::vec3 p = ring.positions[v + row];
                ASSERT_NEAR(glm::length(glm::vec2(p.x, p.z)), radius, 0.01f);
            }
            EXPECT_LT(ring.positions[v].y, ground - 10) << "the foot hides the ground's far edge";
            EXPECT_EQ(ring.colours[v], theme.fogColour);
            const float top = ring.positions[v + 2].y;
            lowest = std::min(lowest, top);
            highest = std::max(highest, top);
            // With the ground at -2 and a height of 50, no ridge may rise above 80 - 2 = 78.
            EXPECT_LE(top, ground + 50 * 1.6f + 1e-3f);
            EXPECT_GT(top, ring.positions[v + 1].y);
        }
        EXPECT_GT(highest - lowest, 10) << "a ridge, not a wall";
        const size_t first = r * kColumns * 3, last = first + (kColumns - 1) * 3;
        EXPECT_EQ(ring.positions[first + 2].y, ring.positions[last + 2].y) << "closed";
    }
    TrackTheme other = theme;
    other.skyline.seed = 2;
    EXPECT_NE(buildTrackSkyline(other, ground).positions[2].y, ring.positions[2].y);
    EXPECT_EQ(buildTrackSkyline(theme, ground).positions, ring.positions);
    other.skyline.height = 0;
    EXPECT_TRUE(buildTrackSkyline(other, ground).empty());
}

}  // namespace
}  // namespace ironlap
