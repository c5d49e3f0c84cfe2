#include <gtest/gtest.h>

#include <cmath>

#include "trackshape/TrackSpeedProfile.h"
#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

// A stadium with long straights and tight ends: the place to see braking zones.
TrackResult<TrackShape> stadium(float straight, float radius, const std::string& extra = "") {
    return test::buildTrack(test::trackJson(test::stadiumPoints(straight, radius), extra, 12, 20));
}

TEST(TrackSpeedLimits, TightTurnsAskForLowerSpeedsThanWideOnes) {
    auto tight = stadium(600, 30);
    auto wide = stadium(600, 90);
    ASSERT_TRUE(tight.ok()) << tight.error();
    ASSERT_TRUE(wide.ok()) << wide.error();
    auto slowest = [](const TrackShape& s) {
        int v = 1000;
        for (const TrackWaypoint& w : s.waypoints())
            if (w.hardBrake > 0) v = std::min(v, w.hardBrake);
        return v;
    };
    EXPECT_LT(slowest(tight.value()), slowest(wide.value()) - 20);
    // Within one track, waypoints in the turns are slower than those leading into them.
    for (const TrackWaypoint& w : tight->waypoints()) {
        EXPECT_LE(w.softBrake, w.hardBrake);
        if (w.hardBrake > 0) {
            EXPECT_LT(w.softBrake, w.hardBrake);
        }
        if (w.inTurn) {
            EXPECT_GT(w.hardBrake, 0) << "waypoint " << w.index;
        }
    }
}

TEST(TrackSpeedLimits, TheTurnAllowsTheSpeedOfOneGOfGrip) {
    auto shape = stadium(600, 40);
    ASSERT_TRUE(shape.ok()) << shape.error();
    // The car heading for a waypoint must already be slow enough for the tightest point of the
    // stretch it drives on: v = sqrt(a r), a = 1 g (hard) or 0.8 g (soft), in km/h.
    const float r = shape->minTurnRadius();
    const int hard = static_cast<int>(std::floor(std::sqrt(9.81f * r) * 3.6f));
    const int soft = static_cast<int>(std::floor(std::sqrt(0.8f * 9.81f * r) * 3.6f));
    int slowestHard = 1000, slowestSoft = 1000;
    for (const TrackWaypoint& w : shape->waypoints()) {
        if (w.hardBrake == 0) continue;
        slowestHard = std::min(slowestHard, w.hardBrake);
        slowestSoft = std::min(slowestSoft, w.softBrake);
    }
    EXPECT_NEAR(slowestHard, hard, 1);
    EXPECT_NEAR(slowestSoft, soft, 1);
}

TEST(TrackSpeedLimits, StraightsFarFromTurnsAskForNoBraking) {
    auto shape = stadium(800, 30);
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& wps = shape->waypoints();
    int free = 0;
    for (const TrackWaypoint& w : wps) {
        // From 70 m after a turn to 350 m before the next: farther than a car needs to brake
        // from 200 km/h for a 30 m turn.
        const bool earlyOnStraight =
            std::abs(w.position.x) > 29 && (w.position.x < 0 ? w.position.z > -330 && w.position.z < 50
                                                             : w.position.z < 330 && w.position.z > -50);
        if (!earlyOnStraight) continue;
        EXPECT_EQ(w.softBrake, 0) << "waypoint " << w.index;
        EXPECT_EQ(w.hardBrake, 0) << "waypoint " << w.index;
        EXPECT_FALSE(w.inTurn);
        ++free;
    }
    EXPECT_GT(free, 20);
}

TEST(TrackSpeedLimits, BrakingZonesFallSteadilyTowardsTheTurn) {
    auto shape = stadium(800, 30);
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& wps = shape->waypoints();
    const int n = static_cast<int>(wps.size());
    // Walk into the turn at the top of the left straight: the hints never rise on the way.
    int zone = 0;
    for (int i = 1; i < n; ++i) {
        const TrackWaypoint& a = wps[i - 1];
        const TrackWaypoint& b = wps[i];
        const bool approach =
            a.position.x < -29 && b.position.x < -29 && a.position.z > 0 && b.position.z > 0;
        if (!approach || a.hardBrake == 0) continue;
        EXPECT_LE(b.hardBrake, a.hardBrake) << "waypoint " << i;
        ++zone;
    }
    EXPECT_GE(zone, 5) << "a braking zone of several waypoints before a 30 m turn";
}

TEST(TrackSpeedLimits, ProfileCarriesATurnBackOverItsBrakingDistance) {
    auto shape = stadium(800, 30);
    ASSERT_TRUE(shape.ok()) << shape.error();
    const TrackCentreline& line = shape->centreline();
    const TrackSpeedProfile p = TrackSpeedProfile::build(line, 1.0f, 0.5f);
    const auto& v = p.limits();
    const float decel = 0.5f * TrackSpeedProfile::kGravity;
    for (size_t i = 0; i < v.size(); ++i) {
        const float ahead = v[(i + 1) % v.size()];
        // Never more than braking from here can shed before the next sample, and never more
        // than the turn at this sample allows.
        EXPECT_LE(v[i], std::sqrt(ahead * ahead + 2 * decel * line.step()) + 1e-3f);
        EXPECT_LE(v[i], std::sqrt(TrackSpeedProfile::kGravity * line.samples()[i].radius()) + 1e-3f);
    }
}

TEST(TrackSpeedLimits, MoreGripRaisesTheLimitsAndNoLimitAboveDropsThem) {
    auto normal = stadium(600, 40);
    auto grippy = stadium(600, 40, R"("speedLimits": {"lateralGrip": 2.0, "softGrip": 1.6})");
    auto capped = stadium(600, 40, R"("speedLimits": {"noLimitAbove": 40})");
    ASSERT_TRUE(normal.ok() && grippy.ok() && capped.ok());
    for (size_t i = 0; i < normal->waypoints().size(); ++i) {
        const TrackWaypoint& a = normal->waypoints()[i];
        const TrackWaypoint& b = grippy->waypoints()[i];
        if (b.hardBrake > 0) {
            EXPECT_GT(b.hardBrake, a.hardBrake);
        }
        EXPECT_EQ(capped->waypoints()[i].hardBrake, 0) << "a 40 m turn allows over 40 km/h";
    }
}

}  // namespace
}  // namespace ironlap
