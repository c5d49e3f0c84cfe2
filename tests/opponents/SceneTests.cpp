// The registry, the waypoints, the cars, the bot and the obstacle as a scene file names them.

#include "opponents/OpponentComponents.h"
#include "opponents/VehicleBotControl.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "support/RaceTest.h"
#include "track/Obstacle.h"
#include "track/RegistryComponents.h"
#include "vehicle/VehicleComponents.h"

namespace ironlap::testing {
namespace {

/// Stands in for the race flow controller: records the crashed car.
class CrashReceiver : public Component {
public:
    std::vector<std::string> crashed;
    // A null car is recorded as "none", so such a call still leaves an entry and cannot pass for
    // silence.
    void YouCrashed(SceneObject* car) { crashed.push_back(car ? car->name() : "none"); }
    static void describe(ComponentType<CrashReceiver>& t) {
        t.name("CrashReceiver").message("YouCrashed", &CrashReceiver::YouCrashed);
    }
};

class SceneTest : public ::testing::Test {
protected:
    // Declared before the world, so it is constructed first and destroyed last.
    DiagnosticCapture diagnostics;
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/tests/opponents/data"}};

    // The component types must be registered before a test loads a scene, because the file refers
    // to them by name. The event handlers are shared by the whole process, so both ends of a test
    // clear them.
    SceneTest() {
        registerPhysicsComponents();
        registerTrackRegistryComponents();
        registerVehicleComponents();
        registerOpponentComponents();
        CustomEventHandler::clearAll();
    }
    // Runs while the world still exists, since members are destroyed after this body.
    ~SceneTest() override { CustomEventHandler::clearAll(); }
};

TEST_F(SceneTest, ASceneFileFillsTheRegistryAndTheCars) {
    ASSERT_TRUE(world.loadSceneNow("SmallTrack"));
    TrackData* track = world.find("TrackData")->getComponent<TrackData>();
    ASSERT_NE(track, nullptr);
    // Fatal, because the lines below index waypoints 0 to 2.
    ASSERT_EQ(track->wayPointsCount, 3);
    EXPECT_EQ(track->waypointsDATA[0]->roadWidth, 12);
    EXPECT_EQ(track->waypointsDATA[0]->hardBrake, 110);
    EXPECT_TRUE(track->waypointsDATA[1]->inTurn);
    EXPECT_EQ(track->waypointsDATA[2]->roadWidth, 4);  // the default
    ASSERT_EQ(track->cars.size(), 2u);
    EXPECT_EQ(track->playerVehicle.get(), track->vehicles[0].get());
    EXPECT_FALSE(diagnostics.has(Severity::Error, "playerTransform not setted"));

    // What was checked so far comes from loading alone; the player's waypoint values are read
    // after one frame.
    world.runFrame(kFrame);
    SimpleVehicle& player = *track->vehicleAt<SimpleVehicle>(0);
    EXPECT_TRUE(player.ControlledByPlayer);
    EXPECT_TRUE(player.showSpeed);
    // The right border point below lies 5 m from here along z: 50 - 5 = 45.
    EXPECT_EQ(player.nextWPpos, Vec3(0, 0, 50));
    EXPECT_EQ(player.softBrake, 0);
    // WP1 faces +x, so its gate runs along z.
    EXPECT_NEAR(glm::distance(player.rightBorderPoint, Vec3(0, 0, 45)), 0, 1e-4f);
    EXPECT_EQ(player.cars.size(), 1u);
    EXPECT_EQ(track->vehicles[1]->object().getComponent<VehicleBotControl>()->WayPointTurningSpeed, 250);
}

// Hands contacts straight to the obstacle, so no car has to move. The bot goes first: after the
// player's hit the explosion would already be active and the crash list filled.
TEST_F(SceneTest, DrivingIntoAnObstacleEndsThePlayersRace) {
    ASSERT_TRUE(world.loadSceneNow("SmallTrack"));
    CrashReceiver& flow = world.find("Flow")->addComponent<CrashReceiver>();
    Obstacle& wall = *world.find("Wall")->getComponent<Obstacle>();
    SceneObject& explosion = *world.find("Wall")->child("Explosion");
    world.runFrame(kFrame);

    Contact bot;
    bot.other = world.find("Cars/Bot");
    ComponentHooks::contact(wall, bot);
    EXPECT_TRUE(flow.crashed.empty());
    EXPECT_FALSE(explosion.activeSelf());

    Contact player;
    player.other = world.find("Cars/Player");
    ComponentHooks::contact(wall, player);
    // Comparing the whole list also rules out a second report for the same hit.
    EXPECT_EQ(flow.crashed, (std::vector<std::string>{"Player"}));
    EXPECT_TRUE(explosion.activeSelf());
    for (int i = 0; i < 20; ++i) world.runFrame(kFrame);  // 0.33 s
    EXPECT_TRUE(explosion.activeSelf());
    // 26 frames in all are 0.43 s; 0.4 s is 24 frames, so the two checks stand clear of the limit
    // on either side.
    for (int i = 0; i < 6; ++i) world.runFrame(kFrame);  // past 0.4 s
    EXPECT_FALSE(explosion.activeSelf());
}

}  // namespace
}  // namespace ironlap::testing
