// The track registry: what it collects and the nearest-forward queries.

#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

class TrackRegistryTest : public RaceTest {
protected:
    /// Ten waypoints along +z, 10 m apart.
    void SetUp() override {
        std::vector<Vec3> line;
        for (int i = 0; i < 10; ++i) line.emplace_back(0, 0, 10.0f * static_cast<float>(i));
        buildLoop(line);
        for (SceneObject* wp : wps) wp->transform().setRotation(Quat(1, 0, 0, 0));  // all face +z
    }
};

TEST_F(TrackRegistryTest, CollectsWaypointsInHierarchyOrderActiveOnly) {
    SceneObject& nested = world.createObject("Nested", wps[4]);
    nested.transform().setLocalPosition(Vec3(0, 0, 5));  // not on top of its parent
    nested.addComponent<WayPoint>();
    wps[7]->setActive(false);
    SceneObject& bare = world.createObject("Bare", &waypointRoot);
    bare.transform().setPosition(Vec3(-50, 0, -50));
    collect();
    ASSERT_EQ(track->wayPointsCount, 11);  // 10 − 1 inactive + nested + bare
    EXPECT_EQ(track->waypoints[5].get(), &nested);
    EXPECT_EQ(track->waypoints[10].get(), &bare);
    EXPECT_FALSE(track->waypointsDATA[10]);
    EXPECT_TRUE(diagnostics->has(Severity::Error, "Waypoints/Bare' has no WayPoint component"));
    EXPECT_EQ(track->waypointsDATA.size(), track->waypoints.size());
}

TEST_F(TrackRegistryTest, CollectsCarsWithBodiesAndPickupsActiveOrNot) {
    addCar("A", Vec3(0, 0, 5));
    addCar("NoBody", Vec3(0, 0, 6), 0, {.rigidBody = false});
    addCar("B", Vec3(0, 0, 7), 0, {.health = false});
    addPickup(Vec3(0, 0, 20), 2);
    addPickup(Vec3(0, 0, 30), 3).object().setActive(false);
    track->playerTransform = carsRoot.children()[0];
    diagnostics->clear();
    collect();
    ASSERT_EQ(track->cars.size(), 2u);
    EXPECT_EQ(track->cars[1]->name(), "B");
    EXPECT_EQ(track->vehicles[1]->object().name(), "B");
    EXPECT_TRUE(track->carsHealths[0]);
    EXPECT_FALSE(track->carsHealths[1]);
    EXPECT_EQ(track->bonuses.size(), 2u);
    EXPECT_EQ(track->playerVehicle.get(), track->vehicles[0].get());
    EXPECT_FALSE(diagnostics->has(Severity::Error, "playerTransform"));

    track->playerTransform = nullptr;
    collect();
    EXPECT_TRUE(diagnostics->has(Severity::Error, "playerTransform not setted for TrackData"));
    EXPECT_EQ(track->cars.size(), 2u);
}

// A registry left with no waypoints when the race starts (a track that failed to build, or a
// container named wrongly) says so instead of letting the bots steer at the origin.
using EmptyTrackRegistryTest = RaceTest;
TEST_F(EmptyTrackRegistryTest, SaysSoWhenItStartsWithNoWaypoints) {
    frames(1);
    EXPECT_TRUE(
        diagnostics->has(Severity::Error, "TrackData on 'TrackData' starts with no waypoints ('Waypoints')"));
}

TEST_F(TrackRegistryTest, StartsQuietlyWithWaypoints) {
    collect();
    frames(1);
    EXPECT_FALSE(diagnostics->has(Severity::Error, "no waypoints"));
}

TEST_F(TrackRegistryTest, IndexArithmeticWrapsOnce) {
    collect();
    EXPECT_EQ(track->NextWPIndex(9), 0);
    EXPECT_EQ(track->NextWPIndex(3), 4);
    EXPECT_EQ(track->PreviousWPIndex(0), 9);
    EXPECT_EQ(track->PreviousWPIndex(5), 4);
    EXPECT_EQ(track->WayPointsCountBetweenWaypoints(8, 1), 3);
    EXPECT_EQ(track->WayPointsCountBetweenWaypoints(3, 3), 0);
    EXPECT_EQ(track->WayPointsCountBetweenWaypoints(2, 7), 5);
}

