// Waypoint switching, laps, the estimated distance and the places, the finish and the restart.

#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

// Checks how cars follow a rectangle of eight waypoints 100 m apart, mostly by moving a car in one
// jump and reading its fields after a frame. A typical test adds cars, sets their first waypoint,
// calls collect() and runs a frame so that the waypoint data is loaded, and only then moves a car
// with driveTo. Positions are chosen so that the distance along the current side can be read
// straight from x or z.
class WaypointTest : public RaceTest {
protected:
    void SetUp() override { buildRectangle(); }

    /// Puts the car at `position` and runs one frame (the switching runs in the frame update).
    void driveTo(SimpleVehicle& car, Vec3 position) {
        // The car jumps without passing the points between, and its rotation stays as it was. Only
        // the new position counts in the frame that follows.
        car.object().transform().setPosition(position);
        frames(1);
    }
};

TEST_F(WaypointTest, StartLoadsTheNextWaypointAndItsGate) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 50));
    car.currentWaypoint = 1;
    // Set on the waypoint before the first frame, because that frame is when the car takes the
    // values over.
    wps[1]->getComponent<WayPoint>()->softBrake = 80;
    wps[1]->getComponent<WayPoint>()->hardBrake = 120;
    collect();
    frames(1);
    EXPECT_EQ(car.nextWP.get(), wps[1]);
    EXPECT_EQ(car.nextWPpos, Vec3(0, 0, 100));
    EXPECT_EQ(car.previousWPPos, Vec3(0, 0, 0));
    EXPECT_EQ(car.softBrake, 80);
    EXPECT_EQ(car.hardBrake, 120);
    // The gate is 12 m wide across waypoint 1's right axis (world +x there).
    EXPECT_NEAR(glm::distance(car.rightBorderPoint, Vec3(6, 0, 100)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(car.leftBorderPoint, Vec3(-6, 0, 100)), 0, 1e-4f);
    EXPECT_NEAR(car.distanceFromPreviousWP, 50, 1e-4f);
    EXPECT_NEAR(glm::distance(car.closestWPPoint, Vec3(0, 0, 100)), 0, 1e-4f);
}

TEST_F(WaypointTest, HeadingForWaypointZeroThePreviousIsTheLast) {
    SimpleVehicle& car = addCar("Car", Vec3(50, 0, 0), -90);
    car.currentWaypoint = 0;
    collect();
    frames(3);
    // Index 0 wraps back to 7 and not to -1. The estimate below adds 100000 for the lap, 1000 per
    // waypoint index and the metres driven, giving 107050. Floats of that size are about 0.008
    // apart, which the tolerance of 0.02 leaves room for.
    EXPECT_EQ(car.PreviousWPIndex(), 7);
    EXPECT_EQ(car.previousWPPos, Vec3(100, 0, 0));
    // lap 1, previous waypoint 7, 50 m past it
    EXPECT_NEAR(car.estimateDistance, 100000 + 7 * 1000 + 50, 0.02f);
}

TEST_F(WaypointTest, PassingWaypointZeroCountsALapAndWrappingToZeroDoesNot) {
    SimpleVehicle& car = addCar("Car", Vec3(50, 0, 0), -90);
    car.currentWaypoint = 0;
    collect();
    frames(1);
    EXPECT_EQ(car.currentLap, 1);
    EXPECT_EQ(car.currentWaypoint, 0);

    // Around the rectangle: every waypoint passed in turn.
    const Vec3 route[] = {{0, 0, 1},     {0, 0, 101},  {0, 0, 195}, {101, 0, 200},
                          {195, 0, 200}, {200, 0, 99}, {200, 0, 5}, {99, 0, 0}};
    // The waypoint headed for after each stop. Some stops lie short of their waypoint: z 195 is 5
    // m before waypoint 2, inside the 10 m switch radius. The lap turns 2 at the first stop, where
    // waypoint 0 is passed, and is still 2 at the last, where the target wraps from 7 to 0.
    const int expectedNext[] = {1, 2, 3, 4, 5, 6, 7, 0};
    const int expectedLap[] = {2, 2, 2, 2, 2, 2, 2, 2};
    for (size_t i = 0; i < std::size(route); ++i) {
        driveTo(car, route[i]);
        EXPECT_EQ(car.currentWaypoint, expectedNext[i]) << i;
        EXPECT_EQ(car.currentLap, expectedLap[i]) << i;
    }
    // 3 m beyond waypoint 0 in the driving direction, so this passes it a second time and starts
    // lap 3.
    driveTo(car, Vec3(-3, 0, 1));
    EXPECT_EQ(car.currentWaypoint, 1);
    EXPECT_EQ(car.currentLap, 3);
}

