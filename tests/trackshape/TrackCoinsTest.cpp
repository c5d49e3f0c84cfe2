/*
 * Checks how rows of coins in a track file become single coins on the road, and how bad rows are
 * turned down. Small rows are laid on a generated circle, where distances and offsets can be
 * worked out by hand, and the four level files are then built to check their coin counts and the
 * gap to their pickups.
 */
#include <gtest/gtest.h>

#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

// The coins text is spliced in as raw JSON, so a case can pass something that is not a list at
// all. The circle's lap is a little over 620 m, which the "past the lap" cases below rely on.
std::string circleWithCoins(const std::string& coins) {
    return test::trackJson(test::circlePoints(100, 16), R"("coins": )" + coins);
}

TEST(TrackCoins, RowsLieOnTheRoadSpacedAlongItAndCrossingItEvenly) {
    // Four coins leave three gaps, so going from -3 to 3 moves each coin 2 m sideways: -3, -1, 1,
    // 3, at 100, 110, 120 and 130 m. The second row gives only its distance and so gets one coin
    // on the middle line.
    auto shape = test::buildTrack(circleWithCoins(R"([{"at": 100, "offset": -3, "toOffset": 3, "count": 4,
        "spacing": 10}, {"at": 300}])"));
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& coins = shape->coins();
    ASSERT_EQ(coins.size(), 5u);
    const float offsets[] = {-3, -1, 1, 3, 0};
    const float distances[] = {100, 110, 120, 130, 300};
    for (size_t i = 0; i < coins.size(); ++i) {
        const TrackCoin& c = coins[i];
        EXPECT_EQ(c.row, i < 4 ? 0 : 1);
        EXPECT_EQ(c.index, i < 4 ? static_cast<int>(i) : 0);
        EXPECT_FLOAT_EQ(c.distance, distances[i]);
        EXPECT_NEAR(c.offset, offsets[i], 1e-5f);
        const TrackCentrePoint p = shape->centreline().at(c.distance);
        EXPECT_LT(glm::distance(c.position, p.position + p.right * c.offset), 1e-3f) << i;
        // The coin's local +z must point along the road; 0.999 allows about 2.5 degrees.
        EXPECT_GT(glm::dot(c.rotation * glm::vec3(0, 0, 1), p.forward), 0.999f) << i;
    }
}

TEST(TrackCoins, BadRowsAreRefusedNamingTheFileTheRowAndTheField) {
    struct Case {
        const char* what;
        std::string coins;
        const char* error;  // the whole error text starts with this
    };
    // Messages count rows from 0 but coins from 1. A row's end is its start plus count - 1
    // spacings: 600 + 4 × 10 = 640 m. Crossing from 0 to -8 with five coins steps 2 m each, so
    // coin 4 is the first beyond 5 m, at -6.
    const std::vector<Case> cases = {
        {"no distance", R"([{"at": 5}, {"count": 3}])",
         "test.track.json: coins[1].at: missing (expected a number from 0 to 100000 m)"},
        {"no coins in the row", R"([{"at": 5, "count": 0}])",
         "test.track.json: coins[0].count: expected a whole number from 1 to 50, got 0"},
        {"coins on one spot", R"([{"at": 5, "count": 3, "spacing": 0}])",
         "test.track.json: coins[0].spacing: expected a number from 1 to 50 m, got 0"},
        {"misspelt field", R"([{"at": 5, "offSet": 2}])", "test.track.json: coins[0].offSet: unknown field"},
        {"not a list", R"({"at": 5})",
         "test.track.json: coins: expected a list of at most 200 rows of coins, got an object"},
        {"a row that is not an object", R"([5])", "test.track.json: coins[0]: expected an object, got 5"},
        {"the first coin past the lap", R"([{"at": 5000}])",
         "test.track.json: coins[0].at: the row runs to 5000.0 m, past the end of the 62"},
        {"the row running past the lap", R"([{"at": 600, "count": 5, "spacing": 10}])",
         "test.track.json: coins[0].at: the row runs to 640.0 m, past the end of the 62"},
        {"beside the road", R"([{"at": 10, "offset": 5.5}])",
         "test.track.json: coins[0].offset: coin 1 at 10.0 m is 5.5 m off the middle, off the road (at most "
         "5.0 m either side there)"},
        {"crossing off the road", R"([{"at": 10, "offset": 0, "toOffset": -8, "count": 5}])",
         "test.track.json: coins[0].toOffset: coin 4 at 28.0 m is -6.0 m off the middle"},
    };
    for (const Case& c : cases) {
        auto shape = test::buildTrack(circleWithCoins(c.coins));
        ASSERT_FALSE(shape.ok()) << c.what;
        EXPECT_EQ(shape.error().rfind(c.error, 0), 0u) << c.what << "\n  got: " << shape.error();
    }
    // Too many coins in all: a bad file can't have the game build thousands of triggers.
    std::string many = "[";
    // Twenty rows of 50 reach exactly 1000 coins, which is still allowed; the 21st goes over,
    // hence coins[20] in the message. Each row ends at 50 m, well inside the lap.
    for (int i = 0; i < 21; ++i)
        many += std::string(i ? "," : "") + R"({"at": 1, "count": 50, "spacing": 1})";
    auto shape = test::buildTrack(circleWithCoins(many + "]"));
    ASSERT_FALSE(shape.ok());
    EXPECT_EQ(shape.error(), "test.track.json: coins[20].count: the track would have more than 1000 coins");
}

TEST(TrackCoins, EveryLevelLaysTwentyToFortyCoinsALapClearOfItsPickups) {
    for (const char* track : {"tracks/Level1.track.json", "tracks/Level2.track.json",
                              "tracks/Level3.track.json", "tracks/Level4.track.json"}) {
        auto shape = test::buildAsset(track);
        ASSERT_TRUE(shape.ok()) << shape.error();
        const size_t count = shape->coins().size();
        EXPECT_GE(count, 20u) << track;
        EXPECT_LE(count, 40u) << track;
        // A coin on top of a pickup would hide it and take its trigger's place.
        for (const TrackCoin& c : shape->coins())
            for (const TrackPickup& p : shape->pickups())
                EXPECT_GT(glm::distance(c.position, p.position), 4.0f)
                    << track << ": coin " << c.row << "/" << c.index << " on pickup " << p.entry;
    }
}

}  // namespace
}  // namespace ironlap
