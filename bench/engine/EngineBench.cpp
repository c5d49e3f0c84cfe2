// Engine costs: the frame loop, by-name broadcasts and timed sequences.
#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

namespace ironlap {
namespace {

class Spinner : public Component {
public:
    float angle = 0;
    int hits = 0;
    static void describe(ComponentType<Spinner>& t) {
        t.name("Spinner").message("OnRespawn", &Spinner::OnRespawn);
    }
    void OnRespawn() { ++hits; }

protected:
    void frameUpdate() override { angle += 20.0f * world().time().deltaTime; }
    void physicsStep() override { angle *= 0.999f; }
};

class Idle : public Component {};

// 10,000 components on 1,000 objects, a third with per-frame work; one frame of 1/60 s.
void BM_FrameLoop10kComponents(benchmark::State& state) {
    World world;
    for (int o = 0; o < 1000; ++o) {
        SceneObject& obj = world.createObject("O" + std::to_string(o));
        for (int c = 0; c < 10; ++c) {
            if (c % 3 == 0)
                obj.addComponent<Spinner>();
            else
                obj.addComponent<Idle>();
        }
    }
    world.runFrame(1.0f / 60);
    for (auto _ : state) world.runFrame(1.0f / 60);
    state.counters["components"] = static_cast<double>(world.liveComponentCount());
}
BENCHMARK(BM_FrameLoop10kComponents)->Unit(benchmark::kMicrosecond);

// A car-like tree of 100 objects with two components each; one broadcast from the root.
void BM_BroadcastCarTree100(benchmark::State& state) {
    World world;
    SceneObject& root = world.createObject("Car");
    std::vector<SceneObject*> nodes{&root};
    for (int i = 1; i < 100; ++i) {
        SceneObject& o = world.createObject("N" + std::to_string(i), nodes[static_cast<size_t>(i - 1) / 4]);
        nodes.push_back(&o);
    }
    for (SceneObject* n : nodes) {
        n->addComponent<Spinner>();
        n->addComponent<Idle>();
    }
    static const MessageName kOnRespawn("OnRespawn");
    for (auto _ : state) benchmark::DoNotOptimize(root.broadcast(kOnRespawn));
}
BENCHMARK(BM_BroadcastCarTree100)->Unit(benchmark::kNanosecond);

class Waiter : public Component {
public:
    long resumed = 0;
    Sequence Loop() {
        for (;;) {
            ++resumed;
            co_await nextFrame();
        }
    }
};

// 1,000 sequences waiting a frame; the time per resume.
void BM_ResumeWaitingSequence(benchmark::State& state) {
    World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) {
        Waiter& w = world.createObject("W").addComponent<Waiter>();
        w.startSequence("Loop", w.Loop());
        waiters.push_back(&w);
    }
    // Subtract the frame's own cost: an empty frame is measured by the loop benchmark above.
    for (auto _ : state) world.runFrame(0.001f);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_ResumeWaitingSequence)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ironlap

BENCHMARK_MAIN();
