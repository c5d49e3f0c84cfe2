// The pool, the gun, the health and a pickup in steady state: how long a hand-out and give-back, a
// shot and a hit, a pickup collected and come back take, and how many heap allocations each makes
// (the "allocs" counter; 0 is the aim once a race runs).

#include <benchmark/benchmark.h>

#include "combat/CarHealth.h"
#include "combat/FreezeEffect.h"
#include "combat/FrozingOrb.h"
#include "combat/MachineGun.h"
#include "combat/ManualNitro.h"
#include "combat/NitroController.h"
#include "combat/ObjectPool.h"
#include "combat/PooledEffect.h"
#include "combat/RepairPersentsBonus.h"
#include "combat/TrailLight.h"
#include "core/CustomEventHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "support/AllocationCount.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A world with a pool of explosions (three emitters and a pooled effect each).
struct PoolWorld {
    DiagnosticCapture quiet;
    World world;
    ObjectPool* pool = nullptr;
    PoolWorld() {
        SceneObject& proto = world.createDormantObject("CarGameExplosion1", nullptr);
        for (int i = 0; i < 3; ++i) {
            SceneObject& part = world.createDormantObject("Part", &proto);
            part.addComponent<ParticleEmitter>().playOnAwake = false;
        }
        proto.addComponent<PooledEffect>();
        SceneObject& poolObject = world.createObject("Pool");
        SceneObject& entry = world.createObject("Explosions", &poolObject);
        ObjectPoolEntry& e = entry.addComponent<ObjectPoolEntry>();
        e.Template.prototype.reset(&proto);
        e.Count = 12;
        pool = &poolObject.addComponent<ObjectPool>();
        world.runFrame(kFrame);
    }
};

