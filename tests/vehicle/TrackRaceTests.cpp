// Six bots on the first level's real track: the waypoints, road, verges and barriers made from
// assets/tracks/Level1.track.json, the cars on its start grid.

#include <algorithm>

#include "DrivingFixture.h"
#include "trackshape/TrackShape.h"

namespace ironlap::testing {
namespace {

// Runs a whole race of bots in the physics simulation and judges it by its results. SetUp builds
// the world from the track file: waypoint objects, then static meshes, then one car per grid slot.
// Only when all of these exist does it call collect(), run two steps and end the countdown for
// each car. The test then steps the world until the cars have all reached lap 2 or 100 simulated
// seconds have passed, recording extremes as it goes.
class TrackRaceTest : public DrivingTest {
protected:
    TrackShape shape;
    std::vector<SimpleVehicle*> cars;

    void SetUp() override {
        auto file = TrackFile::load(IRONLAP_SOURCE_DIR "/assets/tracks/Level1.track.json");
        // A failed ASSERT leaves SetUp at once and GoogleTest then skips the test body, so value()
        // isn't read from a failed load.
        ASSERT_TRUE(file.ok()) << file.error();
        auto built = TrackShape::build(file.value());
        ASSERT_TRUE(built.ok()) << built.error();
        shape = built.value();
        for (const TrackWaypoint& w : shape.waypoints()) {
            SceneObject& o = world.createObject("WP" + std::to_string(w.index), &waypointRoot);
            o.transform().setPositionAndRotation(w.position, w.rotation);
            WayPoint& data = o.addComponent<WayPoint>();
            data.roadWidth = w.roadWidth;
            data.softBrake = w.softBrake;
            data.hardBrake = w.hardBrake;
            data.inTurn = w.inTurn;
            wps.push_back(&o);
        }
        const TrackMesh* solids[] = {&shape.meshes().road, &shape.meshes().verges, &shape.meshes().barriers};
        for (const TrackMesh* mesh : solids) {
            std::vector<Vec3> vertices(mesh->positions.begin(), mesh->positions.end());
            std::vector<int> triangles(mesh->indices.begin(), mesh->indices.end());
            world.createObject("TrackMesh")
                .addComponent<MeshCollider>()
                .setMesh(std::move(vertices), std::move(triangles));
        }
        for (const TrackGridSlot& slot : shape.grid()) {
            SimpleVehicle& car = templateCar("Car" + std::to_string(slot.slot), slot.position);
            car.object().transform().setRotation(slot.rotation);
            car.currentWaypoint = slot.currentWaypoint;
            cars.push_back(&car);
        }
        collect();
        steps(2);
        for (SimpleVehicle* c : cars) c->CountDownFinished();
    }
};

TEST_F(TrackRaceTest, SixBotsRaceAFullLapOfLevelOne) {
    float top = 0;
    float lowestUp = 1;
    int overtakes = 0;
    std::vector<int> lastPlace(cars.size(), 0);
    int step = 0;
    auto everyoneHasALap = [&] {
        return std::all_of(cars.begin(), cars.end(), [](SimpleVehicle* c) { return c->currentLap >= 2; });
    };
    // Lap numbers start at 1, so reaching 2 ends the race. The time limit keeps a stuck car from
    // hanging the test.
    for (; step < seconds(100) && !everyoneHasALap(); ++step) {
        steps(1);
        for (size_t k = 0; k < cars.size(); ++k) {
            SimpleVehicle& c = *cars[k];
            top = std::max(top, c.carSpeed);
            lowestUp = std::min(lowestUp, c.object().transform().up().y);
            // A place won and kept for a second counts as an overtake.
            if (step % 50 == 0) {
                // Place 0 means not sampled yet, so the first sample only fills lastPlace. Going
                // from 4th to 2nd adds one, not two, and a place won and lost between samples goes
                // unseen.
                if (lastPlace[k] != 0 && c.currentPlaceOnTheTrack < lastPlace[k]) ++overtakes;
                lastPlace[k] = c.currentPlaceOnTheTrack;
            }
        }
    }
    EXPECT_TRUE(everyoneHasALap()) << "after " << static_cast<float>(step) * kPhysicsStep << " s";
    EXPECT_GT(static_cast<float>(step) * kPhysicsStep, 50);  // about 2 km at racing speed: a minute or so
    EXPECT_GT(top, 140);
    EXPECT_LE(top, 170);
    // The y of the up vector is 1 for a level car and 0 for one on its side; 0.7 is a tilt of
    // about 45 degrees.
    EXPECT_GT(lowestUp, 0.7f);  // nobody rolled over
    EXPECT_GT(overtakes, 0);
    std::vector<int> places;
    for (SimpleVehicle* c : cars) places.push_back(c->currentPlaceOnTheTrack);
    std::sort(places.begin(), places.end());
    // Only the ends are checked: a shared place in midfield passes, but a tie for last would leave
    // 5 at the back.
    EXPECT_EQ(places.front(), 1);
    EXPECT_EQ(places.back(), 6);
}

}  // namespace
}  // namespace ironlap::testing
