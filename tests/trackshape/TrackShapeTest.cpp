/*
 * Builds whole tracks and checks that their parts agree: centreline, waypoints, turns, grid,
 * finish trigger and camera flight, and that undrivable layouts are refused. Simple circles and
 * stadiums give values that can be worked out by hand, while track assets exercise complete
 * descriptions. Most checks look up a part's distance along the lap with centreline().at and
 * compare position and axes there. The lap closes on itself, so gaps between two distances go
 * through wrap. Waypoint 0 lies on the finish line, which links the waypoint, grid and trigger
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "trackshape/TrackGeometryCheck.h"
#include "trackshape/TrackGrid.h"
#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

constexpr float kPi = 3.14159265f;

// Expresses p in the waypoint's frame: x to the right, y up and z forward. This relies on the axes
// being perpendicular and of unit length. A negative z means p has not yet reached the waypoint's
// plane, so a point 5 m short of it gives z = -5.
glm::vec3 localOf(const TrackWaypoint& wp, glm::vec3 p) {
    const glm::vec3 d = p - wp.position;
    return {glm::dot(d, wp.right), glm::dot(d, wp.up), glm::dot(d, wp.forward)};
}

TEST(TrackShape, CircleHasTheCircumferenceAndRadiusOfItsCircle) {
    auto shape = test::buildTrack(test::trackJson(test::circlePoints(100, 24)));
    ASSERT_TRUE(shape.ok()) << shape.error();
    // The circumference is about 628.3 m, and 0.2 per cent of it allows an error of roughly 1.26
    // m.
    EXPECT_NEAR(shape->length(), 2 * kPi * 100, 2 * kPi * 100 * 0.002);
    // The spline keeps to the circle; its curvature wavers by a few per cent between points.
    for (const TrackCentrePoint& p : shape->centreline().samples()) {
        EXPECT_NEAR(glm::length(glm::vec2(p.position.x, p.position.z)), 100, 0.2f) << "at " << p.distance;
        EXPECT_NEAR(p.radius(), 100, 5.0f) << "at " << p.distance;
        EXPECT_GT(p.curvature, 0) << "a clockwise loop turns right";
    }
    EXPECT_NEAR(shape->minTurnRadius(), 100, 5.0f);
}

TEST(TrackShape, WaypointsAreEvenlySpacedAndWrapFromTheFinishLine) {
    auto shape = test::buildAsset("tracks/TestOval.track.json");
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& wps = shape->waypoints();
    const int n = static_cast<int>(wps.size());
    // The count is rounded to a whole number, so the real gap differs slightly from the requested
    // one: a 628 m lap at 45 m gives 14 waypoints about 44.9 m apart. That is why spacing is
    // worked out again from n.
    EXPECT_EQ(n, static_cast<int>(std::lround(shape->length() / shape->file().waypointSpacing)));
    const float spacing = shape->length() / static_cast<float>(n);
    EXPECT_NEAR(wps[0].distance, shape->finishDistance(), 1e-3f);
    EXPECT_LT(glm::distance(wps[0].position, shape->centreline().at(shape->finishDistance()).position),
              1e-3f);
    for (int i = 0; i < n; ++i) {
        const TrackWaypoint& a = wps[i];
        const TrackWaypoint& b = wps[(i + 1) % n];  // the last one leads back to waypoint 0
        EXPECT_EQ(a.index, i);
        // For the last waypoint the plain difference is negative. On a 600 m lap, going from 590
        // to 20 gives -570, which wrap turns into 30.
        EXPECT_NEAR(shape->centreline().wrap(b.distance - a.distance), spacing, 0.01f) << "waypoint " << i;
        // Straight-line gaps stay close to the spacing: never a jump across the lap.
        EXPECT_NEAR(glm::distance(a.position, b.position), spacing, spacing * 0.05f) << "waypoint " << i;
    }
}

TEST(TrackShape, ForwardFollowsTheRacingDirectionAndRightCrossesTheRoad) {
    for (bool reversed : {false, true}) {
        auto points = test::stadiumPoints(200, 40);
        // The same points in the opposite order make the same loop driven the other way, so
        // directions must flip.
        if (reversed) std::reverse(points.begin(), points.end());
        auto shape = test::buildTrack(test::trackJson(points));
        ASSERT_TRUE(shape.ok()) << shape.error();
        const auto& wps = shape->waypoints();
        const int n = static_cast<int>(wps.size());
        for (int i = 0; i < n; ++i) {
            const TrackWaypoint& w = wps[i];
            const glm::vec3 towardsNext = glm::normalize(wps[(i + 1) % n].position - w.position);
            // 0.95 allows about 18 degrees, because in a bend the direction at a waypoint differs
            // from the straight line to the next.
            EXPECT_GT(glm::dot(w.forward, towardsNext), 0.95f) << "waypoint " << i;
            EXPECT_NEAR(glm::dot(w.forward, w.right), 0, 1e-4f);
            EXPECT_NEAR(glm::length(w.forward), 1, 1e-4f);
            // The registry reads forward and right from the waypoint's rotation.
            EXPECT_LT(glm::distance(w.rotation * glm::vec3(0, 0, 1), w.forward), 1e-4f);
            EXPECT_LT(glm::distance(w.rotation * glm::vec3(1, 0, 0), w.right), 1e-4f);
        }
        // On the left straight (x < 0) the clockwise loop runs north, the reversed one south.
        for (const TrackWaypoint& w : wps) {
            // The limits keep to the middle of the straight, clear of the curves at its ends,
            // where forward would no longer run purely along z.
            if (w.position.x < -39 && std::abs(w.position.z) < 60) {
                EXPECT_NEAR(w.forward.z, reversed ? -1.0f : 1.0f, 0.01f);
            }
        }
        // Turning right (clockwise) the centre of the turn lies on the right.
        for (const TrackTurn& t : shape->turns()) EXPECT_EQ(t.direction, reversed ? -1 : 1);
    }
}

TEST(TrackShape, BankedRoadTipsItsRightAxisDownwards) {
    auto points = test::circlePoints(80, 16);
    std::string json = "[";
    // Every point needs its own bank, so the list is written out by hand. The comma goes in front
    // of all entries but the first, as JSON allows none at the end.
    for (size_t i = 0; i < points.size(); ++i)
        json += (i ? ", " : "") + std::string("{\"x\": ") + std::to_string(points[i].first) +
                ", \"z\": " + std::to_string(points[i].second) + ", \"bank\": 10}";
    json += "]";
    auto shape = test::buildTrack(R"({"name": "Banked", "width": 12, "points": )" + json + "}");
    ASSERT_TRUE(shape.ok()) << shape.error();
    for (const TrackWaypoint& w : shape->waypoints()) {
        // A unit right axis tipped by 10 degrees has y = -sin(10°), about -0.174, and asin turns
        // that back into the angle. Positive bank therefore lowers the right-hand side.
        EXPECT_NEAR(std::asin(-w.right.y), 10 * kPi / 180, 1e-3f);
        // cos(10°) is about 0.985, so the limit sits just under the expected value.
        EXPECT_GT(w.up.y, 0.98f);
        EXPECT_NEAR(glm::dot(w.up, w.right), 0, 1e-4f);
    }
}

TEST(TrackShape, GridStandsOnTheRoadJustPastTheFinishFacingTheRacingDirection) {
    for (const char* name : {"tracks/TestOval.track.json", "tracks/Level1.track.json"}) {
        SCOPED_TRACE(name);
        auto shape = test::buildAsset(name);
        ASSERT_TRUE(shape.ok()) << shape.error();
        const TrackCentreline& line = shape->centreline();
        const auto& grid = shape->grid();
        const auto& wps = shape->waypoints();
        const int n = static_cast<int>(wps.size());
        for (const TrackGridSlot& g : grid) {
            SCOPED_TRACE(g.slot);
            // Wrapped, so that a grid lying beyond the start of the lap still measures as a short
            // way past the finish.
            const float past = line.wrap(g.distance - shape->finishDistance());
            // Clear of the finish trigger (half its depth plus half a car), and only a few metres on.
            EXPECT_GT(past, kTrackFinishDepth / 2 + 2.5f);
            EXPECT_LT(past, 40.0f);
            const TrackCentrePoint c = line.at(g.distance);
            // The signed sideways offset from the centreline, positive to the right.
            const float lateral = glm::dot(g.position - c.position, c.right);
            // Adding half a car's width tests its outer side: 3 m off centre with a half width of
            // 1 m needs 4 m of road on that side.
            EXPECT_LE(std::abs(lateral) + kTrackCarHalfWidth, c.width / 2);
            // Once the sideways part is removed nothing should remain, so the slot neither floats
            // above the road nor slips along it.
            EXPECT_LT(glm::length(g.position - c.position - c.right * lateral), 0.01f) << "on the surface";
            EXPECT_GT(glm::dot(g.forward, c.forward), 0.999f);
            EXPECT_LT(glm::distance(g.rotation * glm::vec3(0, 0, 1), g.forward), 1e-4f);
            // The car heads for the first waypoint ahead of it: that one is in front, the one
            // before it is behind.
            ASSERT_GE(g.currentWaypoint, 0);
            ASSERT_LT(g.currentWaypoint, n);
            EXPECT_LT(localOf(wps[g.currentWaypoint], g.position).z, 0.0f);
            // Adding n - 1 instead of subtracting 1 keeps the index from going negative. Zero
            // passes here, as a car exactly on a plane has already passed it.
            EXPECT_GE(localOf(wps[(g.currentWaypoint + n - 1) % n], g.position).z, 0.0f);
            EXPECT_NE(g.currentWaypoint, 0) << "waypoint 0 is the finish line behind the grid";
        }
        for (size_t a = 0; a < grid.size(); ++a)
            for (size_t b = a + 1; b < grid.size(); ++b)
                EXPECT_GT(glm::distance(grid[a].position, grid[b].position), 5.0f) << a << " and " << b;
        // Slots 0 and 1 form the front row, ahead of the rest.
        EXPECT_GT(line.wrap(grid[1].distance - grid[5].distance), 0);
        EXPECT_GT(line.wrap(grid[0].distance - grid[1].distance), 0);
    }
}

TEST(TrackShape, FinishTriggerSpansTheRoadAtWaypointZero) {
    auto shape = test::buildAsset("tracks/TestOval.track.json");
    ASSERT_TRUE(shape.ok()) << shape.error();
    const TrackFinishTrigger& f = shape->finish();
    const TrackWaypoint& w0 = shape->waypoints()[0];
    // The box covers the road and the verge on both sides: a 12 m road with 2 m verges needs 16 m.
    EXPECT_GE(f.size.x, w0.roadWidth + 2 * shape->file().verge.width - 1e-3f);
    EXPECT_GT(f.size.y, 2.0f);
    EXPECT_GT(f.size.z, 0.5f);
    // Sideways and forward offsets vanish, so the centre lies straight along the waypoint's up
    // axis.
    EXPECT_NEAR(localOf(w0, f.centre).x, 0, 1e-3f);
    EXPECT_NEAR(localOf(w0, f.centre).z, 0, 1e-3f);
    EXPECT_GT(localOf(w0, f.centre).y, 1.0f) << "the box stands on the road, not in it";
    EXPECT_LT(glm::distance(f.rotation * glm::vec3(0, 0, 1), w0.forward), 1e-4f);
}

TEST(TrackShape, NearestForwardWaypointCountsAPlaneAsPassed) {
    auto shape = test::buildAsset("tracks/TestOval.track.json");
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& wps = shape->waypoints();
    const int last = static_cast<int>(wps.size()) - 1;
    // Half a metre past the last waypoint the search must wrap round to 0 instead of running off
    // the end of the list.
    EXPECT_EQ(shape->nearestForwardWaypoint(wps[last].position + wps[last].forward * 0.5f), 0);
    // Standing exactly on plane 5 counts as having passed it, so the answer is 6; half a metre
    // earlier it is still 5.
    EXPECT_EQ(shape->nearestForwardWaypoint(wps[5].position), 6);
    EXPECT_EQ(shape->nearestForwardWaypoint(wps[5].position - wps[5].forward * 0.5f), 5);
}

TEST(TrackShape, CameraFlightEndsBehindTheGridLookingAtIt) {
    auto shape = test::buildAsset("tracks/Level1.track.json");
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& cam = shape->cameraPath();
    const TrackCameraSettings& settings = shape->file().camera;
    ASSERT_EQ(static_cast<int>(cam.size()), settings.keys);
    EXPECT_FLOAT_EQ(cam.front().time, 0);
    EXPECT_FLOAT_EQ(cam.back().time, settings.duration);
    for (size_t i = 0; i < cam.size(); ++i) {
        if (i > 0) {
            // Times must rise strictly, since two keys at the same time would leave no interval to
            // move through.
            EXPECT_GT(cam[i].time, cam[i - 1].time);
        }
        const glm::vec3 look = cam[i].rotation * glm::vec3(0, 0, 1);
        // Local +z is the viewing direction, and 0.9999 allows less than one degree between it and
        // the line to the target.
        EXPECT_GT(glm::dot(look, glm::normalize(cam[i].target - cam[i].position)), 0.9999f);
        EXPECT_GT((cam[i].rotation * glm::vec3(0, 1, 0)).y, 0) << "never upside down";
    }
    const TrackCentreline& line = shape->centreline();
    // grid.distance counts from the finish line to the back row. With the finish at 50, grid
    // distance 10, end distance 15 and length 40, the flight starts at 5 and ends at 45, which is
    // 15 m short of the row at 60.
    const float backRow = shape->finishDistance() + shape->file().grid.distance;
    const TrackCentrePoint end = line.at(backRow - settings.endDistance);
    // The height is added along world y and not along the road's up axis, so banking does not
    // shift the camera sideways.
    EXPECT_LT(glm::distance(cam.back().position, end.position + glm::vec3(0, settings.endHeight, 0)), 0.01f);
    EXPECT_NEAR(cam.front().position.y - line.at(backRow - settings.endDistance - settings.length).position.y,
                settings.startHeight, 0.01f);
}

// json holds a complete track description, so a case can vary the layout as well as single
// settings.
struct GeometryErrorCase {
    const char* what;
    std::string json;
    const char* error;  // a fragment of the error text
};

TEST(TrackShape, UndrivableTracksAreRefusedWithTheirFault) {
    // Several numbers follow from the layouts. A circle of radius 300 is about 1885 m round, which
    // makes 188 waypoints at 10 m; radius 40 gives about 251 m, which rounds to 3 at 100 m. The
    // figure of eight passes its middle at z = 0 and z = 0.5, so two stretches nearly touch
    // without sharing a point. The hill rises 60 m over 100 m.
    const std::vector<GeometryErrorCase> cases = {
        {"turn tighter than the barriers allow", test::trackJson(test::circlePoints(10, 8)),
         "the road turns with a radius of"},
        {"figure of eight crossing itself",
         test::trackJson(
             {{0, 0}, {100, 100}, {200, 0}, {100, -100}, {0, 0.5f}, {-100, 100}, {-200, 0}, {-100, -100}}),
         "the track passes within"},
        {"too many waypoints", test::trackJson(test::circlePoints(300, 24), "", 12, 10),
         "test.track.json: waypointSpacing: 10 m makes 188 waypoints"},
        {"too few waypoints", test::trackJson(test::circlePoints(40, 12), "", 12, 100),
         "test.track.json: waypointSpacing: 100 m makes 3 waypoints"},
        {"spacing too coarse for a hairpin", test::trackJson(test::stadiumPoints(300, 20), "", 12, 45),
         "is too coarse for the turn between points["},
        {"finish past the lap",
         test::trackJson(test::circlePoints(100, 16), R"("finish": {"distance": 900})"),
         "test.track.json: finish.distance: 900.0 m is past the end of the"},
        {"grid wider than the road",
         test::trackJson(test::circlePoints(100, 16), R"("grid": {"columnOffset": 5.5})"),
         "test.track.json: grid.columnOffset: 5.5 m puts cars off the road"},
        {"steep hill",
         R"({"name": "Hill", "width": 12, "points": [{"x": 0, "z": 0}, {"x": 0, "z": 100, "y": 60},
             {"x": 100, "z": 100}, {"x": 100, "z": 0}]})",
         "the road climbs"},
        {"stand with no room",
         test::trackJson(test::circlePoints(100, 16),
                         R"("scenery": [{"kind": "stand", "at": [10], "side": "right",
                                                   "length": 200}])"),
         "test.track.json: scenery[0].at[0]: no room for a stand"},
    };
    for (const GeometryErrorCase& c : cases) {
        auto shape = test::buildTrack(c.json);
        ASSERT_FALSE(shape.ok()) << c.what;
        // The fragment may stand anywhere, because the text before it can name points or fields.
        // The prefix is checked separately below, where rfind from position 0 matches only at the
        // start.
        EXPECT_NE(shape.error().find(c.error), std::string::npos) << c.what << "\n  got: " << shape.error();
        EXPECT_EQ(shape.error().rfind("test.track.json: ", 0), 0u) << c.what << ": names the file";
    }
}

}  // namespace
}  // namespace ironlap
