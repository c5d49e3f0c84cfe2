/*
 * Checks how the pickups of a track description are placed, refused and spread over the track
 * assets. The first two tests wrap a JSON fragment in a circular track through circleWith and
 * build it from text, while the last loads assets. Placed pickups are compared with the centreline
 * and the waypoints around them; refused ones are judged by how their error text begins.
 */
#include <gtest/gtest.h>

#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

// Pastes the text in as the raw value of "pickups", so a case can pass something other than a
// list. The circle of radius 100 makes a lap of roughly 628 m, which bounds the valid distances.
std::string circleWith(const std::string& pickups) {
    return test::trackJson(test::circlePoints(100, 16), R"("pickups": )" + pickups);
}

TEST(TrackPickups, StandOnTheRoadAtTheirDistanceAndOffsetFacingTheRaceAheadOfTheirWaypoint) {
    auto shape = test::buildTrack(circleWith(R"([{"kind": "Nitro", "at": 100, "offset": 3},
        {"kind": "SimpleMissile", "at": 300.5, "offset": -4, "coolDown": 12, "amount": 2},
        {"kind": "Shield", "at": 0}])"));
    ASSERT_TRUE(shape.ok()) << shape.error();
    const auto& pickups = shape->pickups();
    ASSERT_EQ(pickups.size(), 3u);
    EXPECT_EQ(pickups[1].kind, TrackPickupKind::SimpleMissile);
    // entry is the pickup's index in the JSON list, the same number that error texts put in
    // brackets.
    EXPECT_EQ(pickups[1].entry, 1);
    EXPECT_FLOAT_EQ(pickups[1].coolDown, 12);
    EXPECT_EQ(pickups[1].amount, 2);
    // Entry 0 leaves out both fields, and -1 marks that. The value cannot clash with a written
    // one, since negative numbers are refused.
    EXPECT_FLOAT_EQ(pickups[0].coolDown, -1);  // the template's
    EXPECT_EQ(pickups[0].amount, -1);
    for (const TrackPickup& p : pickups) {
        const TrackCentrePoint c = shape->centreline().at(p.distance);
        // Positive offsets go to the right of the racing direction, so -4 lies 4 m to the left.
        const glm::vec3 expected = c.position + c.right * p.offset;
        EXPECT_LT(glm::distance(p.position, expected), 1e-3f) << p.entry;
        EXPECT_GT(glm::dot(p.rotation * glm::vec3(0, 0, 1), c.forward), 0.999f) << p.entry;
        // Its waypoint is the first one ahead: the pickup is before it and past the one before.
        const auto& wps = shape->waypoints();
        const TrackWaypoint& next = wps[static_cast<size_t>(p.forwardWaypoint)];
        // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero:
        // for waypoint 0 of 14 it gives 13.
        const TrackWaypoint& prev =
            wps[(static_cast<size_t>(p.forwardWaypoint) + wps.size() - 1) % wps.size()];
        EXPECT_LT(glm::dot(p.position - next.position, next.forward), 0) << p.entry;
        // Zero is allowed here but not above: a pickup exactly on a waypoint's plane has passed it
        // and belongs to the next one.
        EXPECT_GE(glm::dot(p.position - prev.position, prev.forward), 0) << p.entry;
    }
}

TEST(TrackPickups, BadPickupsAreRefusedNamingTheFileTheEntryAndTheField) {
    struct Case {
        const char* what;
        std::string pickups;
        const char* error;  // the whole error text starts with this
    };
    const std::vector<Case> cases = {
        {"unknown kind", R"([{"kind": "Nitro", "at": 5}, {"kind": "Laser", "at": 10}])",
         "test.track.json: pickups[1].kind: expected one of Nitro, Freeze, Repair, Rocket, Shield, Bullet, "
         "SimpleMissile, got \"Laser\""},
        {"kind in the scenery's spelling", R"([{"kind": "nitro", "at": 10}])",
         "test.track.json: pickups[0].kind: expected one of"},
        {"negative cool-down", R"([{"kind": "Repair", "at": 10, "coolDown": -1}])",
         "test.track.json: pickups[0].coolDown: expected a number from 0 to 3600 s, got -1"},
        {"negative amount", R"([{"kind": "Bullet", "at": 10, "amount": -5}])",
         "test.track.json: pickups[0].amount: expected a whole number from 0 to 1000, got -5"},
        {"percent above a full bar", R"([{"kind": "Repair", "at": 10, "amount": 150}])",
         "test.track.json: pickups[0].amount: expected a whole number from 0 to 100, got 150"},
        {"amount of a kind that has none", R"([{"kind": "Shield", "at": 10, "amount": 1}])",
         "test.track.json: pickups[0].amount: a Shield pickup hands out no amount"},
        {"no distance", R"([{"kind": "Rocket", "offset": 1}])",
         "test.track.json: pickups[0].at: missing (expected a number from 0 to 100000 m)"},
        {"negative distance", R"([{"kind": "Rocket", "at": -3}])",
         "test.track.json: pickups[0].at: expected a number from 0 to 100000 m, got -3"},
        {"misspelt field", R"([{"kind": "Rocket", "at": 3, "cooldown": 2}])",
         "test.track.json: pickups[0].cooldown: unknown field"},
        {"not a list", R"({"kind": "Rocket", "at": 3})",
         "test.track.json: pickups: expected a list of at most 200 pickups, got an object"},
        {"past the end of the lap", R"([{"kind": "Freeze", "at": 10}, {"kind": "Freeze", "at": 5000}])",
         "test.track.json: pickups[1].at: 5000.0 m is past the end of the 62"},
        {"beside the road", R"([{"kind": "Nitro", "at": 10, "offset": 5.5}])",
         "test.track.json: pickups[0].offset: 5.5 m is off the road (at most 5.0 m either side there)"},
    };
    for (const Case& c : cases) {
        auto shape = test::buildTrack(circleWith(c.pickups));
        // Ends the test at the first case that builds, because the next line reads an error that
        // only a failed build has.
        ASSERT_FALSE(shape.ok()) << c.what;
        // With start position 0, rfind can match only at the beginning, which makes this a prefix
        // test. Expected texts may therefore stop early, such as before the exact lap length.
        EXPECT_EQ(shape.error().rfind(c.error, 0), 0u) << c.what << "\n  got: " << shape.error();
    }
}

TEST(TrackPickups, ShippedTracksPlaceEveryKind) {
    auto level1 = test::buildAsset("tracks/Level1.track.json");
    ASSERT_TRUE(level1.ok()) << level1.error();
    // Indexed by the enum's numeric value, so the kinds must run from 0 to kTrackPickupKinds - 1
    // without gaps.
    bool seen[kTrackPickupKinds] = {};
    for (const TrackPickup& p : level1->pickups()) seen[static_cast<int>(p.kind)] = true;
    for (int k = 0; k < kTrackPickupKinds; ++k)
        EXPECT_TRUE(seen[k]) << "Level1 lacks " << pickupKindName(static_cast<TrackPickupKind>(k));
    // These tracks need five pickups of whatever kind; only Level1 must show them all.
    for (const char* track : {"tracks/Hairpins.track.json", "tracks/Hills.track.json"}) {
        auto shape = test::buildAsset(track);
        ASSERT_TRUE(shape.ok()) << shape.error();
        EXPECT_GE(shape->pickups().size(), 5u) << track;
    }
}

}  // namespace
}  // namespace ironlap
