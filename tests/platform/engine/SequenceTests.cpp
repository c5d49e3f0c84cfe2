/*
 * Checks when coroutine sequences and delayed calls on a component resume, and what ends them.
 * Runner's coroutines append to steps or raise counter around each wait, and the tests run an
 * exact number of 1/60 s frames and compare. A sequence is started under a name, which is also how
 * it is stopped or asked about.
 */
#include "EngineFixture.h"

namespace ironlap::testing {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    int counter = 0;
    // invokeLater finds its method by this registered name; a name that isn't registered, such as
    // "Missing", is reported as an error.
    static void describe(ComponentType<Runner>& t) { t.name("Runner").message("Tick", &Runner::Tick); }
    void Tick() { steps.push_back("tick@" + std::to_string(world().time().frameCount)); }

    Sequence Countdown() {
        steps.push_back("begin");
        co_await waitSeconds(1);
        steps.push_back("after 1 s");
        co_await nextFrame();
        steps.push_back("next frame");
    }
    // Counts before it waits, so the start itself adds one: after n frames the counter is n + 1.
    Sequence Forever() {
        for (;;) {
            ++counter;
            co_await nextFrame();
        }
    }
    // Waits before it counts, so the counter equals the physics steps that have passed since the
    // start.
    Sequence StepWaiter() {
        for (;;) {
            co_await nextPhysicsStep();
            ++counter;
        }
    }
    Sequence EndWaiter() {
        co_await endOfFrame();
        steps.push_back("end of frame " + std::to_string(world().time().frameCount));
    }
};

class SequenceTest : public EngineTest {
protected:
    // Declared before r, because members are initialised in this order and r is made from owner.
    // The World owns both objects.
    SceneObject& owner = world.createObject("Owner");
    Runner& r = owner.addComponent<Runner>();
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndSecondWaitsFollowGameTime) {
    r.startSequence("Countdown", r.Countdown());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin"}));
    frames(59);
    EXPECT_EQ(r.steps.size(), 1u);
    frames(1);  // 60 frames of 1/60 s: one second
    EXPECT_EQ(r.steps.back(), "after 1 s");
    frames(1);
    EXPECT_EQ(r.steps.back(), "next frame");
    EXPECT_FALSE(r.isSequenceRunning("Countdown"));
}

TEST_F(SequenceTest, TimeScaleZeroHoldsSecondWaitsButNotFrameWaits) {
    r.startSequence("Countdown", r.Countdown());
    r.startSequence("Forever", r.Forever());
    world.setTimeScale(0);
    frames(200);
    EXPECT_EQ(r.steps.size(), 1u);
    // One count at the start and one for each of the 200 frames.
    EXPECT_EQ(r.counter, 201);
    world.setTimeScale(1);
    frames(60);
    EXPECT_EQ(r.steps.back(), "after 1 s");
}

TEST_F(SequenceTest, StopByNameAndDeactivationEndSequences) {
    r.startSequence("Forever", r.Forever());
    r.startSequence("Countdown", r.Countdown());
    frames(3);
    r.stopSequence("Forever");
    EXPECT_FALSE(r.isSequenceRunning("Forever"));
    EXPECT_TRUE(r.isSequenceRunning("Countdown"));
    const int counted = r.counter;
    frames(3);
    EXPECT_EQ(r.counter, counted);
    owner.setActive(false);
    EXPECT_FALSE(r.isSequenceRunning("Countdown"));
    owner.setActive(true);
    // Twice the frames that the one-second wait would need, so a sequence that resumed would have
    // added a step.
    frames(120);
    EXPECT_EQ(r.steps.size(), 1u);  // never resumed
    r.stopSequence("NotRunning");   // no error
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequences) {
    r.startSequence("Forever", r.Forever());
    // owner and r must not be used after this, so the check below asks the World.
    world.destroy(owner);
    frames(2);
    EXPECT_EQ(world.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, PhysicsStepAndEndOfFrameWaits) {
    r.startSequence("Steps", r.StepWaiter());
    frames(60);
    // 60 frames make one second, which holds 50 physics steps of 0.02 s.
    EXPECT_EQ(r.counter, 50);
    r.startSequence("End", r.EndWaiter());
    EXPECT_TRUE(r.steps.empty());
    frames(1);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"end of frame 61"}));
}

TEST_F(SequenceTest, DelayedCallsRunAfterGameSecondsAndCanBeCancelled) {
    r.invokeLater("Tick", 0.5f);
    EXPECT_TRUE(r.isInvoking("Tick"));
    frames(29);
    EXPECT_TRUE(r.steps.empty());
    frames(1);
    // 0.5 s is 30 frames of 1/60 s, so the call comes in frame 30, not 29.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"tick@30"}));
    r.invokeLater("Tick", 0.1f);
    r.cancelInvoke("Tick");
    frames(20);
    EXPECT_EQ(r.steps.size(), 1u);
    DiagnosticCapture capture;
    r.invokeLater("Missing", 1);
    EXPECT_TRUE(capture.has(Severity::Error, "Delayed call 'Missing'"));
}

}  // namespace
}  // namespace ironlap::testing
