// The rocket launcher and its homing missiles on the race world of tests/support: a pool of plain
// missile copies, a shooter car with its collider set and a launcher two levels below it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "combat/CombatComponents.h"
#include "combat/HomingMissile.h"
#include "combat/MissileWarhead.h"
#include "combat/ObjectPool.h"
#include "combat/PooledEffect.h"
#include "combat/RocketLauncher.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

/// Remembers every missile copy that was launched ("Activate"), newest last.
class LaunchProbe : public Component {
public:
    // The list is static and outlives a single test's world, so the fixture clears it first;
    // otherwise it would still hold pointers to objects of an earlier world.
    static inline std::vector<SceneObject*> launched;
    // The probe sits on the missile template, so a copy from the pool carries it and hears the
    // same "Activate" that launches the missile.
    void Activate() { launched.push_back(&object()); }
    static void describe(ComponentType<LaunchProbe>& t) {
        t.name("LaunchProbe").message("Activate", &LaunchProbe::Activate);
    }
};

/// What a car was sent by warheads.
class InfluenceProbe : public Component {
public:
    // One entry per message received, so a second strike by the same warhead would show as a
    // second element.
    std::vector<float> hurts;
    void Hurt(float amount) { hurts.push_back(amount); }
    static void describe(ComponentType<InfluenceProbe>& t) {
        t.name("InfluenceProbe").message("Hurt", &InfluenceProbe::Hurt);
    }
};

// Builds the scene the tests share. Control normally runs from a broadcast on the car to the
// launcher, from there to the pool, and back to the tests through LaunchProbe. Tests that don't
// need the launcher take a missile from the pool themselves with launchAt.
class MissileTest : public RaceTest {
protected:
    // Both templates are made in the world of the base class, which is constructed before these
    // members. They stay dormant and serve as prototypes for the pool's entries.
    SceneObject& missileTemplate = world.createDormantObject("HomingMissile", nullptr);
    SceneObject& boomTemplate = world.createDormantObject("CarGameExplosion1", nullptr);
    ObjectPool* pool = nullptr;
    SimpleVehicle* shooter = nullptr;
    SceneObject* ownBody = nullptr;
    RocketLauncher* launcher = nullptr;

    MissileTest() {
        LaunchProbe::launched.clear();
        world.setMaximumDeltaTime(1);
        buildRectangle();
        HomingMissile& m = missileTemplate.addComponent<HomingMissile>();
        // In metres per second: the lifetime test counts on 40 x 9 s = 360 m of flight.
        m.movementSpeed = 40;
        MissileWarhead& w = missileTemplate.addComponent<MissileWarhead>();
        // Must match the message name InfluenceProbe registers, or no strike would be recorded.
        // The 30 below is the amount the strike test expects.
        w.influenceName = "Hurt";
        w.influenceAmount = 30;
        missileTemplate.addComponent<PooledObject>();
        missileTemplate.addComponent<LaunchProbe>();
        boomTemplate.addComponent<PooledObject>();

        SceneObject& poolObject = world.createObject("Pool");
        // An entry's object takes its prototype's name, the same name the tests hand to
        // GetObjectForType and waitingCount. There is one missile copy, so the warhead test can
        // show that a second launch reuses the object that came back, and two explosions.
        for (SceneObject* proto : {&missileTemplate, &boomTemplate}) {
            ObjectPoolEntry& e =
                world.createObject(proto->name(), &poolObject).addComponent<ObjectPoolEntry>();
            // The prototype is set directly, so no template file is read here.
            e.Template.prototype.reset(proto);
            e.Count = proto == &missileTemplate ? 1 : 2;
        }
        pool = &poolObject.addComponent<ObjectPool>();

        shooter = &addCar("Shooter", {0, 0, 10});
        // The part itself matters less than its parent: the id of the "CarCollidersSet" object
        // above it is what a launched warhead must carry as activatorID.
        ownBody = &carPart(*shooter, "Body");
        // The launcher ends up as a grandchild of the car, so it has to search upwards for the
        // collider set and the car, and button messages have to travel down to it.
        SceneObject& pod = world.createObject("RocketPod", &shooter->object());
        SceneObject& launcherObject = world.createObject("Launcher", &pod);
        pod.transform().setLocalPosition({0.4f, 0.5f, 0});
        launcher = &launcherObject.addComponent<RocketLauncher>();
        // Three rounds, so the first test reaches the empty magazine with its third launch.
        launcher->ammo = 3;
        collect();
        frames(10);  // everything starts and the launcher's first reload runs out
    }

