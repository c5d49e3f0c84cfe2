// The four levels' circuits: each builds (so it passes the geometry check), is a lap of 1.5 to
// 3 km, carries every kind of pickup, and has the character its level is built around.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

float longestStraight(const TrackShape& shape) {
    const auto& turns = shape.turns();
    float longest = 0;
    for (size_t i = 0; i < turns.size(); ++i)
        longest =
            std::max(longest, shape.centreline().wrap(turns[(i + 1) % turns.size()].start - turns[i].end));
    return longest;
}

TEST(LevelTracksTest, EachLevelIsADrivableCircuitWithEveryPickupAndItsOwnCharacter) {
    struct Case {
        const char* file;
        int minHairpins;   ///< turns under 25 m radius
        float minRadius;   ///< no turn tighter than this, metres
        float minLongest;  ///< the longest straight at least this, metres
        float minClimb;    ///< metres from the lowest to the highest point of the road
    };
    const Case cases[] = {
        {"tracks/Level1.track.json", 0, 15, 400, 0},
        {"tracks/Level2.track.json", 3, 15, 0, 0},    // technical: hairpins
        {"tracks/Level3.track.json", 0, 60, 600, 0},  // fast: wide sweepers, long straights
        {"tracks/Level4.track.json", 0, 30, 0, 18},   // hills: climbs and crests
    };
    std::set<std::array<float, 3>> grounds, skies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto built = test::buildAsset(c.file);
        ASSERT_TRUE(built.ok()) << built.error();
        const TrackShape& shape = built.value();
        EXPECT_GE(shape.length(), 1500);
        EXPECT_LE(shape.length(), 3000);
        EXPECT_LE(static_cast<int>(shape.waypoints().size()), TrackShape::kMaxWaypoints);

        std::set<TrackPickupKind> kinds;
        for (const TrackPickup& p : shape.pickups()) kinds.insert(p.kind);
        EXPECT_EQ(static_cast<int>(kinds.size()), kTrackPickupKinds);

        int hairpins = 0;
        float tightest = 1e9f;
        for (const TrackTurn& t : shape.turns()) {
            hairpins += t.minRadius < 25;
            tightest = std::min(tightest, t.minRadius);
        }
        EXPECT_GE(hairpins, c.minHairpins);
        EXPECT_GE(tightest, c.minRadius);
        EXPECT_GE(longestStraight(shape), c.minLongest);
        const auto [low, high] = std::minmax_element(
            shape.file().points.begin(), shape.file().points.end(),
            [](const TrackControlPoint& a, const TrackControlPoint& b) { return a.y < b.y; });
        EXPECT_GE(high->y - low->y, c.minClimb);

        // Every level has a look of its own: no two share the ground or the sky.
        const TrackTheme& theme = shape.file().theme;
        EXPECT_TRUE(grounds.insert({theme.ground.r, theme.ground.g, theme.ground.b}).second);
        EXPECT_TRUE(skies.insert({theme.skyHorizon.r, theme.skyHorizon.g, theme.skyHorizon.b}).second);
    }
}

}  // namespace
}  // namespace ironlap