TEST_F(WaypointTest, AtMostOneSwitchPerFrame) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 50));
    car.currentWaypoint = 1;
    collect();
    frames(1);
    driveTo(car, Vec3(150, 0, 200));  // past waypoints 1, 2 and 3 at once
    EXPECT_EQ(car.currentWaypoint, 2);
    frames(1);
    EXPECT_EQ(car.currentWaypoint, 3);
    frames(1);
    EXPECT_EQ(car.currentWaypoint, 4);
    // Waypoint 4 is at x 200, still 50 m ahead, so the catching up ends here.
    frames(1);
    EXPECT_EQ(car.currentWaypoint, 4);
}

TEST_F(WaypointTest, TheSwitchRadiusAndTheWaypointsPlaneBothSwitch) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 50));
    car.currentWaypoint = 1;
    collect();
    frames(1);
    driveTo(car, Vec3(0, 0, 89.9f));  // 10.1 m before it along the path
    EXPECT_EQ(car.currentWaypoint, 1);
    // 9.5 m before the waypoint along the path but over 31 m away in a straight line, so a radius
    // test on plain distance would not switch here.
    driveTo(car, Vec3(30, 0, 90.5f));  // off to the side but within 10 m along the path
    EXPECT_EQ(car.currentWaypoint, 2);

    SimpleVehicle& other = addCar("Other", Vec3(-40, 0, 150));
    other.currentWaypoint = 1;
    // Collected again because a car has been added since the last call.
    collect();
    frames(1);
    // Far to the side of waypoint 1 but past its plane: switches in this frame.
    EXPECT_EQ(other.currentWaypoint, 2);
}

TEST_F(WaypointTest, TheDistanceFromThePreviousWaypointIsClampedToTheSegment) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 50));
    car.currentWaypoint = 1;
    // With no radius, only crossing the waypoint's plane switches. At the usual 10 m the stop at z
    // 99.99 would already have moved on to waypoint 2.
    car.WPSwitchRadius = 0;
    collect();
    frames(1);
    // Unclamped, the projection on the segment would give -20. The 5 m to the side don't enter
    // into the distance.
    driveTo(car, Vec3(5, 0, -20));  // behind the previous waypoint
    EXPECT_EQ(car.distanceFromPreviousWP, 0);
    EXPECT_EQ(car.closestPathPoint, Vec3(0, 0, 0));
    driveTo(car, Vec3(3, 0, 99.99f));
    EXPECT_NEAR(car.distanceFromPreviousWP, 99.99f, 1e-3f);
    EXPECT_EQ(car.currentWaypoint, 1);
    // Beyond the next waypoint: the full segment, measured before the switch.
    driveTo(car, Vec3(3, 0, 104));
    EXPECT_NEAR(car.distanceFromPreviousWP, 100, 1e-4f);
    EXPECT_EQ(car.currentWaypoint, 2);
}

TEST_F(WaypointTest, SixCarsGetPlacesOneToSixAndEqualEstimatesShareTheBetterPlace) {
    std::vector<SimpleVehicle*> cars;
    const float z[] = {10, 60, 30, 80, 20, 50};
    for (int i = 0; i < 6; ++i) {
        cars.push_back(&addCar("Car" + std::to_string(i), Vec3(0, 0, z[i])));
        cars.back()->currentWaypoint = 1;
    }
    collect();
    frames(4);
    // All cars are on the same side of the rectangle, so the order follows z: 80 is first, 60
    // second, and 10 sixth.
    const int expected[] = {6, 2, 4, 1, 5, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cars[static_cast<size_t>(i)]->currentPlaceOnTheTrack, expected[i]) << i;

    // Cars 0 and 4 level with each other: both third-last, neither sixth.
    cars[0]->object().transform().setPosition(Vec3(2, 0, 20));
    frames(4);
    // Car 0 now projects to z 20 like car 4, its 2 m sideways making no difference. Four cars are
    // ahead of both, which makes each of them fifth.
    EXPECT_EQ(cars[0]->currentPlaceOnTheTrack, 5);
    EXPECT_EQ(cars[4]->currentPlaceOnTheTrack, 5);

    // A lap ahead beats any distance on the lap.
    cars[0]->currentLap = 2;
    frames(4);
    // One lap is worth 100000 in the estimate, while the seven waypoint steps and the metres add
    // less than 8000.
    EXPECT_EQ(cars[0]->currentPlaceOnTheTrack, 1);
    EXPECT_EQ(cars[3]->currentPlaceOnTheTrack, 2);
}