    /// A child of the car's "CarCollidersSet" (made when missing) carrying a collider stand-in.
    SceneObject& carPart(SimpleVehicle& car, const std::string& name) {
        // Parts of one car share a single set, so the id of that set covers them together.
        SceneObject* set = car.object().child("CarCollidersSet");
        if (!set) set = &world.createObject("CarCollidersSet", &car.object());
        SceneObject& part = world.createObject(name, set);
        part.addComponent<TestCollider>();
        return part;
    }

    /// A missile straight from the pool, launched at `position` facing +z, owned by no car.
    SceneObject& launchAt(Vec3 position) {
        SceneObject* o = pool->GetObjectForType("HomingMissile", false);
        // The pose is set before "Activate", so the flight begins from there. The identity
        // quaternion, w first, leaves forward along +z. No launcher takes part, so a test that
        // needs an owner writes ownerCarID afterwards.
        o->transform().setPositionAndRotation(position, Quat(1, 0, 0, 0));
        o->send("Activate");
        return *o;
    }

    // Sent from the car's root as a broadcast, because the launcher sits two levels below it.
    void press() { shooter->object().broadcast("RocketButtonPressed"); }
    void release() { shooter->object().broadcast("RocketButtonReleased"); }
};

TEST_F(MissileTest, OnePressLaunchesOneMissileAndTheNextPressWaitsForTheReload) {
    EventCounter outOfAmmo(CustomEventHandler::PlayerOutOfAmmo);
    EventCounter emptyClip(CustomEventHandler::EmptyClip);
    launcher->showAmmo = true;
    press();
    // Longer than the 0.25 s reload (15 frames), so the countdown is what holds the launch back.
    frames(20);
    EXPECT_EQ(launcher->missilesFired, 0);  // nothing before the end of the countdown
    // Let go before the countdown ends, so that the launch below comes from a fresh press.
    release();
    frames(2);
    CustomEventHandler::CountDownFinished.raise();
    press();
    frames(1);
    ASSERT_EQ(launcher->missilesFired, 1);
    EXPECT_EQ(launcher->ammo, 2);
    // It leaves from the muzzle (the launcher without one) with the launcher's rotation, told to
    // pass the own collider set and never to chase the own car.
    SceneObject& first = *LaunchProbe::launched.back();
    const MissileWarhead& warhead = *first.getComponent<MissileWarhead>();
    // The launcher hands over two ids: the collider set, which the warhead compares with what it
    // touches, and the car, which the homing leaves out. They are compared as signed 64-bit values
    // because -1 stands for "none".
    EXPECT_EQ(warhead.activatorID, static_cast<int64_t>(ownBody->parent()->instanceId()));
    EXPECT_EQ(warhead.ownerCarID, static_cast<int64_t>(shooter->object().instanceId()));
    // A missile left under the car would be carried along by the car's own movement.
    EXPECT_EQ(first.parent(), nullptr);

    frames(2);  // held: still one
    release();
    frames(3);
    press();  // 0.1 s after the launch: waits for the 0.25 s reload, then goes
    // Five frames have passed since the launch, so this makes 12 frames or 0.2 s, still short of
    // 0.25 s. The six after it make 18 frames or 0.3 s, and the waiting press goes off.
    frames(7);
    EXPECT_EQ(launcher->missilesFired, 1);
    frames(6);
    EXPECT_EQ(launcher->missilesFired, 2);
    frames(60);
    EXPECT_EQ(launcher->missilesFired, 2);  // held for a second: one missile per press

    release();
    frames(1);
    // The third launch takes the last round (3, 2, 1, 0). Reaching zero raises PlayerOutOfAmmo,
    // while EmptyClip waits for a press on an empty launcher.
    press();
    frames(1);
    EXPECT_EQ(launcher->ammo, 0);
    EXPECT_EQ(outOfAmmo.n, 1);
    EXPECT_EQ(emptyClip.n, 0);
    release();
    frames(1);
    press();
    frames(10);
    EXPECT_EQ(emptyClip.n, 1);  // once per press of an empty launcher
    EXPECT_EQ(launcher->missilesFired, 3);

    shooter->object().broadcast("OnFinish");
    // New rounds and a fresh press rule out the empty magazine and the held button as reasons for
    // the silence; 30 frames also outlast the reload.
    launcher->ammo = 5;
    release();
    frames(1);
    press();
    frames(30);
    EXPECT_EQ(launcher->missilesFired, 3);  // after the finish it stays quiet
}

