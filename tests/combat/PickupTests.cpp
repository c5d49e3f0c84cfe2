/*
 * Checks what happens when a car touches a bonus on the track. The fixture builds a road, a pool
 * for the flashes and the freeze orb, and cars whose root and turret carry a receiver that logs
 * each message. Tests create pickups and cars first, then call start, then usually call the
 * trigger hook directly; one test lets real physics produce the contacts. The checks follow a
 * pickup's state from contact through collection, cool-down and return, including the identity it
 * remembers to avoid serving one car twice. The final test loads the shipped templates and feeds
 * the scene loader faulty ones.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "combat/BulletBonus.h"
#include "combat/CombatComponents.h"
#include "combat/FreezeBonus.h"
#include "combat/FrozingOrb.h"
#include "combat/Nitro.h"
#include "combat/ObjectPool.h"
#include "combat/RepairPersentsBonus.h"
#include "combat/RocketBonus.h"
#include "combat/ShieldBonus.h"
#include "combat/SimpleMissileBonus.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

/// Records what a car (or one of its parts) is told by the pickups.
class PickupReceiver : public Component {
public:
    // One line per message in order of arrival, with its argument, so a whole exchange can be
    // compared as a list.
    std::vector<std::string> got;
    // Kept as a whole because the log shows the ammunition type as a plain number.
    AmmoClip lastClip;
    void RegeneratePersents(float p) { got.push_back("RegeneratePersents " + std::to_string(int(p))); }
    void AutoNitroStart() { got.push_back("AutoNitroStart"); }
    void RepairPersents(int p) { got.push_back("RepairPersents " + std::to_string(p)); }
    void EnergyShieldActivated() { got.push_back("EnergyShieldActivated"); }
    void AddMachineGunAmmo(int n) { got.push_back("AddMachineGunAmmo " + std::to_string(n)); }
    void AddAmmo(const AmmoClip& clip) {
        lastClip = clip;
        got.push_back("AddAmmo " + std::to_string(clip.amount) + " of " +
                      std::to_string(static_cast<int>(clip.ammoType)));
    }
    // Pickups reach a receiver by message name, so these strings must match the names they send. A
    // handler not listed here would log nothing.
    static void describe(ComponentType<PickupReceiver>& t) {
        t.name("PickupReceiver")
            .message("RegeneratePersents", &PickupReceiver::RegeneratePersents)
            .message("AutoNitroStart", &PickupReceiver::AutoNitroStart)
            .message("RepairPersents", &PickupReceiver::RepairPersents)
            .message("EnergyShieldActivated", &PickupReceiver::EnergyShieldActivated)
            .message("AddMachineGunAmmo", &PickupReceiver::AddMachineGunAmmo)
            .message("AddAmmo", &PickupReceiver::AddAmmo);
    }
};

/// A car as the game builds one: the root, its collider set with three colliders, a turret part;
/// receivers on the root (upward messages end there) and on the turret (broadcasts reach it).
struct PickupCar {
    SimpleVehicle* vehicle = nullptr;
    // Parent of the three colliders. Its instance id is the identity a pickup remembers, which is
    // how three colliders count as one car.
    SceneObject* colliderSet = nullptr;
    std::vector<Component*> colliders;
    PickupReceiver* root = nullptr;
    PickupReceiver* turret = nullptr;
    SceneObject& object() const { return vehicle->object(); }
};

// Fixture with the road and the pool ready. A test adds its pickups and cars and then calls
// start() before the first touch.
class PickupTest : public RaceTest {
protected:
    ObjectPool* pool = nullptr;

    PickupTest() {
        world.setMaximumDeltaTime(100);
        buildRectangle();  // waypoint 1 at (0, 0, 100), the road along +z
        SceneObject& poolObject = world.createObject("Pool");
        for (const char* kind : {"PickupBonus", "RespawnBonus", "FrozingOrb"}) {
            SceneObject& proto = world.createDormantObject(kind, nullptr);
            // The freeze pickup looks for this component on the copy it takes. The two flash kinds
            // need no behaviour here, so they stay bare.
            if (std::string(kind) == "FrozingOrb") proto.addComponent<FrozingOrb>();
            SceneObject& entry = world.createObject(kind, &poolObject);
            ObjectPoolEntry& e = entry.addComponent<ObjectPoolEntry>();
            e.Template.prototype.reset(&proto);
            // Two copies of each kind, so a test sees a copy being used when the waiting count
            // drops from 2 to 1.
            e.Count = 2;
        }
        // The pool goes on last, when the entry children describing its kinds are already in
        // place.
        pool = &poolObject.addComponent<ObjectPool>();
    }

    // Plain test colliders suffice where touch() is called by hand; boxColliders gives real shapes
    // for the test that runs physics. The turret hangs beside the collider set, not above it, so a
    // message travelling up from a collider misses the turret and one broadcast from the root
    // reaches it.
    PickupCar car(const std::string& name, Vec3 position, bool player = false, bool boxColliders = false) {
        PickupCar c;
        c.vehicle = &addCar(name, position, 0, {.player = player});
        c.colliderSet = &world.createObject("CarCollidersSet", &c.object());
        for (const char* part : {"Body", "Cabin", "Nose"}) {
            SceneObject& o = world.createObject(part, c.colliderSet);
            o.setTag("Vehicle");
            if (boxColliders)
                c.colliders.push_back(&o.addComponent<BoxCollider>());
            else
                c.colliders.push_back(&o.addComponent<TestCollider>());
        }
        c.root = &c.object().addComponent<PickupReceiver>();
        c.turret = &world.createObject("Turret", &c.object()).addComponent<PickupReceiver>();
        return c;
    }

    /// A pickup of kind K at `position` on the road, facing along it, with a graphic and a sound.
    template <class K>
    K& pickup(Vec3 position = Vec3(0, 0, 50)) {
        SceneObject& o = world.createObject(typeInfoOf<K>().name, &bonusesRoot);
        o.transform().setPosition(position);
        K& bonus = o.addComponent<K>();
        SceneObject& graphic = world.createObject("Graphic", &o);
        graphic.addComponent<MeshRenderer>();
        o.addComponent<SoundSource>();
        bonus.graphicObject = &graphic;
        bonus.isActive = true;
        bonus.pickupSound = "sounds/coin.wav";
        bonus.respawnSound = "sounds/respawn.wav";
        return bonus;
    }

    // Collects the track's objects and runs one frame, so it must come after the cars and pickups
    // of a test have been created.
    void start() {
        collect();
        frames(1);
    }
    // Calls the trigger hook directly, so a contact happens at an exact moment and needs no
    // physics step.
    static void touch(BasicBonus& b, Component& collider) { ComponentHooks::triggerEnter(b, collider); }
    MeshRenderer& graphicOf(BasicBonus& b) { return *b.graphicObject->getComponent<MeshRenderer>(); }
};

TEST_F(PickupTest, EachKindGivesTheCollectingCarItsEffectAndNoOtherCar) {
    // The messages expected at the root and at the turret. An empty turret list means the message
    // goes up to the root only; equal lists mean it is broadcast through the car.
    struct Case {
        BasicBonus* bonus;
        bool player;
        std::vector<std::string> root, turret;
    };
    // Nitro appears twice because its effect depends on the driver: a player's car regains 15
    // percent, while another car starts its nitro at once.
    const std::vector<Case> cases = {
        {&pickup<Nitro>(), true, {"RegeneratePersents 15"}, {"RegeneratePersents 15"}},
        {&pickup<Nitro>(), false, {"AutoNitroStart"}, {"AutoNitroStart"}},
        {&pickup<RepairPersentsBonus>(), false, {"RepairPersents 25"}, {}},
        {&pickup<ShieldBonus>(), false, {"EnergyShieldActivated"}, {}},
        {&pickup<BulletBonus>(), false, {"AddMachineGunAmmo 50"}, {"AddMachineGunAmmo 50"}},
        {&pickup<RocketBonus>(), false, {"AddAmmo 1 of 0"}, {"AddAmmo 1 of 0"}},
        {&pickup<SimpleMissileBonus>(), false, {"AddAmmo 1 of 0"}, {"AddAmmo 1 of 0"}},
    };
    PickupCar bystander = car("Bystander", Vec3(5, 0, 0));
    std::vector<PickupCar> cars;
    for (size_t i = 0; i < cases.size(); ++i)
        cars.push_back(car("Car" + std::to_string(i), Vec3(-5, 0, float(i)), cases[i].player));
    start();
    for (size_t i = 0; i < cases.size(); ++i) {
        // Car i touches pickup i alone, so a message in the wrong log shows up as a mismatch at
        // that index.
        touch(*cases[i].bonus, *cars[i].colliders[0]);
        EXPECT_EQ(cars[i].root->got, cases[i].root) << i;
        EXPECT_EQ(cars[i].turret->got, cases[i].turret) << i;
        EXPECT_FALSE(cases[i].bonus->isActive) << i;
        // The collectors list holds the id of the car's root, unlike lastTriggeredObjectID, which
        // holds the id of the collider set.
        EXPECT_EQ(cases[i].bonus->collectors[0], cars[i].object().instanceId()) << i;
    }
    EXPECT_TRUE(bystander.root->got.empty());
    EXPECT_TRUE(bystander.turret->got.empty());
}

TEST_F(PickupTest, AmmunitionPickupsHandTheirAuthoredClipToEveryCar) {
    RocketBonus& rocket = pickup<RocketBonus>();
    SimpleMissileBonus& missile = pickup<SimpleMissileBonus>();
    missile.ammo = 2;
    missile.ammotype = AmmoType::FrozenMissile;
    // Without a cool-down the pickup stays active, so B can collect straight after A.
    missile.mustBeCooledDownAfterActivation = false;
    PickupCar a = car("A", Vec3(-5, 0, 0)), b = car("B", Vec3(5, 0, 0));
    start();
    touch(missile, *a.colliders[0]);
    touch(missile, *b.colliders[0]);
    // The second number is the ammunition type, so this is two rounds of FrozenMissile.
    EXPECT_EQ(a.turret->got, std::vector<std::string>{"AddAmmo 2 of 1"});
    EXPECT_EQ(b.turret->got, std::vector<std::string>{"AddAmmo 2 of 1"});
    // The rocket's clip was made when it was created; a track's own amount reaches it as well.
    EXPECT_EQ(rocket.ammoClip.amount, 1);
    // The clip already exists with amount 1, so the setter has to update that clip and not just a
    // field read at creation.
    rocket.setAmount(4);
    touch(rocket, *a.colliders[1]);
    EXPECT_EQ(a.turret->lastClip.amount, 4);
    EXPECT_EQ(a.turret->lastClip.ammoType, AmmoType::HomingMissile);
}

TEST_F(PickupTest, ThreeCollidersOfOneCarEnteringInOneStepCollectOnce) {
    world.addSystem(std::make_unique<PhysicsWorld>());
    Nitro& nitro = pickup<Nitro>();
    nitro.mustBeCooledDownAfterActivation = false;  // only the identity stops the other two
    BoxCollider& trigger = nitro.object().addComponent<BoxCollider>();
    // Around z = 50 this covers 48.5 to 51.5, and the car waits at z = 40, clearly outside.
    trigger.setSize(Vec3(3, 2, 3));
    trigger.setTrigger(true);
    PickupCar c = car("Car", Vec3(0, 0.5f, 40), false, true);
    // A kinematic body stays where the test puts it, so gravity and contacts cannot disturb the
    // jump.
    c.object().getComponent<RigidBody>()->setKinematic(true);
    // All three boxes share one size and one place, so they enter the trigger in the same step.
    for (size_t i = 0; i < 3; ++i) static_cast<BoxCollider*>(c.colliders[i])->setSize(Vec3(1.6f, 0.5f, 1));
    start();
    // Physics must first see the car outside; the move then counts as entering.
    steps(2);
    c.object().transform().setPosition(Vec3(0, 0.5f, 50));  // all three inside at once
    steps(2);
    EXPECT_EQ(nitro.timesCollected, 1);
    EXPECT_EQ(c.root->got, std::vector<std::string>{"AutoNitroStart"});
    EXPECT_EQ(nitro.lastTriggeredObjectID, int64_t(c.colliderSet->instanceId()));
}

// Traces one shared identity: A is stored at t0, B replaces it at t0 + 0.5, and A's timer clears
// it at t0 + 1 although B's own second would last until t0 + 1.5.
TEST_F(PickupTest, AnAlwaysAvailablePickupTakesEachCarOnceAndForgetsItASecondAfterEachTouch) {
    RepairPersentsBonus& repair = pickup<RepairPersentsBonus>();
    repair.mustBeCooledDownAfterActivation = false;
    PickupCar a = car("A", Vec3(-5, 0, 0)), b = car("B", Vec3(5, 0, 0));
    start();
    const double t0 = world.time().time;
    touch(repair, *a.colliders[0]);
    runUntil([&] { return world.time().time >= t0 + 0.5; });
    touch(repair, *a.colliders[1]);  // A's second collider half a second later: already collected
    EXPECT_EQ(a.root->got.size(), 1u);
    touch(repair, *b.colliders[0]);
    EXPECT_EQ(b.root->got.size(), 1u);
    EXPECT_TRUE(repair.isActive);
    EXPECT_EQ(repair.timesCollected, 2);
    // The first touch's second ends at t0 + 1, taking B's identity with it: B may collect again.
    frames(1);
    // -1 means no car is remembered. One frame after B's touch its identity must still be held.
    EXPECT_NE(repair.lastTriggeredObjectID, -1);
    runUntil([&] { return repair.lastTriggeredObjectID == -1; });
    EXPECT_GE(world.time().time, t0 + 1);
    // The clearing falls on the first frame at or after t0 + 1; the extra half frame absorbs
    // rounding.
    EXPECT_LT(world.time().time, t0 + 1 + 1.5 * kFrame);
    // Only about half a second after B's first collection, yet it counts.
    touch(repair, *b.colliders[2]);
    EXPECT_EQ(b.root->got.size(), 2u);
}

TEST_F(PickupTest, ACollectedPickupStaysAwayForItsCoolDownThenComesBackWithItsSoundAndFlash) {
    BulletBonus& ammo = pickup<BulletBonus>();
    PickupCar a = car("A", Vec3(-5, 0, 0)), b = car("B", Vec3(5, 0, 0));
    start();
    // Collecting late shows that the cool-down runs from the collection: one counted from the
    // start of the world would already be over.
    runUntil([&] { return world.time().time >= 10; });
    const double collectedAt = world.time().time;
    touch(ammo, *a.colliders[0]);
    EXPECT_EQ(pool->waitingCount("PickupBonus"), 1);  // the flash where it stood
    EXPECT_EQ(ammo.bonusAudio->clip, "sounds/coin.wav");
    // The graphic is hidden through its renderer while the pickup waits.
    EXPECT_FALSE(graphicOf(ammo).enabled());
    runUntil([&] { return world.time().time >= collectedAt + 2; });
    touch(ammo, *b.colliders[0]);  // away: nothing for B
    EXPECT_TRUE(b.turret->got.empty());
    // Taken just before the wait, so the later drop by one is the flash of the return itself.
    const int respawnFlashes = pool->waitingCount("RespawnBonus");
    runUntil([&] { return ammo.isActive; });
    EXPECT_GE(world.time().time, collectedAt + 5);
    EXPECT_LT(world.time().time, collectedAt + 5 + 1.5 * kFrame);  // the first frame after
    EXPECT_TRUE(graphicOf(ammo).enabled());
    EXPECT_EQ(pool->waitingCount("RespawnBonus"), respawnFlashes - 1);
    EXPECT_EQ(ammo.bonusAudio->clip, "sounds/respawn.wav");
    // The return sound may vary in pitch, so a range is checked and not a value.
    EXPECT_GE(ammo.bonusAudio->pitch, 0.9f);
    EXPECT_LE(ammo.bonusAudio->pitch, 1.1f);
    // B was turned away during the cool-down. That touch must leave no trace that blocks it now.
    touch(ammo, *b.colliders[1]);
    EXPECT_EQ(b.turret->got.size(), 1u);
}

// The identity comes from the collider's parent, so a collider without one cannot be told apart
// from others and is ignored. Nothing changes: no identity is stored and no flash leaves the pool.
TEST_F(PickupTest, AColliderWithoutAParentDoesNothing) {
    ShieldBonus& shield = pickup<ShieldBonus>();
    Component& loose = world.createObject("Loose").addComponent<TestCollider>();
    start();
    touch(shield, loose);
    EXPECT_TRUE(shield.isActive);
    EXPECT_EQ(shield.timesCollected, 0);
    EXPECT_EQ(shield.lastTriggeredObjectID, -1);
    EXPECT_EQ(pool->waitingCount("PickupBonus"), 2);
}

TEST_F(PickupTest, TheRegistryListsPickupsForTheBotsByKindAndActivity) {
    Nitro& nitro = pickup<Nitro>(Vec3(1, 0, 50));
    // At z = 150 this lies beyond waypoint 1 at z = 100, so its forward waypoint is 2. Created
    // second, it has index 1 in the registry and the nitro has index 0.
    pickup<RepairPersentsBonus>(Vec3(0, 0, 150));
    PickupCar a = car("A", Vec3(0, 0, 30));
    a.vehicle->currentWaypoint = 1;
    start();
    EXPECT_EQ(nitro.nearestForwardWPIndex, 1);
    ASSERT_NE(track->pickupOf(1), nullptr);
    EXPECT_EQ(track->pickupOf(1)->pickupKind(), BonusType::Repair);
    EXPECT_EQ(track->pickupOf(1)->pickupForwardWaypoint(), 2);
    EXPECT_EQ(track->NearestActiveForwardBonusIndexFast(65, a.object(), 5, 1), 0);
    touch(nitro, *a.colliders[0]);
    // The repair pickup is still active 120 m ahead of the car, yet the same query finds nothing
    // once the nitro is taken.
    EXPECT_EQ(track->NearestActiveForwardBonusIndexFast(65, a.object(), 5, 1), -1);
}

TEST_F(PickupTest, TheFreezePickupLaunchesAnOrbDownTheTrackThatSparesTheCollector) {
    FreezeBonus& freeze = pickup<FreezeBonus>(Vec3(2, 0, 50));
    FreezeBonus& late = pickup<FreezeBonus>(Vec3(0, 0, 97));  // 5 m on is past its waypoint
    PickupCar a = car("A", Vec3(-5, 0, 0));
    start();
    EXPECT_EQ(freeze.nextWaypoint.get(), wps[1]);
    EXPECT_EQ(freeze.prevWaypoint.get(), wps[0]);
    touch(freeze, *a.colliders[0]);
    EXPECT_EQ(pool->waitingCount("FrozingOrb"), 1);
    SceneObject* orbObject = nullptr;
    // An orb in flight is an active root object. Waiting copies lie inactive under the pool's
    // container and are passed over.
    for (SceneObject* r : world.roots())
        if (r->name() == "FrozingOrb" && r->activeSelf()) orbObject = r;
    ASSERT_NE(orbObject, nullptr);
    EXPECT_EQ(orbObject->parent(), nullptr);
    // The orb starts 5 m ahead of the pickup along its facing: z = 50 becomes 55 and x stays 2.
    EXPECT_LT(glm::distance(orbObject->transform().position(), Vec3(2, 0, 55)), 1e-4f);
    const Vec3 towardNext = glm::normalize(Vec3(0, 0, 100) - Vec3(2, 0, 55));
    EXPECT_GT(glm::dot(orbObject->transform().forward(), towardNext), 0.9999f);
    FrozingOrb* orb = FreezeBonus::orbOn(*orbObject);
    ASSERT_NE(orb, nullptr);
    // The orb carries the same collider set id the pickup remembers, which lets it recognise the
    // car that launched it.
    EXPECT_EQ(orb->parentID, int64_t(a.colliderSet->instanceId()));
    EXPECT_TRUE(orb->isObjectAlive);
    EXPECT_EQ(orb->lifeTimer, 0);

    touch(late, *a.colliders[0]);
    SceneObject* lateOrb = nullptr;
    // No frame has run since the first launch, so that orb is still active and has to be excluded
    // by address.
    for (SceneObject* r : world.roots())
        if (r->name() == "FrozingOrb" && r->activeSelf() && r != orbObject) lateOrb = r;
    ASSERT_NE(lateOrb, nullptr);
    // Aimed at the waypoint after (100, 0, 200 is waypoint 2), not back at the one behind it.
    EXPECT_GT(lateOrb->transform().forward().z, 0.99f);
}

TEST(PickupTemplates, TheShippedKindsAreCompleteAndBadValuesAreRefusedNamingTheFileObjectAndField) {
    DiagnosticCapture diagnostics;
    registerPhysicsComponents();
    registerRenderComponents();
    registerAudioComponents();
    registerCombatComponents();
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    // Each name serves twice: as the template's file name and as the text bonusTypeName must
    // return for that kind.
    const std::pair<const char*, BonusType> kinds[] = {{"Nitro", BonusType::Nitro},
                                                       {"Freeze", BonusType::Freeze},
                                                       {"Repair", BonusType::Repair},
                                                       {"Rocket", BonusType::Rocket},
                                                       {"Shield", BonusType::Shield},
                                                       {"Bullet", BonusType::Bullet},
                                                       {"SimpleMissile", BonusType::SimpleMissile}};
    for (const auto& [kind, type] : kinds) {
        SceneObject* proto = world.loadTemplate(std::string("templates/items/") + kind + ".json");
        ASSERT_NE(proto, nullptr) << kind;
        // Asking for the base type finds whichever pickup class the template uses.
        const BasicBonus* bonus = proto->getComponent<BasicBonus>();
        ASSERT_NE(bonus, nullptr) << kind;
        EXPECT_EQ(bonus->bonusType, type) << kind;
        EXPECT_EQ(bonusTypeName(type), kind);
        EXPECT_TRUE(bonus->isActive) << kind;
        ASSERT_NE(proto->getComponent<BoxCollider>(), nullptr) << kind;
        EXPECT_TRUE(proto->getComponent<BoxCollider>()->isTrigger()) << kind;
        ASSERT_NE(bonus->graphicObject.get(), nullptr) << kind;
        // The mesh may sit on a child of the graphic, so the search goes below it.
        EXPECT_NE(bonus->graphicObject->getComponentInChildren<MeshRenderer>(true), nullptr) << kind;
    }
    struct Case {
        const char* what;
        const char* component;
        const char* error;  // a fragment after the file and object
    };
    // One fault per case, so the error found can come from that fault alone. An unknown component
    // type must fail the load too, not be skipped.
    const Case cases[] = {
        {"negative cool-down", R"({"type": "Nitro", "fields": {"coolDownTime": -1}})", "Nitro.coolDownTime"},
        {"negative repair", R"({"type": "RepairPersentsBonus", "fields": {"repairPersents": -25}})",
         "RepairPersentsBonus.repairPersents"},
        {"negative rounds", R"({"type": "BulletBonus", "fields": {"ammo": -50}})", "BulletBonus.ammo"},
        {"unknown missile kind", R"({"type": "SimpleMissileBonus", "fields": {"ammotype": 7}})",
         "SimpleMissileBonus.ammotype"},
        {"unknown kind", R"({"type": "LaserBonus"})", "LaserBonus"},
    };
    for (const Case& c : cases) {
        const std::string file = ::testing::TempDir() + "BrokenPickup-" + std::to_string(getpid()) + ".json";
        std::ofstream(file)
            << R"({"objects": [{"name": "Bonuses", "children": [{"name": "Pickup", "components": [)"
            << c.component << "]}]}]}";
        // Drops the previous case's errors, whose file and object path would match this case as
        // well.
        diagnostics.clear();
        EXPECT_FALSE(world.loadSceneFile(file, "Broken")) << c.what;
        // The place and the field are looked for separately, because the wording between them
        // differs by kind of fault.
        EXPECT_TRUE(diagnostics.has(Severity::Error, file + ": Bonuses/Pickup: ")) << c.what;
        EXPECT_TRUE(diagnostics.has(Severity::Error, c.error)) << c.what;
        std::remove(file.c_str());
    }
}

}  // namespace
}  // namespace ironlap::testing