void BM_PoolHandOutAndGiveBack(benchmark::State& state) {
    PoolWorld w;
    for (int i = 0; i < 100; ++i) {
        SceneObject* o = w.pool->GetObjectForType("CarGameExplosion1", false);
        w.world.runFrame(kFrame);
        w.pool->PoolObject(*o);
    }
    const long before = testing::allocationCount();
    for (auto _ : state) {  // a hand-out, a frame with the effect playing, the give-back
        SceneObject* o = w.pool->GetObjectForType("CarGameExplosion1", false);
        w.world.runFrame(kFrame);
        w.pool->PoolObject(*o);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolHandOutAndGiveBack);

/// A shooter and a target 6 m ahead, the gun firing.
void BM_GunShotAndHit(benchmark::State& state) {
    DiagnosticCapture quiet;
    World world;
    CustomEventHandler::clearAll();
    SceneObject& shooter = world.createObject("Shooter");
    shooter.addComponent<RigidBody>();
    shooter.addComponent<CarHealth>();
    SceneObject& turret = world.createObject("Turret", &shooter);
    SceneObject& muzzle = world.createObject("Muzzle", &turret);
    SceneObject& tracer = world.createObject("Tracer", &turret);
    MachineGun& gun = turret.addComponent<MachineGun>();
    gun.firehole = &muzzle;
    gun.tracer = &tracer;
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition(Vec3(0, 0, 6));
    CarHealth& health = target.addComponent<CarHealth>();
    health.HP_MAX = health.HP_CUR = 1e30f;
    world.runFrame(kFrame);
    gun.SetNewTargetTransform(&target);
    for (int i = 0; i < 100; ++i) gun.Shoot();
    const long before = testing::allocationCount();
    for (auto _ : state) {
        gun.ammo = 50;
        gun.Shoot();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
    CustomEventHandler::clearAll();
}
BENCHMARK(BM_GunShotAndHit);

/// A car with its freeze, and a pool of snow and of orbs.
struct FreezeWorld {
    DiagnosticCapture quiet;
    World world;
    ObjectPool* pool = nullptr;
    FreezeEffect* freeze = nullptr;
    FreezeWorld() {
        SceneObject& snow = world.createDormantObject(FreezeEffect::kSnowTrailKind, nullptr);
        snow.addComponent<ParticleEmitter>().playOnAwake = false;
        SceneObject& orb = world.createDormantObject("FrozingOrb", nullptr);
        orb.addComponent<FrozingOrb>();
        orb.addComponent<PooledObject>();
        SceneObject& poolObject = world.createObject("Pool");
        for (SceneObject* proto : {&snow, &orb}) {
            ObjectPoolEntry& e =
                world.createObject(proto->name(), &poolObject).addComponent<ObjectPoolEntry>();
            e.Template.prototype.reset(proto);
            e.Count = 2;
        }
        pool = &poolObject.addComponent<ObjectPool>();
        SceneObject& car = world.createObject("Car");
        car.addComponent<RigidBody>().setMass(1200);
        freeze = &car.addComponent<FreezeEffect>();
        world.runFrame(kFrame);
    }
};

/// Frames of a frozen car (its snow playing, its count-down stepping): nothing allocated.
void BM_FrozenCarFrame(benchmark::State& state) {
    FreezeWorld w;
    w.freeze->FreezeForSeconds(1e9f);
    if (!w.freeze->freezeEffect) state.SkipWithError("no snow on the frozen car");
    for (int i = 0; i < 100; ++i) w.world.runFrame(kFrame);
    const long before = testing::allocationCount();
    for (auto _ : state) w.world.runFrame(kFrame);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrozenCarFrame);

/// A whole freeze, from the freeze to its end: the count-down's timed sequence takes one block.
void BM_FreezeAndThaw(benchmark::State& state) {
    FreezeWorld w;
    for (int i = 0; i < 10; ++i) {
        w.freeze->FreezeForSeconds(0.5f);
        for (int f = 0; f < 31; ++f) w.world.runFrame(kFrame);
    }
    const long before = testing::allocationCount();
    for (auto _ : state) {
        w.freeze->FreezeForSeconds(0.5f);
        for (int f = 0; f < 31; ++f) w.world.runFrame(kFrame);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FreezeAndThaw);

/// Frames of a freezing orb in flight: nothing allocated.
void BM_OrbFlightFrame(benchmark::State& state) {
    FreezeWorld w;
    SceneObject* orb = w.pool->GetObjectForType("FrozingOrb", false);
    if (!orb) {
        state.SkipWithError("no orb in the pool");
        return;
    }
    orb->getComponent<FrozingOrb>()->lifeTime = 1e9f;
    for (int i = 0; i < 100; ++i) w.world.runFrame(kFrame);
    const long before = testing::allocationCount();
    for (auto _ : state) w.world.runFrame(kFrame);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OrbFlightFrame);
/// A frame with both nitros boosting: the player's gauge draining in its steps (a gauge that
/// never runs dry), the camera's field of view and blur following it, and a computer car's
/// pickup boost with its flare flickering.
void BM_NitroBoostFrame(benchmark::State& state) {
    DiagnosticCapture quiet;
    World world;
    CustomEventHandler::clearAll();
    SceneObject& cam = world.createObject("MainCamera");
    cam.addComponent<Camera>();
    cam.addComponent<MotionBlur>();
    auto car = [&](const char* name, bool player) -> SimpleVehicle& {
        SceneObject& o = world.createObject(name);
        SimpleVehicle& v = o.addComponent<SimpleVehicle>();
        v.ControlledByPlayer = player;
        v.underControl = false;
        o.addComponent<ManualNitro>().useTime = 1e9f;
        o.addComponent<NitroController>().AutoNitroTime = 1e9f;
        SceneObject& exhaust = world.createObject("Nitro", &o);
        TrailLight& light = exhaust.addComponent<TrailLight>();
        light.trail.reset(&exhaust.addComponent<TrailRenderer>());
        light.flare.reset(&world.createObject("Flare", &exhaust).addComponent<MeshRenderer>());
        return v;
    };
    SimpleVehicle& player = car("Player", true);
    SimpleVehicle& bot = car("Bot", false);
    world.runFrame(kFrame);
    player.isStarted = bot.isStarted = true;
    player.object().send("NitroButtonPressed");
    bot.object().send("AutoNitroStart");
    for (int i = 0; i < 100; ++i) world.runFrame(kFrame);
    const long before = testing::allocationCount();
    for (auto _ : state) world.runFrame(kFrame);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
    CustomEventHandler::clearAll();
}
BENCHMARK(BM_NitroBoostFrame);
/// A repair pickup with its sounds and pooled flashes, collected by a car and come back after a
/// short cool-down, the flashes back in the pool: a whole round of a pickup's life. The silent
/// sound backend keeps a record of every sound it is asked to play (two allocations a sound, four
/// a round); with the pickup's sounds left out the round allocates nothing.
void BM_PickupCollectedAndBack(benchmark::State& state) {
    DiagnosticCapture quiet;
    World world;
    world.addSystem(std::make_unique<AudioSystem>());
    SceneObject& poolObject = world.createObject("Pool");
    for (const char* kind : {"PickupBonus", "RespawnBonus"}) {
        SceneObject& proto = world.createDormantObject(kind, nullptr);
        SceneObject& part = world.createDormantObject("Particles", &proto);
        part.addComponent<ParticleEmitter>().playOnAwake = false;
        proto.addComponent<PooledEffect>().effectLength = 0.05f;
        ObjectPoolEntry& e = world.createObject(kind, &poolObject).addComponent<ObjectPoolEntry>();
        e.Template.prototype.reset(&proto);
        e.Count = 2;
    }
    poolObject.addComponent<ObjectPool>();
    SceneObject& car = world.createObject("Car");
    CarHealth& health = car.addComponent<CarHealth>();
    health.HP_MAX = health.HP_CUR = 1e30f;
    SceneObject& colliders = world.createObject("CarCollidersSet", &car);
    Component& body = world.createObject("Body", &colliders).addComponent<PooledObject>();
    SceneObject& pickupObject = world.createObject("Repair");
    RepairPersentsBonus& repair = pickupObject.addComponent<RepairPersentsBonus>();
    pickupObject.addComponent<SoundSource>();
    SceneObject& graphic = world.createObject("Graphic", &pickupObject);
    graphic.addComponent<MeshRenderer>();
    repair.graphicObject = &graphic;
    repair.isActive = true;
    repair.coolDownTime = 0.05f;
    repair.pickupSound = "sounds/coin.wav";
    repair.respawnSound = "sounds/respawn.wav";
    world.runFrame(kFrame);
    auto round = [&] {
        repair.ClearLastTriggeredID();  // the same car again at once
        ComponentHooks::triggerEnter(repair, body);
        for (int i = 0; i < 6; ++i) world.runFrame(kFrame);
    };
    for (int i = 0; i < 100; ++i) round();
    const long before = testing::allocationCount();
    for (auto _ : state) round();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
    if (!repair.isActive || repair.timesCollected < 100) state.SkipWithError("the pickup did not come back");
}
BENCHMARK(BM_PickupCollectedAndBack);

}  // namespace
}  // namespace ironlap

BENCHMARK_MAIN();