// Each row starts from a kind and a count, sends one clip and compares both afterwards.
TEST_F(MissileTest, PickupsTopUpTheSameKindToTheLimitAndAnotherKindReplacesTheMagazine) {
    EventCounter added(CustomEventHandler::PlayerAmmoAdded);
    launcher->showAmmo = true;
    struct Case {
        AmmoType had;
        int ammo;
        AmmoType clipType;
        int amount;
        AmmoType expectedType;
        int expected;
    };
    // Same kind: 49 + 5 = 54 is cut to 50, and 10 + 3 = 13 fits. Another kind: the old rounds are
    // dropped, not added, so 49 becomes 1. The last row shows that a replacement isn't cut to 50,
    // as all 70 rounds stay.
    const Case cases[] = {
        {AmmoType::HomingMissile, 49, AmmoType::HomingMissile, 5, AmmoType::HomingMissile, 50},
        {AmmoType::HomingMissile, 10, AmmoType::HomingMissile, 3, AmmoType::HomingMissile, 13},
        {AmmoType::HomingMissile, 49, AmmoType::FrozenMissile, 1, AmmoType::FrozenMissile, 1},
        {AmmoType::FrozenMissile, 2, AmmoType::HomingMissile, 70, AmmoType::HomingMissile, 70},
    };
    for (const Case& c : cases) {
        launcher->ammoType = c.had;
        launcher->ammo = c.ammo;
        AmmoClip clip;
        clip.ammoType = c.clipType;
        clip.amount = c.amount;
        // The record goes out as a pointer to its base type, which the cast makes explicit. The
        // clip lives on the stack for this round alone, and the checks below expect the result as
        // soon as the broadcast returns.
        shooter->object().broadcast("AddAmmo", static_cast<const MessageRecord*>(&clip));
        EXPECT_EQ(launcher->ammoType, c.expectedType);
        EXPECT_EQ(launcher->ammo, c.expected);
    }
    // Counts one event per clip, for the capped top-up and the replacements as well.
    EXPECT_EQ(added.n, 4);
}

TEST_F(MissileTest, TheChosenTargetIsTheNearestLivingCarAheadButNeverTheOwnCar) {
    SimpleVehicle& near = addCar("Near", {0, 0, 60});
    SimpleVehicle& far = addCar("Far", {0, 0, 90});
    addCar("Close", {0, 0, -6});  // less than 5 m ahead of the missile
    collect();
    // Measured from z = -10 the cars lie 4 m (Close), 20 m (the shooter), 70 m (Near) and 100 m
    // (Far) ahead, so each check below removes or restores the nearest candidate.
    SceneObject& missile = launchAt({0, 1, -10});
    HomingMissile& m = *missile.getComponent<HomingMissile>();
    // Has to be set by hand, since launchAt gives the missile no owner.
    m.warhead->ownerCarID = static_cast<int64_t>(shooter->object().instanceId());
    m.SwitchTarget();
    EXPECT_EQ(m.currentTargetTransform.get(), &near.object());  // the own car at 10 m is passed over
    // A dead car drops out at the next choice, which moves the target from 70 m to 100 m.
    near.getComponent<TestHealth>()->alive = false;
    m.SwitchTarget();
    EXPECT_EQ(m.currentTargetTransform.get(), &far.object());
    m.warhead->ownerCarID = -1;  // a launcher without its collider set: its own car may be chased
    m.SwitchTarget();
    EXPECT_EQ(m.currentTargetTransform.get(), &shooter->object());
}

