// The freeze on a car and the freezing orb: timing in half-second steps, taps, events, the mass
// and torque factor, the pooled snow, respawn, and the orb's flight through cars.

#include <memory>

#include "CombatFixture.h"
#include "combat/FreezeEffect.h"
#include "combat/FrozingOrb.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {
namespace {

constexpr float kCarMass = 1200;

class FreezeTest : public CombatTest {
protected:
    EventCounter frozen{CustomEventHandler::PlayerFrozen};
    EventCounter tapped{CustomEventHandler::PlayerFrozenTap};
    EventCounter unfrozen{CustomEventHandler::PlayerUnfrozen};
    ObjectPool* pool = nullptr;

    FreezeTest() {
        world.setFixedDeltaTime(0.02f);
        world.addSystem(std::make_unique<PhysicsWorld>());
        SceneObject& snow = templateObject(FreezeEffect::kSnowTrailKind);
        snow.addComponent<ParticleEmitter>().playOnAwake = false;
        SceneObject& tap = templateObject(FreezeEffect::kSnowTapKind);
        tap.addComponent<ParticleEmitter>().playOnAwake = false;
        SceneObject& orb = templateObject("FrozingOrb");
        orb.addComponent<FrozingOrb>();
        orb.addComponent<PooledObject>();
        SphereCollider& sphere = orb.addComponent<SphereCollider>();
        sphere.setTrigger(true);
        sphere.setRadius(1.8f);
        pool = &makePool({{&snow, 2}, {&tap, 1}, {&orb, 1}});
    }

    /// A car of the game's shape: a body, the driving component, colliders on "CarCollidersSet",
    /// an ice shell and the freeze.
    FreezeEffect& addFrozenCar(const std::string& name, Vec3 position, bool player) {
        SceneObject& car = world.createObject(name, &carsRoot);
        car.transform().setPosition(position);
        RigidBody& body = car.addComponent<RigidBody>();
        body.setKinematic(true);
        body.setMass(kCarMass);
        car.addComponent<SimpleVehicle>().ControlledByPlayer = player;
        SceneObject& set = world.createObject("CarCollidersSet", &car);
        SceneObject& box = world.createObject("Body", &set);
        box.setLayer(SimpleVehicle::kCarLayer);
        box.addComponent<BoxCollider>().setSize(Vec3(1.8f, 0.6f, 4.2f));
        FreezeEffect& freeze = car.addComponent<FreezeEffect>();
        freeze.ice = &world.createObject("Ice", &car);
        return freeze;
    }

    float massOf(const FreezeEffect& f) const { return f.object().getComponent<RigidBody>()->mass(); }
    float torqueFactorOf(const FreezeEffect& f) const {
        return f.object().getComponent<SimpleVehicle>()->fakeSlowDownCoeff;
    }
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void run(float seconds, float dt = 0.05f) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }
};

TEST_F(FreezeTest, FreezeSlowsTheCarShowsIceAndSnowAndEndsAtTheStepItRunsOut) {
    FreezeEffect& f = addFrozenCar("Player", Vec3(0), true);
    frames(1);
    EXPECT_FLOAT_EQ(f.realMass, kCarMass);
    EXPECT_FALSE(f.ice->activeSelf());

    f.object().send("FreezeForSeconds", 6.0f);
    EXPECT_TRUE(f.isActivated);
    EXPECT_FLOAT_EQ(f.timeDropPerTouch, 1);
    EXPECT_TRUE(f.ice->activeSelf());
    EXPECT_FLOAT_EQ(torqueFactorOf(f), 0.25f);
    EXPECT_FLOAT_EQ(massOf(f), f.frozenMass);
    ASSERT_TRUE(f.freezeEffect && f.tapEffect);
    EXPECT_EQ(f.freezeEffect->parent(), &f.object());
    EXPECT_TRUE(f.freezeEmitter->isPlaying());
    EXPECT_FALSE(f.tapEmitter->isPlaying());  // kept for the taps
    EXPECT_EQ(frozen.n, 1);

    f.FreezeForSeconds(20);  // a second freeze neither extends nor restarts the first
    EXPECT_EQ(frozen.n, 1);
    EXPECT_FLOAT_EQ(f.timeLeft, 6);

    run(5.95f);
    EXPECT_TRUE(f.isActivated);
    frames(1, 0.05f);  // the step 6 s after it began
    EXPECT_FALSE(f.isActivated);
    EXPECT_FALSE(f.ice->activeSelf());
    EXPECT_FLOAT_EQ(torqueFactorOf(f), 1);
    EXPECT_FLOAT_EQ(massOf(f), kCarMass);
    EXPECT_FALSE(f.freezeEffect);
    EXPECT_EQ(pool->waitingCount(FreezeEffect::kSnowTrailKind), 2);
    EXPECT_EQ(pool->waitingCount(FreezeEffect::kSnowTapKind), 1);
    EXPECT_EQ(unfrozen.n, 1);
    EXPECT_EQ(f.freezes, 1);
    EXPECT_NEAR(f.secondsFrozen, 6, 1e-3);
}

