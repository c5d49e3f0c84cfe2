// Destruction, respawn, the stuck and upside-down watch, and the collision response.

#include "DrivingFixture.h"
#include "combat/CarHealth.h"
#include "platform/render/MeshRenderer.h"

namespace ironlap::testing {
namespace {

/// Counts the "OnRespawn" messages a car's tree receives and records "Hurt" amounts.
class RespawnProbe : public Component {
public:
    int respawns = 0;
    std::vector<float> hurts;
    void OnRespawn() { ++respawns; }
    void Hurt(float d) { hurts.push_back(d); }
    static void describe(ComponentType<RespawnProbe>& t) {
        t.name("RespawnProbe")
            .message("OnRespawn", &RespawnProbe::OnRespawn)
            .message("Hurt", &RespawnProbe::Hurt);
    }
};

class RespawnSpotTest : public RaceTest {};

TEST_F(RespawnSpotTest, APileUpAtTheWaypointPushesTheSpotBackAlongTheRoad) {
    buildRectangle();
    SimpleVehicle& car = addCar("Car", Vec3(-3, 0, 150));
    car.currentWaypoint = 2;  // heading for (0, 0, 200) from (0, 0, 100)
    const Vec3 pile[] = {{0, 0, 200}, {1, 0, 196}, {-1, 0, 193}, {0, 0, 190}, {2, 0, 186}};
    for (int i = 0; i < 5; ++i) addCar("Pile" + std::to_string(i), pile[i]);
    collect();
    frames(1);
    Vec3 heading(0);
    const Vec3 spot = car.RespawnPosition(&heading);
    for (const Vec3& p : pile) EXPECT_GE(glm::distance(spot, p), SimpleVehicle::kRespawnClearance);
    EXPECT_FLOAT_EQ(spot.x, 0);  // on the line between the waypoints, not beside the road
    EXPECT_LT(spot.z, 186 - 9);
    EXPECT_GT(spot.z, 160);
    EXPECT_GT(glm::dot(heading, Vec3(0, 0, 1)), 0);
}

TEST_F(RespawnSpotTest, TheSearchFollowsTheBendBehindAndAlwaysEnds) {
    buildRectangle();
    SimpleVehicle& car = addCar("Car", Vec3(150, 0, 203));
    car.currentWaypoint = 4;  // heading for (200, 0, 200); the corner is two waypoints behind
    for (int i = 0; i < 23; ++i)
        addCar("Wall" + std::to_string(i), Vec3(200 - static_cast<float>(i) * 9, 0, 200));
    collect();
    frames(1);
    Vec3 heading(0);
    const Vec3 spot = car.RespawnPosition(&heading);
    // Past the previous waypoint the spot turns the corner down the earlier straight.
    EXPECT_FLOAT_EQ(spot.x, 0);
    EXPECT_LT(spot.z, 191);
    EXPECT_GT(spot.z, 170);
    EXPECT_GT(glm::dot(glm::normalize(heading), Vec3(0, 0, 1)), 0.99f);

    // Cars every 4 m round the whole lap: no free spot; the search still ends, at a spot as
    // far from them as the road allows.
    for (int z = 0; z < 200; z += 4) addCar("Jam" + std::to_string(z), Vec3(0, 0, static_cast<float>(z)));
    frames(1);
    const Vec3 jammed = car.RespawnPosition();
    EXPECT_TRUE(std::isfinite(jammed.x) && std::isfinite(jammed.z));
}

TEST_F(RespawnSpotTest, CoincidingWaypointsAreLeftOutWithAnError) {
    buildLoop({{0, 0, 0}, {0, 0, 100}, {0, 0, 100.001f}, {100, 0, 100}, {100, 0, 0}, {0.001f, 0, 0}});
    SimpleVehicle& car = addCar("Car", Vec3(-3, 0, 50));
    car.currentWaypoint = 1;
    addCar("Blocker", Vec3(0, 0, 100));
    collect();
    EXPECT_EQ(track->wayPointsCount, 4);
    EXPECT_TRUE(
        diagnostics->has(Severity::Error, "Waypoints/WP2: waypoint coincides with the one before it"));
    EXPECT_TRUE(diagnostics->has(Severity::Error, "Waypoints/WP5: waypoint coincides with the first one"));
    frames(1);
    const Vec3 spot = car.RespawnPosition();
    EXPECT_GE(glm::distance(spot, Vec3(0, 0, 100)), SimpleVehicle::kRespawnClearance);
}

TEST(RespawnSpot, ACarStillRacingComesBackOnItsOwnSideOfTheFinishLine) {
    // A straight through the line at waypoint 0, travel along +z.
    struct Case {
        const char* what;
        float carZ;
        int nextWaypoint;
        bool finished;
        std::vector<float> others;  // z of the other cars on the centreline
        float lowestZ, highestZ;    // where the spot may be
    };
    const Case cases[] = {
        // Its next waypoint switched early, 3 m before the line: back behind the line, not 100 m on.
        {"last stretch, next waypoint past the line", -3, 1, false, {}, -12, -4},
        {"last stretch, jammed behind the line", -3, 1, false, {-6, -14}, -40, -20},
        // Just after the start, the grid behind it: the walk back stops short of the line.
        {"just started, cars all the way to the next waypoint",
         5,
         1,
         false,
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104},
         5,
         100},
        {"finished: no line to keep to", -3, 1, true, {}, 99, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceWorld w;
        w.buildLoop(
            {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {200, 0, 200}, {200, 0, -200}, {0, 0, -200}, {0, 0, -100}});
        w.world.createObject(SimpleVehicle::kFinishLineName);  // on waypoint 0, facing +z
        SimpleVehicle& car = w.addCar("Car", Vec3(0, 0, c.carZ));
        car.currentWaypoint = c.nextWaypoint;
        for (size_t i = 0; i < c.others.size(); ++i)
            w.addCar("Other" + std::to_string(i), Vec3(0, 0, c.others[i]));
        w.collect();
        w.frames(1);
        car.currentWaypoint = c.nextWaypoint;
        car.UpdateWPData();
        car.isFinished = c.finished;
        const Vec3 spot = car.RespawnPosition();
        EXPECT_GE(spot.z, c.lowestZ);
        EXPECT_LE(spot.z, c.highestZ);
        EXPECT_FLOAT_EQ(spot.x, 0);
    }
}

class RespawnWatchTest : public DrivingTest {
protected:
    SimpleVehicle* car = nullptr;
    RespawnProbe* probe = nullptr;
    void SetUp() override {
        componentRegistry().add<RespawnProbe>();
        buildOval();
        car = &templateCar("Car", Vec3(0, 0, 30));
        car->object().getComponent<VehicleBotControl>()->setEnabled(false);
        probe = &car->object().addComponent<RespawnProbe>();
        collect();
        steps(2);
        car->CountDownFinished();
    }
    void standStill(int n) {
        for (int i = 0; i < n; ++i) {
            car->inputTorque = 0;
            car->body()->setVelocity(Vec3(0));
            steps(1);
        }
    }
    void drive(float throttle, int n) {
        for (int i = 0; i < n; ++i) {
            car->inputTorque = throttle;
            steps(1);
        }
    }
};

TEST_F(RespawnWatchTest, StuckCarRespawnsAfterTwoSecondsOnlyOnceItHasMoved) {
    steps(seconds(5));  // standing still from the start: not watched yet
    EXPECT_EQ(probe->respawns, 0);
    drive(1, seconds(1));
    ASSERT_GT(car->carSpeed, 5);
    standStill(seconds(1.5f));
    car->body()->setVelocity(Vec3(0, 0, 3));  // a burst above 5 km/h restarts the clock
    steps(2);
    standStill(seconds(1.5f));
    EXPECT_EQ(probe->respawns, 0);
    standStill(seconds(1));
    EXPECT_EQ(probe->respawns, 1);
    EXPECT_EQ(car->respawnsStuck, 1);
    EXPECT_FALSE(car->isGhost);  // a self-destruct keeps the collision layers
}

TEST_F(RespawnWatchTest, OverturnedCarRespawnsAtOnceUprightAtTheRoad) {
    drive(1, seconds(1));
    car->transform().setRotation(quatFromEuler(Vec3(0, 0, 120)));
    steps(1);
    EXPECT_EQ(probe->respawns, 1);
    EXPECT_EQ(car->respawnsOverturned, 1);
    EXPECT_GT(glm::dot(car->transform().up(), kUp), 0.99f);
    steps(seconds(2));
    EXPECT_GT(glm::dot(car->transform().up(), kUp), 0.9f);
    EXPECT_LT(car->transform().position().y, 3);
}

TEST_F(RespawnWatchTest, KilledBotComesBackAsABlinkingGhostForOneSecond) {
    drive(1, seconds(1));
    car->object().send("OnKill");
    EXPECT_EQ(probe->respawns, 1);  // a bot respawns at once
    EXPECT_TRUE(car->isGhost);
    SceneObject* body = car->object().findByPath("CarCollidersSet/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer(), SimpleVehicle::kGhostLayer);
    EXPECT_TRUE(car->isSteeringUnderControl && car->isTorqueUnderControl);
    steps(2);
    EXPECT_TRUE(car->body()->isKinematic());  // once the jump has reached the physics, for 0.1 s
    steps(seconds(0.2f));
    EXPECT_FALSE(car->body()->isKinematic());
    EXPECT_NEAR(car->carSpeed, 65, 8);  // the push off
    steps(seconds(0.3f));
    EXPECT_FALSE(car->body()->isKinematic());
    steps(seconds(0.6f));
    EXPECT_FALSE(car->isGhost);
    EXPECT_EQ(body->layer(), SimpleVehicle::kCarLayer);
    EXPECT_NEAR(car->ghostSeconds, 1, 0.05);
    for (const Ref<MeshRenderer>& r : car->renderers) EXPECT_TRUE(r->enabled());
}

TEST_F(RespawnWatchTest, ALevelRestartPutsADestroyedCarBackOnItsSlotWhole) {
    drive(1, seconds(1));
    car->object().sendUpwards("Hurt", 1000.0f);  // the template's health: destroyed, respawned
    steps(seconds(0.5f));
    ASSERT_EQ(car->respawnsKilled, 1);
    // Brought back whole along with every car (the player's was destroyed): counted apart.
    car->KillAnimationEnded();
    steps(1);
    EXPECT_EQ(car->respawnsKilled, 1);
    EXPECT_EQ(car->respawnsWithPlayer, 1);
    car->object().sendUpwards("Hurt", 30.0f);
    car->LevelRestart();
    const CarHealth* health = car->getComponent<CarHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(health->isAlive);
    EXPECT_FLOAT_EQ(health->HP_CUR, health->HP_MAX);
    EXPECT_FALSE(car->isGhost);
    EXPECT_NEAR(glm::distance(car->transform().position(), car->initialPos), 0.5f, 1e-3)
        << "its slot, 0.5 m up";
    for (const Ref<MeshRenderer>& r : car->renderers) EXPECT_TRUE(r->enabled());
}

TEST_F(RespawnWatchTest, HardHitFromBehindHurtsTheSlowerCarTwice) {
    SimpleVehicle& ahead = templateCar("Ahead", Vec3(0, 0, 40));
    ahead.object().getComponent<VehicleBotControl>()->setEnabled(false);
    RespawnProbe& aheadProbe = ahead.object().addComponent<RespawnProbe>();
    steps(1);
    struct Case {
        float speed;
        float otherZ;  // the other car's position along the road (this car is at 30)
        bool hurts;
    };
    // Hard into the car ahead; too slow; the other car behind.
    for (const Case c : {Case{120, 40, true}, Case{90, 40, false}, Case{120, 20, false}}) {
        SCOPED_TRACE(::testing::Message() << c.speed << " km/h, other at " << c.otherZ);
        ahead.transform().setPosition(Vec3(0, kCarRideHeight, c.otherZ));
        probe->hurts.clear();
        aheadProbe.hurts.clear();
        car->carSpeed = c.speed;
        car->body()->setVelocity(Vec3(0, 0, c.speed / 3.6f));
        Contact contact;
        contact.other = &ahead.object();
        contact.relativeVelocity = Vec3(0, 0, -c.speed / 3.6f);
        contact.points.push_back({Vec3(0, 0.5f, 38), Vec3(0, 0, -1), nullptr, nullptr});
        ComponentHooks::contact(*car, contact);
        if (c.hurts) {
            ASSERT_EQ(probe->hurts.size(), 1u);
            ASSERT_EQ(aheadProbe.hurts.size(), 1u);
            EXPECT_FLOAT_EQ(aheadProbe.hurts[0], 2 * probe->hurts[0]);  // the car ahead stands still
            EXPECT_NEAR(probe->hurts[0], c.speed / 3.6f / 250 * 40 + 5, 1e-3);
            EXPECT_EQ(car->inputBreak, 1);
            EXPECT_NEAR(glm::length(car->body()->velocity()), 0.75f * c.speed / 3.6f, 0.01f);
        } else {
            EXPECT_TRUE(probe->hurts.empty());
            EXPECT_TRUE(aheadProbe.hurts.empty());
        }
    }

    // Hard into a wall: shoved off it and hurt 3 to 3.6.
    SceneObject& wall = world.createObject("Wall");
    wall.setTag("Obstacle");
    probe->hurts.clear();
    car->carSpeed = 120;
    car->body()->setVelocity(Vec3(0, 0, 120 / 3.6f));
    Contact contact;
    contact.other = &wall;
    contact.relativeVelocity = Vec3(0, 0, -120 / 3.6f);
    contact.points.push_back({Vec3(0, 0.5f, 32), Vec3(0, 0, -1), nullptr, nullptr});
    ComponentHooks::contact(*car, contact);
    ASSERT_EQ(probe->hurts.size(), 1u);
    EXPECT_NEAR(probe->hurts[0], (120 / 3.6f / 250 + 5) / 100 * 60, 1e-3);
    EXPECT_NEAR(car->body()->velocity().z, 120 / 3.6f - 0.5f, 1e-3);  // reflected off the wall's normal
}

}  // namespace
}  // namespace ironlap::testing