// Launches through the launcher, so that the warhead gets its ids in the normal way, then feeds it
// contacts by hand.
TEST_F(MissileTest, AWarheadPassesItsOwnCarAndStrikesAnotherOnceThenExplodesAndGoesBack) {
    SimpleVehicle& target = addCar("Target", {0, 0, 40});
    // The probes sit on the cars' roots while the colliders hit are two levels below, so a
    // recorded hurt also shows that the message found its way to the car.
    InfluenceProbe& targetProbe = target.object().addComponent<InfluenceProbe>();
    InfluenceProbe& ownProbe = shooter->object().addComponent<InfluenceProbe>();
    SceneObject& targetBody = carPart(target, "Body");
    SceneObject& targetCabin = carPart(target, "Cabin");
    collect();
    CustomEventHandler::CountDownFinished.raise();
    press();
    frames(1);
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_EQ(LaunchProbe::launched.size(), 1u);
    SceneObject& missile = *LaunchProbe::launched.back();
    MissileWarhead& warhead = *missile.getComponent<MissileWarhead>();

    ComponentHooks::triggerEnter(warhead, *ownBody->getComponent<TestCollider>());
    EXPECT_TRUE(warhead.isWarheadAlive);
    EXPECT_TRUE(ownProbe.hurts.empty());
    // Read just before the strike, so the difference of one below belongs to the strike's
    // explosion.
    const int boomsWaiting = pool->waitingCount("CarGameExplosion1");
    // Two colliders of the car enter in the same step: one strike.
    ComponentHooks::triggerEnter(warhead, *targetBody.getComponent<TestCollider>());
    // The first contact has already ended the warhead and returned the missile; this one must add
    // neither a second hurt nor a second explosion.
    ComponentHooks::triggerEnter(warhead, *targetCabin.getComponent<TestCollider>());
    EXPECT_EQ(targetProbe.hurts, std::vector<float>{30});
    EXPECT_FALSE(missile.activeInHierarchy());
    EXPECT_EQ(pool->waitingCount("HomingMissile"), 1);
    EXPECT_EQ(pool->waitingCount("CarGameExplosion1"), boomsWaiting - 1);
    // The hit is also counted on the launcher that fired the missile.
    EXPECT_EQ(launcher->missileHits, 1);

    // The next flight of the same copy starts afresh.
    release();
    // The button was held since the first launch, so it needs the release, and 20 frames let the
    // 15-frame reload run out.
    frames(20);
    press();
    frames(1);
    ASSERT_EQ(LaunchProbe::launched.size(), 2u);
    // The returned copy is launched again, so whatever the strike left in it, such as the cleared
    // isWarheadAlive, has to be reset on launch.
    EXPECT_EQ(LaunchProbe::launched[1], &missile);
    MissileWarhead& again = *LaunchProbe::launched.back()->getComponent<MissileWarhead>();
    EXPECT_TRUE(again.isWarheadAlive);
    EXPECT_FLOAT_EQ(again.lifeTimer, 0);
}