TEST_F(FreezeTest, SixQuickTapsEndAFullFreezeAtTheFirstStepAndBotsCannotTap) {
    FreezeEffect& player = addFrozenCar("Player", Vec3(0), true);
    FreezeEffect& bot = addFrozenCar("Bot", Vec3(10, 0, 0), false);
    frames(1);
    player.FreezeForSeconds(6);
    bot.FreezeForSeconds(6);
    for (int i = 0; i < 6; ++i) {
        player.object().send("Touched");
        bot.object().send("Touched");
        frames(1, 0.05f);  // six taps in the first 0.3 s
    }
    EXPECT_EQ(tapped.n, 6);
    EXPECT_TRUE(player.isActivated);  // ends at the step, not at the tap
    EXPECT_TRUE(player.tapEmitter->isPlaying());
    frames(4, 0.05f);  // 0.5 s
    EXPECT_FALSE(player.isActivated);
    EXPECT_EQ(unfrozen.n, 1);

    EXPECT_TRUE(bot.isActivated);  // a bot's taps count for nothing, and it raises nothing
    EXPECT_FALSE(bot.tapEffect);
    EXPECT_FLOAT_EQ(bot.timeLeft, 5.5f);
    player.Touched();  // a tap on a free car is no tap
    EXPECT_EQ(tapped.n, 6);
}

TEST_F(FreezeTest, ZeroFreezeFreezesAndUnfreezesAtOnceAndRespawnEndsAFreeze) {
    FreezeEffect& f = addFrozenCar("Player", Vec3(0), true);
    frames(1);
    f.FreezeForSeconds(0);
    EXPECT_FALSE(f.isActivated);
    EXPECT_EQ(frozen.n, 1);
    EXPECT_EQ(unfrozen.n, 1);
    EXPECT_FLOAT_EQ(massOf(f), kCarMass);

    f.FreezeForSeconds(6);
    run(1);
    f.object().broadcast("OnRespawn");
    EXPECT_FALSE(f.isActivated);
    EXPECT_FLOAT_EQ(massOf(f), kCarMass);
    EXPECT_FLOAT_EQ(torqueFactorOf(f), 1);
    EXPECT_EQ(unfrozen.n, 2);
    f.Touched();  // the freeze is over: no tap counts
    run(6);       // and its sequence is gone: nothing more happens
    EXPECT_EQ(tapped.n, 0);
    EXPECT_EQ(unfrozen.n, 2);
    f.FreezeForSeconds(2);  // a new freeze after the respawn works as the first did
    EXPECT_TRUE(f.isActivated);
}

TEST_F(FreezeTest, MissingCarIsReportedAndTheFreezeStillWorksTheBody) {
    SceneObject& loose = world.createObject("Loose");
    loose.addComponent<RigidBody>().setMass(50);
    FreezeEffect& f = loose.addComponent<FreezeEffect>();
    frames(1);
    EXPECT_TRUE(diagnostics.has(Severity::Error, "FreezeEffect: can't find SimpleVehicle"));
    f.FreezeForSeconds(1);
    EXPECT_FLOAT_EQ(loose.getComponent<RigidBody>()->mass(), f.frozenMass);
    run(1);
    EXPECT_FALSE(f.isActivated);
    EXPECT_FLOAT_EQ(loose.getComponent<RigidBody>()->mass(), 50);
    EXPECT_EQ(frozen.n, 0);  // not the player's
}

TEST_F(FreezeTest, OrbFreezesEveryCarItPassesButItsCollectorAndGoesBackOnce) {
    FreezeEffect& collector = addFrozenCar("Collector", Vec3(0, 0, 12), false);
    FreezeEffect& first = addFrozenCar("First", Vec3(0, 0, 30), true);
    FreezeEffect& second = addFrozenCar("Second", Vec3(0.5f, 0, 60), false);
    FreezeEffect& aside = addFrozenCar("Aside", Vec3(20, 0, 45), false);
    frames(1);
    SceneObject* orbObject = pool->GetObjectForType("FrozingOrb", false);
    ASSERT_NE(orbObject, nullptr);
    FrozingOrb& orb = *orbObject->getComponent<FrozingOrb>();
    orbObject->transform().setPosition(Vec3(0, 0, 5));
    orb.lifeTime = 2;
    orb.lifeTimer = 0;
    orb.isObjectAlive = true;
    orb.parentID = static_cast<int64_t>(collector.object().child("CarCollidersSet")->instanceId());

    run(1.5f, 0.02f);  // 75 m straight ahead
    EXPECT_FALSE(collector.isActivated);
    EXPECT_TRUE(first.isActivated);
    EXPECT_TRUE(second.isActivated);
    EXPECT_FALSE(aside.isActivated);
    EXPECT_FLOAT_EQ(first.timeDropPerTouch, orb.freezeTime / 6);
    EXPECT_EQ(frozen.n, 1);
    EXPECT_TRUE(orb.isObjectAlive);

    run(0.6f, 0.02f);  // past its two seconds
    EXPECT_FALSE(orb.isObjectAlive);
    EXPECT_FALSE(orbObject->activeSelf());
    EXPECT_EQ(pool->waitingCount("FrozingOrb"), 1);
    orb.KillObject();  // a second kill gives nothing back again
    EXPECT_EQ(pool->waitingCount("FrozingOrb"), 1);
}

}  // namespace
}  // namespace ironlap::testing
