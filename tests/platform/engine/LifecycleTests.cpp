/*
 * Checks the order in which a World calls the hooks of its components, and how time, activation,
 * destruction, copying and scene loads affect its objects. Where order matters, a Probe writes
 * "<object>.<hook>" into the fixture's log, and the test compares whole logs or counts entries.
 * New components are created and enabled first, started at the next frame, and then get physics
 * steps before frame updates. Clearing the log marks the moment from which entries count.
 * Destruction waits for the end of a frame, so tests run one before they look at its effects.
 */
#include "EngineFixture.h"

namespace ironlap::testing {
namespace {

// Adds an object from inside a frame update, while the World is running updates, which is the
// awkward moment to grow its set of components.
class Spawner : public Component {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void frameUpdate() override {
        // One child is enough: without this the second frame would create another "Spawned".
        if (spawned_) return;
        spawned_ = true;
        SceneObject& child = world().createObject("Spawned");
        Probe& p = child.addComponent<Probe>();
        p.log = log;
    }

private:
    bool spawned_ = false;
};

TEST_F(EngineTest, LoadedObjectsAreCreatedAndEnabledBeforeAnyStart) {
    // Build a staged tree the way the loader does, then bring it to life at once.
    SceneObject& a = world.createDormantObject("A", nullptr);
    // Dormant objects run no hooks yet, so probe can connect the log before created is called and
    // no entry is lost.
    SceneObject& b = world.createDormantObject("B", &a);
    probe(a);
    probe(b);
    world.makeLive({&a});
    // The parent is created and enabled completely before its child, and no start appears until a
    // frame runs.
    EXPECT_EQ(log, (std::vector<std::string>{"A.created", "A.enable", "B.created", "B.enable"}));
    world.runFrame(0.02f);
    // Start comes before the first physics step and before the first frame update.
    ASSERT_GE(log.size(), 7u);
    // Entries 0 to 3 come from makeLive. The frame of 0.02 s is exactly one physics step, and both
    // starts come before it.
    EXPECT_EQ(log[4], "A.start");
    EXPECT_EQ(log[5], "B.start");
    EXPECT_EQ(log[6], "A.physics");
    frames(3);
    EXPECT_EQ(countOf("A.start"), 1);
}

TEST_F(EngineTest, PhysicsStepsRunAtTheFixedStepBeforeFrameUpdates) {
    Probe& p = probe(world.createObject("P"));
    frames(60);  // one second at 60 fps, step 0.02 s: 50 steps
    EXPECT_EQ(p.physicsSteps, 50);
    EXPECT_EQ(p.frames, 60);
    EXPECT_FLOAT_EQ(p.lastPhysicsDelta, 0.02f);
    EXPECT_NEAR(world.time().time, 1.0, 1e-4);
    // A frame with less than a step of time runs no physics step.
    log.clear();
    // The second just run divides evenly into steps, so almost no time is carried over and 0.005 s
    // can't complete one.
    world.runFrame(0.005f);
    EXPECT_EQ(countOf("P.physics"), 0);
}

TEST_F(EngineTest, TimeScaleZeroStopsPhysicsAndGameTime) {
    Probe& p = probe(world.createObject("P"));
    // Ten frames are 0.1667 s: eight steps, with about 0.0067 s carried over.
    frames(10);
    const int steps = p.physicsSteps;
    const double t = world.time().time;
    world.setTimeScale(0);
    frames(30);
    EXPECT_EQ(p.physicsSteps, steps);
    // Exact equality is right here: with scale 0 nothing is added to game time, so there is no
    // rounding to allow for.
    EXPECT_EQ(world.time().time, t);
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_GT(world.time().unscaledDeltaTime, 0.0f);
    world.setTimeScale(0.5f);
    frames(60);  // half a game second: 25 steps
    // The carried 0.0067 s and the new 0.5 s make 0.5067 s: 25 steps with the same rest. That rest
    // keeps the count clear of a rounding edge.
    EXPECT_EQ(p.physicsSteps, steps + 25);
}

TEST_F(EngineTest, LongFramesAreCutToTheMaximumFrameTime) {
    Probe& p = probe(world.createObject("P"));
    world.runFrame(5.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maximumDeltaTime);
    // Uncut, five seconds would ask for 250 steps in a single frame.
    EXPECT_LE(p.physicsSteps, 8);
}

TEST_F(EngineTest, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    SceneObject& root = world.createObject("Root");
    SceneObject& child = world.createObject("Child", &root);
    probe(root);
    Probe& c = probe(child);
    frames(1);
    log.clear();
    root.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the object's own switch, while activeInHierarchy also needs every parent to be
    // active. Turning off the root must not touch the child's switch, or turning it on again could
    // not restore the child.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"Root.disable", "Child.disable"}));
    frames(2);
    EXPECT_EQ(countOf("Child.frame"), 0);
    root.setActive(true);
    EXPECT_EQ(countOf("Child.enable"), 1);
    c.setEnabled(false);
    // The first disable came from the root, the second from the component's own switch.
    EXPECT_EQ(countOf("Child.disable"), 2);
    frames(1);
    EXPECT_EQ(countOf("Child.frame"), 0);
    c.setEnabled(true);
    frames(1);
    EXPECT_EQ(countOf("Child.start"), 0);  // started before the log was cleared: never again
}

TEST_F(EngineTest, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
    SceneObject& o = world.createObject("Late");
    o.setActive(false);
    probe(o);
    // Not even created runs while the object is inactive. Code that relies on created having run
    // must therefore wait for the first activation.
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Late.created", "Late.enable"}));
}

TEST_F(EngineTest, SpawnedDuringUpdateStartsBeforeItsFirstUpdateNotInTheSameFrame) {
    SceneObject& s = world.createObject("Spawner");
    s.addComponent<Spawner>().log = &log;
    frames(1);
    EXPECT_NE(world.find("Spawned"), nullptr);
    // The child exists after the first frame, but its updates begin with the next one, after its
    // start.
    EXPECT_EQ(countOf("Spawned.frame"), 0);
    frames(1);
    const auto start = std::find(log.begin(), log.end(), "Spawned.start");
    const auto frame = std::find(log.begin(), log.end(), "Spawned.frame");
    ASSERT_NE(start, log.end());
    EXPECT_LT(start, frame);
}

TEST_F(EngineTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    SceneObject& a = world.createObject("A");
    SceneObject& b = world.createObject("B", &a);
    probe(a);
    probe(b);
    Ref<SceneObject> refB(&b);
    frames(1);
    log.clear();
    world.destroy(a);
    // The reference holds until the frame ends, but find already hides the object. Code that keeps
    // a pointer during the frame stays valid, while new lookups no longer meet it.
    EXPECT_TRUE(refB);  // still there until the end of the frame
    EXPECT_EQ(world.find("A"), nullptr);
    frames(1);
    EXPECT_FALSE(refB);
    EXPECT_EQ(countOf("A.destroyed"), 1);
    EXPECT_EQ(countOf("B.destroyed"), 1);
    // The frame that removes A does not update it any more, and B goes with its parent without a
    // destroy of its own.
    EXPECT_EQ(countOf("A.frame"), 0);
    EXPECT_EQ(world.liveComponentCount(), 0u);
}

TEST_F(EngineTest, FindsObjectsAndComponents) {
    SceneObject& cars = world.createObject("Cars");
    SceneObject& car = world.createObject("Car1", &cars);
    SceneObject& body = world.createObject("Body", &car);
    Probe& p = probe(car);
    // A bare name is found at any depth, while a name with slashes is followed as a path from
    // parent to child.
    EXPECT_EQ(world.find("Car1"), &car);
    EXPECT_EQ(world.find("Cars/Car1/Body"), &body);
    EXPECT_EQ(body.getComponentInParent<Probe>(), &p);
    EXPECT_EQ(cars.getComponentInChildren<Probe>(), &p);
    EXPECT_EQ(world.findComponent<Probe>(), &p);
    car.setActive(false);
    EXPECT_EQ(world.find("Car1"), nullptr);
    EXPECT_EQ(cars.getComponentInChildren<Probe>(), nullptr);
    // The argument true includes inactive objects, which the searches above leave out.
    EXPECT_EQ(cars.getComponentInChildren<Probe>(true), &p);
}

// An interface that is not a component, found on the component that implements it (a car's health).
class Status {
public:
    virtual ~Status() = default;
    virtual bool ok() const = 0;
};
class StatusProbe : public Probe, public Status {
public:
    bool ok() const override { return true; }
};

TEST_F(EngineTest, FindsTheComponentImplementingAnInterface) {
    SceneObject& car = world.createObject("Car");
    probe(car);
    // A plain Probe is not a Status, so the search passes over it and gives null.
    EXPECT_EQ(car.componentImplementing<Status>(), nullptr);
    StatusProbe& first = car.addComponent<StatusProbe>();
    StatusProbe& second = car.addComponent<StatusProbe>();
    EXPECT_EQ(car.componentImplementing<Status>(), &first);
    // Destroys one component and leaves its object alive. As with objects, it is gone only after
    // the frame, and then the next match in order of adding is found.
    world.destroy(first);
    frames(1);
    EXPECT_EQ(car.componentImplementing<Status>(), &second);
}

TEST_F(EngineTest, InstantiateCopiesTreeValuesAndRemapsInnerReferences) {
    // Holds one reference out of the copied tree and one into it, because instantiate must treat
    // the two differently.
    class Linker : public Component {
    public:
        Ref<SceneObject> target;
        Ref<Probe> probeRef;
        static void describe(ComponentType<Linker>& t) {
            t.name("Linker").field("target", &Linker::target).field("probeRef", &Linker::probeRef);
        }
    };
    SceneObject& proto = world.createObject("Proto");
    SceneObject& inner = world.createObject("Inner", &proto);
    SceneObject& outside = world.createObject("Outside");
    Probe& p = probe(inner);
    p.value = 42;
    Linker& l = proto.addComponent<Linker>();
    l.target = &outside;
    l.probeRef = &p;
    SceneObject& copy = world.instantiate(proto, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    Linker* lc = copy.getComponent<Linker>();
    Probe* pc = copy.child("Inner")->getComponent<Probe>();
    ASSERT_TRUE(lc && pc);
    EXPECT_EQ(pc->value, 42);
    EXPECT_EQ(lc->target.get(), &outside);  // outside the tree: the same object
    // If this still pointed to the original Probe, each copy would act on its prototype's parts.
    EXPECT_EQ(lc->probeRef.get(), pc);      // inside the tree: the copy
    EXPECT_EQ(copy.transform().position(), Vec3(5, 0, 0));
}

TEST_F(EngineTest, KeptObjectsSurviveSceneLoads) {
    SceneObject& keep = world.createObject("Keep");
    world.createObject("Drop");
    world.keepAcrossScenes(keep);
    // The load is complete when the call returns, so no frame is needed before the checks.
    ASSERT_TRUE(world.loadSceneNow("Empty"));
    EXPECT_NE(world.find("Keep"), nullptr);
    EXPECT_EQ(world.find("Drop"), nullptr);
    EXPECT_EQ(world.sceneName(), "Empty");
}

}  // namespace
}  // namespace ironlap::testing