TEST_F(MissileTest, WithNoTargetItFollowsTheWaypointsAndBlowsUpAtTheEndOfItsLifetime) {
    SceneObject& missile = launchAt({0, 1, 10});
    // The shooter is the one other car here; naming it as owner leaves the missile without a
    // target.
    missile.getComponent<MissileWarhead>()->ownerCarID = static_cast<int64_t>(shooter->object().instanceId());
    const int boomsWaiting = pool->waitingCount("CarGameExplosion1");
    // 540 frames at 40 m/s. From z = 10 the corner at z = 200 takes 190 m, which leaves about 170
    // m along the top, hence x well above 100.
    frames(9 * 60);
    ASSERT_TRUE(missile.activeInHierarchy());
    // 360 m along the track: up the first side, round the corner and along the top.
    const Vec3 p = missile.transform().position();
    EXPECT_GT(p.x, 100);
    EXPECT_NEAR(p.z, 200, 15);
    EXPECT_NEAR(p.y, 1, 1e-3);  // at its own height
    // Makes 601 frames in all, just past 10 s, where the missile explodes and returns to the pool
    // without having hit anything.
    frames(61);
    EXPECT_FALSE(missile.activeInHierarchy());
    EXPECT_EQ(pool->waitingCount("HomingMissile"), 1);
    EXPECT_EQ(pool->waitingCount("CarGameExplosion1"), boomsWaiting - 1);
}

TEST_F(MissileTest, AMissileChasingAFastPlayerShadowsItOnStraightsAndGivesUpInTurns) {
    EventCounter triggered(CustomEventHandler::PlayerRocketTriggered);
    SimpleVehicle& player = addCar("Player", {0, 0, 60}, 0, {.player = true});
    // With the component off, the vehicle's own driving doesn't add to the movement made in the
    // loop.
    player.setEnabled(false);  // moved by the test at 400 km/h
    player.carSpeed = 400;
    track->playerTransform = &player.object();
    track->playerVehicle = &player;
    collect();
    SceneObject& missile = launchAt({0, 0, 20});
    HomingMissile& m = *missile.getComponent<HomingMissile>();
    m.movementSpeed = 150;
    // The missile was already launched with the template's 40, so the current speed is written
    // along with the set one.
    m.currentMovementSpeed = 150;
    float nearest = 1e9f;
    for (int i = 0; i < 90; ++i) {  // 1.5 s up the long side
        // 400 km/h is 111.1 m/s or about 1.85 m a frame, moved before the frame so that the
        // missile reacts to the new place. At 150 m/s it gains 38.9 m/s, enough to close the 40 m
        // gap in about 1 s, so within 1.5 s it would strike if it didn't hold back.
        player.transform().translate(Vec3(0, 0, 400 / 3.6f * kFrame));
        frames(1);
        nearest =
            std::min(nearest, glm::distance(missile.transform().position(), player.transform().position()));
    }
    EXPECT_EQ(m.currentTargetTransform.get(), &player.object());
    EXPECT_TRUE(m.followThePlayer);
    EXPECT_EQ(triggered.n, 1);  // once for the chase
    EXPECT_GT(nearest, 5);      // it keeps its distance instead of striking
    EXPECT_LT(nearest, 8.5f);

    // In a turn, with the player 8 m to its side, it follows the waypoints instead.
    track->waypointsDATA[static_cast<size_t>(player.currentWaypoint)]->inTurn = true;
    const Transform& mt = missile.transform();
    // Placed relative to the missile's own axes, 7 m ahead and 8 m to the right, so the result
    // doesn't depend on where the chase ended.
    player.transform().setPosition(mt.position() + mt.forward() * 7.0f + mt.right() * 8.0f);
    frames(1);
    EXPECT_TRUE(m.skipping);
}

TEST_F(MissileTest, AnEmptyPoolSpendsTheRoundAndAMissingColliderSetIsReported) {
    // The kind decides the pool name asked for, here "HomingFrozenMissile", which has no entry.
    launcher->ammoType = AmmoType::FrozenMissile;  // no such kind in this pool
    CustomEventHandler::CountDownFinished.raise();
    diagnostics->clear();
    press();
    frames(1);
    // The round is gone (3 to 2) although nothing flew, so missilesFired stays at 0.
    EXPECT_EQ(launcher->ammo, 2);
    EXPECT_EQ(launcher->missilesFired, 0);
    EXPECT_TRUE(diagnostics->has(Severity::Error, "\"HomingFrozenMissile\""));

    // An object without a parent, so the search upwards finds neither a collider set nor a car and
    // both ids stay at -1.
    SceneObject& loose = world.createObject("Loose");
    RocketLauncher& orphan = loose.addComponent<RocketLauncher>();
    frames(1);
    EXPECT_TRUE(diagnostics->has(Severity::Error, "Can't find GO named CarColliderSet in parent object"));
    EXPECT_EQ(orphan.parentID, -1);
    EXPECT_EQ(orphan.ownerCarTransformID, -1);
}

