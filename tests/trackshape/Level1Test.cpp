#include <gtest/gtest.h>

#include <cmath>

#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

class TrackLevel1 : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto built = test::buildAsset("tracks/Level1.track.json");
        ASSERT_TRUE(built.ok()) << built.error();
        shape_ = new TrackShape(std::move(built.value()));
    }
    static void TearDownTestSuite() {
        delete shape_;
        shape_ = nullptr;
    }
    static const TrackShape& shape() { return *shape_; }
    static TrackShape* shape_;
};
TrackShape* TrackLevel1::shape_ = nullptr;

TEST_F(TrackLevel1, IsAClosedCircuitOfOneAndAHalfToThreeKilometres) {
    EXPECT_EQ(shape().name(), "Level1");
    EXPECT_GE(shape().length(), 1500);
    EXPECT_LE(shape().length(), 3000);
    EXPECT_LE(static_cast<int>(shape().waypoints().size()), TrackShape::kMaxWaypoints);
    for (const TrackControlPoint& p : shape().file().points) {
        EXPECT_GE(p.width, 12);
        EXPECT_LE(p.width, 14);
    }
}

TEST_F(TrackLevel1, HasAChicaneAndFastAndSlowTurns) {
    int chicanes = 0, slow = 0, fast = 0;
    for (const TrackTurn& t : shape().turns()) {
        chicanes += t.chicane;
        slow += t.minRadius < 35;                       // under about 65 km/h at 1 g
        fast += t.minRadius > 80 && t.minRadius < 150;  // about 100 to 135 km/h
    }
    EXPECT_GE(chicanes, 2) << "a chicane is a pair of turns";
    EXPECT_GE(slow, 2);
    EXPECT_GE(fast, 1);
}

TEST_F(TrackLevel1, StraightsAreLongEnoughForA160KmhRun) {
    // A car leaving the slowest turn of the lap at its corner speed and accelerating at a
    // modest 3 m/s² reaches 160 km/h (44.4 m/s) after (44.4² − v²) / 6 metres; the longest
    // straight must hold that and the braking zone that follows.
    const auto& turns = shape().turns();
    const TrackCentreline& line = shape().centreline();
    float longest = 0;
    for (size_t i = 0; i < turns.size(); ++i)
        longest = std::max(longest, line.wrap(turns[(i + 1) % turns.size()].start - turns[i].end));
    EXPECT_GE(longest, 400);
    int unlimited = 0;
    for (const TrackWaypoint& w : shape().waypoints()) unlimited += w.hardBrake == 0 || w.hardBrake >= 160;
    EXPECT_GE(unlimited, 10);
}

}  // namespace
}  // namespace ironlap