TEST_F(TrackRegistryTest, NearestAndNearestForwardWaypoints) {
    collect();
    EXPECT_EQ(track->nearestWPIndex(Vec3(1, 0, 31)), 3);
    EXPECT_EQ(track->nearestWPTransform(Vec3(1, 0, 31)), wps[3]);
    EXPECT_EQ(track->nearestWPIndex(Vec3(0, 0, 35)), 3);  // equally near 3 and 4: the lower index
    EXPECT_EQ(track->NearestForwardWPIndex(Vec3(0, 0, 29)), 3);
    EXPECT_EQ(track->NearestForwardWPIndex(Vec3(0, 0, 30)), 4);  // on the plane counts as passed
    EXPECT_EQ(track->NearestForwardWPIndex(Vec3(0, 0, 92)), 0);  // past the last one
    EXPECT_TRUE(TrackData::isPositionBeforeTransform(Vec3(0, 0, 29.9f), *wps[3]));

    for (SceneObject* wp : wps) wp->setActive(false);
    collect();
    EXPECT_EQ(track->nearestWPIndex(Vec3(0)), -1);
    EXPECT_EQ(track->nearestWPTransform(Vec3(0)), nullptr);
    EXPECT_EQ(track->NearestForwardWPIndex(Vec3(0)), -1);
    EXPECT_EQ(track->PreviousWPIndex(0), 0);
}

TEST_F(TrackRegistryTest, NearestAliveForwardCarHonoursReachHealthAndExclusion) {
    SimpleVehicle& source = addCar("Source", Vec3(0, 0, 0));
    SimpleVehicle& exact = addCar("Exact", Vec3(0, 0, 2));  // local z = 2: not ahead enough
    SimpleVehicle& excluded = addCar("Excluded", Vec3(0, 0, 4));
    SimpleVehicle& dead = addCar("Dead", Vec3(0, 0, 5));
    SimpleVehicle& far = addCar("Far", Vec3(0, 0, 30));
    collect();
    dead.object().getComponent<TestHealth>()->alive = false;
    const SceneObject& from = source.object();
    (void)exact;
    const auto excludedId = static_cast<int64_t>(excluded.object().instanceId());

    EXPECT_EQ(track->NearestAliveForwardCarTransform(100, from, 2, -1), &excluded.object());
    // With the nearest excluded, the cars after it are still tested against their own health.
    EXPECT_EQ(track->NearestAliveForwardCarTransform(100, from, 2, excludedId), &far.object());
    EXPECT_EQ(track->NearestAliveForwardCarTransform(30, from, 2, excludedId),
              &far.object());  // exactly at reach
    EXPECT_EQ(track->NearestAliveForwardCarTransform(29.9f, from, 2, excludedId), nullptr);
    // A source that is a car never finds itself.
    EXPECT_EQ(track->NearestAliveForwardCarTransform(100, from, 0, -1), &exact.object());
    EXPECT_EQ(track->NearestAliveForwardCarTransform(100, far.object(), 0, -1), nullptr);
}

TEST_F(TrackRegistryTest, PickupQueriesSkipInactiveOnesAndTheFastWindowDoesNotWrap) {
    SceneObject& source = world.createObject("Source");
    source.transform().setPosition(Vec3(0, 0, 81));
    TestPickup& last = addPickup(Vec3(0, 0, 95), 9);
    TestPickup& nearInactive = addPickup(Vec3(0, 0, 88), 9);
    addPickup(Vec3(0, 0, 100), 0);  // belongs to waypoint 0, just past the last
    collect();
    nearInactive.active = false;

    EXPECT_EQ(track->NearestActiveForwardBonusIndex(65, source, 5), 0);
    EXPECT_EQ(track->NearestActiveForwardBonusIndexFast(65, source, 5, 9), 0);
    last.active = false;
    EXPECT_EQ(track->NearestActiveForwardBonusIndex(65, source, 5), 2);
    // Heading for the last waypoint, a pickup of waypoint 0 is not in the window.
    EXPECT_EQ(track->NearestActiveForwardBonusIndexFast(65, source, 5, 9), -1);
    EXPECT_EQ(track->NearestActiveForwardBonusIndexFast(65, source, 5, 0), 2);
    EXPECT_EQ(track->NearestActiveForwardBonusIndexFast(65, source, 5, 8), -1);
    // Not far enough ahead, or out of reach.
    EXPECT_EQ(track->NearestActiveForwardBonusIndex(65, source, 19), -1);
    EXPECT_EQ(track->NearestActiveForwardBonusIndex(18, source, 5), -1);
}

}  // namespace
}  // namespace ironlap::testing