// Checks the same rules along two paths: an entry asked directly about its template, then whole
// scene files read from disk.
TEST_F(MissileTest, BadLauncherAndMissileValuesAreRefusedWithTheFileObjectAndFieldNamed) {
    // A pooled template is looked at with the scene that pools it.
    SceneObject& dud = world.createDormantObject("Dud", nullptr);
    dud.addComponent<MissileWarhead>();
    ObjectPoolEntry& entry = world.createObject("DudEntry").addComponent<ObjectPoolEntry>();
    // The path serves to name the file in the message; the prototype is supplied by hand.
    entry.Template.path = "templates/items/Dud.json";
    entry.Template.prototype.reset(&dud);
    const Component::AuthoredProblem problem = entry.checkAuthored();
    EXPECT_EQ(problem.field, "Template");
    EXPECT_EQ(problem.what,
              "templates/items/Dud.json: Dud: MissileWarhead.influenceName: a warhead needs the message it "
              "sends to what it hits");

    // The loader can create a component from its "type" text once that type is registered, so this
    // comes before the first scene file.
    registerCombatComponents();
    registerRenderComponents();
    registerPhysicsComponents();
    struct Case {
        const char* object;
        const char* expected;
    };
    // A refused row breaks a single field. The negative influenceAmount, for instance, comes with
    // a valid influenceName, so that the amount is what gets reported.
    const Case cases[] = {
        {R"({"name": "Dud", "components": [{"type": "MissileWarhead", "fields": {"influenceAmount": 40}}]})",
         "Dud: MissileWarhead.influenceName: a warhead needs the message it sends to what it hits"},
        {R"({"name": "Dud", "components": [{"type": "MissileWarhead",
             "fields": {"influenceName": "Hurt", "influenceAmount": -5}}]})",
         "Dud: MissileWarhead.influenceAmount: expected a number from 0 to"},
        {R"({"name": "Pod", "components": [{"type": "RocketLauncher", "fields": {"reloadTime": -1}}]})",
         "Pod: RocketLauncher.reloadTime: expected a number from 0 to 60, got -1"},
        {R"({"name": "Pod", "components": [{"type": "RocketLauncher", "fields": {"ammoType": 2}}]})",
         "Pod: RocketLauncher.ammoType: expected a number from 0 to 1, got 2"},
        {R"({"name": "Pod", "components": [{"type": "RocketLauncher", "fields": {"ammo": -3}}]})",
         "Pod: RocketLauncher.ammo: expected a number from 0 to 1000, got -3"},
        {R"({"name": "Pool", "components": [{"type": "ObjectPool"}], "children": [
            {"name": "HomingMissile", "components": [{"type": "ObjectPoolEntry",
                "fields": {"Template": "templates/items/HomingMissile.json", "Count": 1}}]}]},
           {"name": "Pod", "components": [{"type": "RocketLauncher"}]})",
         ""},
    };
    // The process id keeps test runs side by side from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ironlap-missile-bad-" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load. The row is placed inside the "objects" array, which lets one row hold two
        // objects separated by a comma.
        std::ofstream(file) << R"({"objects": [)" << c.object << "]}";
        // Cleared per row, so a message from an earlier row can't satisfy this one.
        diagnostics->clear();
        const bool loaded = world.loadSceneFile(file, "Missiles");
        // A row without an expected text is one that must load.
        if (*c.expected) {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(diagnostics->has(Severity::Error, c.expected));
            EXPECT_TRUE(diagnostics->has(Severity::Error,
                                         ("ironlap-missile-bad-" + std::to_string(getpid()) + ".json")));
        } else {
            EXPECT_TRUE(loaded);  // the game's own template passes
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace ironlap::testing
