/*
 * Drives the object pool through a combat fixture: copies of a template are taken by kind name,
 * used and given back, and waiting counts, parents and active flags are compared at each stage.
 * Waiting copies lie inactive under the pool's container. Taking one activates it and detaches it,
 * and giving it back reverses both. Timed effects go through the same cycle by themselves once
 * their length has run out. The last test goes through the scene loader instead, where oversized
 * counts must fail the load with an error that names the field.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CombatFixture.h"
#include "combat/CombatComponents.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderComponents.h"

namespace ironlap::testing {
namespace {

// The kind starts with two copies, so the third request finds none waiting and a new one is made.
// That extra copy joins the pool when it is given back, which is why three wait afterwards.
TEST_F(CombatTest, PoolHandsOutOldestFirstAndGrowsWhenEmpty) {
    ObjectPool& pool = makePool({{&templateObject("Boom"), 2}});
    ASSERT_EQ(ObjectPool::instance(), &pool);
    EXPECT_EQ(pool.waitingCount("Boom"), 2);
    SceneObject* container = pool.ContainerObject.get();
    ASSERT_NE(container, nullptr);
    // Read before anything is taken, because taking a copy removes it from the container and
    // shifts the children.
    SceneObject* first = container->children()[0];
    EXPECT_EQ(container->name(), "ObjectPool");
    for (SceneObject* c : container->children()) EXPECT_FALSE(c->activeInHierarchy());

    SceneObject* a = pool.GetObjectForType("Boom", false);
    SceneObject* b = pool.GetObjectForType("Boom", false);
    SceneObject* c = pool.GetObjectForType("Boom", false);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a, first);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    for (SceneObject* o : {a, b, c}) {
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->parent(), nullptr);
        EXPECT_EQ(o->name(), "Boom");
    }
    EXPECT_EQ(pool.GetObjectForType("Boom", true), nullptr);  // onlyPooled on an empty kind

    // The return order b, c, a differs from the order of taking. A pool that handed out the latest
    // return would give a next, so getting b and then c proves a queue.
    pool.PoolObject(*b);
    pool.PoolObject(*c);
    pool.PoolObject(*a);
    EXPECT_EQ(pool.waitingCount("Boom"), 3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->parent(), container);
    EXPECT_EQ(pool.GetObjectForType("Boom", false), b);  // given back first, handed out first
    EXPECT_EQ(pool.GetObjectForType("Boom", false), c);
}

TEST_F(CombatTest, PoolSkipsUnknownKindsAndRefusesHugeCounts) {
    // 1001 is one past the accepted maximum of 1000. The entry is dropped as a whole, not cut down
    // to 1000, so "Flood" has no copies and cannot grow on demand either.
    ObjectPool& pool = makePool({{&templateObject("Bullet"), 1}, {&templateObject("Flood"), 1001}});
    EXPECT_TRUE(diagnostics.has(Severity::Error, "ObjectPoolEntry.Count: 1001"));
    EXPECT_EQ(pool.waitingCount("Flood"), 0);
    EXPECT_EQ(pool.GetObjectForType("Flood", false), nullptr);

    EXPECT_EQ(pool.GetObjectForType("HomingMissile", false), nullptr);
    // The second request for the same unknown kind must stay quiet: one error per name, so a
    // weapon firing repeatedly does not flood the log.
    EXPECT_EQ(pool.GetObjectForType("HomingMissile", false), nullptr);
    EXPECT_EQ(diagnostics.count(Severity::Error, "\"HomingMissile\""), 1);

    SceneObject& stranger = world.createObject("Stranger");
    pool.PoolObject(stranger);  // no kind of that name: stays where it is, active
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.parent(), nullptr);
}

TEST_F(CombatTest, PooledEffectPlaysAndReturnsAfterItsLength) {
    componentRegistry().add<ParticleEmitter>();
    SceneObject& proto = templateObject("CarGameExplosion1");
    ParticleEmitter& emitter = proto.addComponent<ParticleEmitter>();
    emitter.playOnAwake = false;
    emitter.burstCount = 20;
    // Particles would live 5 s, well past the 1.5 s effect, so a count of zero at the end comes
    // from the return to the pool and not from particles dying of age.
    emitter.lifetimeMin = emitter.lifetimeMax = 5;
    proto.addComponent<PooledEffect>().effectLength = 1.5f;
    ObjectPool& pool = makePool({{&proto, 1}});

    SceneObject* boom = pool.GetObjectForType("CarGameExplosion1", false);
    ASSERT_NE(boom, nullptr);
    frames(2);
    EXPECT_GT(boom->getComponent<ParticleEmitter>()->particleCount(), 0u);
    frames(80);  // about 1.37 s in all
    EXPECT_TRUE(boom->activeSelf());
    // 92 frames in all, about 1.53 s, which is just past the effect length of 1.5 s.
    frames(10);
    EXPECT_FALSE(boom->activeSelf());
    EXPECT_EQ(pool.waitingCount("CarGameExplosion1"), 1);
    EXPECT_EQ(boom->getComponent<ParticleEmitter>()->particleCount(), 0u);
}

TEST_F(CombatTest, APooledEffectBurstsWhereItWasPutNotWhereItLastLay) {
    // Callers take an effect and then place it (a car's explosion goes to the wreck): the burst
    // must come out at the new place, on the copy's first use and on the next.
    componentRegistry().add<ParticleEmitter>();
    SceneObject& proto = templateObject("CarGameExplosion1");
    ParticleEmitter& emitter = proto.addComponent<ParticleEmitter>();
    emitter.playOnAwake = false;
    emitter.burstCount = 10;
    // With no speed the particles stay where they were emitted, so their distance from the place
    // shows where the burst came out.
    emitter.speedMin = emitter.speedMax = 0;
    emitter.lifetimeMin = emitter.lifetimeMax = 5;
    proto.addComponent<PooledEffect>().effectLength = 1;
    // With a single copy, the second round of the loop has to reuse the one from the first round.
    ObjectPool& pool = makePool({{&proto, 1}});
    SceneObject& wreck = world.createObject("Wreck");
    // The two places are about 287 m apart, so a burst left at the earlier place misses the 1 m
    // limit by far.
    for (const Vec3 place : {Vec3(100, 0, 50), Vec3(-40, 2, 300)}) {
        SceneObject* boom = pool.GetObjectForType("CarGameExplosion1", false);
        ASSERT_NE(boom, nullptr);
        wreck.transform().setPosition(place);
        boom->transform().setPosition(place);
        // The effect now hangs under the wreck, so going back to the pool must also take it away
        // from a parent that is not the pool's.
        boom->setParent(&wreck, true);
        frames(2);
        ParticleEmitter& e = *boom->getComponent<ParticleEmitter>();
        ASSERT_GT(e.particleCount(), 0u);
        for (const ParticleSprite& p : e.sprites()) EXPECT_LT(glm::distance(p.position, place), 1.0f);
        frames(70);  // the effect ends and goes back to the pool
        ASSERT_EQ(pool.waitingCount("CarGameExplosion1"), 1);
    }
}

}  // namespace
}  // namespace ironlap::testing

namespace ironlap::testing {
namespace {

TEST_F(CombatTest, ASceneAskingForTooManyCopiesOrParticlesIsRefusedWithTheFieldNamed) {
    registerCombatComponents();
    registerRenderComponents();
    registerPhysicsComponents();  // the template's car has a body
    // One object that must fail to load, as JSON text, with the message expected for it: object
    // path, component and field, accepted range, and the value found.
    struct Case {
        const char* object;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "Pool", "components": [{"type": "ObjectPool"}], "children": [
            {"name": "Flood", "components": [{"type": "ObjectPoolEntry",
                "fields": {"Template": "templates/TestCar.json", "Count": 5000}}]}]})",
         "Pool/Flood: ObjectPoolEntry.Count: expected a number from 0 to 1000, got 5000"},
        {R"({"name": "Smoke", "components": [{"type": "ParticleEmitter", "fields": {"maxParticles": 20000}}]})",
         "Smoke: ParticleEmitter.maxParticles: expected a number from 0 to 10000, got 20000"},
    };
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ironlap-combat-flood-" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(file) << R"({"objects": [)" << c.object << "]}";
        // Without this, an error from the first case would still be listed while the second is
        // checked.
        diagnostics.clear();
        EXPECT_FALSE(world.loadSceneFile(file, "Flood"));
        EXPECT_TRUE(diagnostics.has(Severity::Error, c.expected));
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace ironlap::testing