TEST_F(WaypointTest, TheCarListHoldsEveryOtherCarWithARigidBody) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 10));
    addCar("Other", Vec3(0, 0, 20));
    addCar("NoBody", Vec3(0, 0, 30), 0, {.rigidBody = false});
    SceneObject& parked = addCar("Parked", Vec3(0, 0, 40)).object();
    parked.setActive(false);
    collect();
    frames(1);
    // The list leaves out the car itself and NoBody but keeps the inactive Parked. ASSERT stops
    // the test here if the size is wrong, before the elements are indexed.
    ASSERT_EQ(car.cars.size(), 2u);
    EXPECT_EQ(car.cars[0]->name(), "Other");
    EXPECT_EQ(car.cars[1]->name(), "Parked");
    // The registry lists only the active cars.
    EXPECT_EQ(track->cars.size(), 2u);
}

TEST_F(WaypointTest, FinishTakesTheCarOutOfTheRaceAndTellsItsParts) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 10), 0, {.player = true});
    // The probe sits on a child object, so it shows that the messages travel down from the car to
    // its parts.
    SceneObject& gun = world.createObject("Gun", &car.object());
    MessageProbe& parts = gun.addComponent<MessageProbe>();
    collect();
    frames(1);
    car.isStarted = true;
    car.Finish();
    EXPECT_FALSE(car.ControlledByPlayer);
    EXPECT_TRUE(car.isFinished);
    EXPECT_EQ(car.inputTorque, 0);
    EXPECT_EQ(car.inputBreak, 0.5f);
    // The probe keeps the messages in order of arrival with their argument as text, so braking has
    // to be sent before OnFinish.
    EXPECT_EQ(parts.got, (std::vector<std::string>{"StartHandBraking 0.500000", "OnFinish"}));
    // The car keeps following the waypoints and no torque reaches the wheels.
    driveTo(car, Vec3(0, 0, 101));
    EXPECT_EQ(car.currentWaypoint, 2);
    EXPECT_EQ(car.currentTorque, 0);
}

TEST_F(WaypointTest, LevelRestartPutsTheCarBackAtItsStart) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, 10), 0, {.player = true});
    car.currentWaypoint = 1;
    collect();
    frames(1);
    car.CountDownFinished();
    // Moves the car on to waypoint 2. This and the next lines put the state away from its start
    // values, so that each check after the restart proves a reset.
    driveTo(car, Vec3(0, 0, 101));
    car.currentLap = 3;
    car.Finish();
    car.inputSteer = 0.7f;
    car.fakeCurrentGear = 7;

    // No frame runs between this call and the first checks, so LevelRestart itself has to restore
    // the state, including the loaded waypoint position.
    car.LevelRestart();
    EXPECT_FALSE(car.isStarted);
    EXPECT_FALSE(car.isFinished);
    EXPECT_TRUE(car.ControlledByPlayer);
    EXPECT_EQ(car.currentLap, 1);
    EXPECT_EQ(car.currentWaypoint, 1);
    EXPECT_EQ(car.nextWPpos, Vec3(0, 0, 100));
    EXPECT_EQ(car.inputSteer, 0);
    EXPECT_EQ(car.fakeCurrentGear, 5);
    EXPECT_EQ(car.fake2CurrentTorque, 1);
    // The start point raised by half a metre.
    EXPECT_NEAR(glm::distance(car.object().transform().position(), Vec3(0, 0.5f, 10)), 0, 1e-4f);
    // The extra gravity is off right after the restart and has to come back by itself within the
    // 40 frames below.
    EXPECT_FALSE(car.isNeedToApplyAdditionalGravityForce);
    frames(40);  // 0.67 s
    EXPECT_TRUE(car.isNeedToApplyAdditionalGravityForce);
}

TEST_F(WaypointTest, AnOutOfRangeStartWaypointIsReportedAndTheCarHeadsForWaypointZero) {
    SimpleVehicle& car = addCar("Car", Vec3(60, 0, 0), -90);
    // The rectangle's valid indices are 0 to 7. The car stands on the last side, so waypoint 0 is
    // also the one ahead of it.
    car.currentWaypoint = 12;
    collect();
    frames(1);
    EXPECT_TRUE(diagnostics->has(Severity::Error, "currentWaypoint 12"));
    EXPECT_EQ(car.currentWaypoint, 0);
    EXPECT_EQ(car.nextWPpos, Vec3(0, 0, 0));
}

TEST_F(WaypointTest, ACarWithoutATrackDrivesOnWithoutWaypoints) {
    SimpleVehicle& car = addCar("Car", Vec3(0, 0, -10));
    // Cleared before the first frame, so the car never loads a waypoint: nextWP stays empty and
    // PreviousWPIndex falls back to 0.
    car.trackData = nullptr;
    frames(3);
    EXPECT_FALSE(car.nextWP);
    EXPECT_EQ(car.PreviousWPIndex(), 0);
}

}  // namespace
}  // namespace ironlap::testing
