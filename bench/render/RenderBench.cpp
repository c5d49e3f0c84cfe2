// Frames per second of a race-sized scene (about 300 draw items, smoke, a trail, HUD text) at
// 1280x720: drawn by OpenGL into a window (run under Xvfb with Mesa's llvmpipe for the software
// figure), and the same scene's CPU cost with the null backend.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render/bench_render

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "RaceScene.h"
#include "platform/engine/Diagnostics.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/Window.h"

namespace ironlap::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void reportScene(benchmark::State& state, const RaceScene& scene, const RenderStats& stats) {
    state.counters["draw_items"] = scene.drawItems;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["scene_batches"] = stats.sceneBatches;
    state.counters["shadow_batches"] = stats.shadowBatches;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
}

void RaceFrameOpenGl(benchmark::State& state) {
    WindowSettings ws;
    ws.width = 1280;
    ws.height = 720;
    ws.vsync = false;
    ws.resizable = false;
    ws.openGlEs = state.range(1) != 0;
    auto window = Window::open(ws);
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    GlBackendSettings bs;
    bs.shadowMapSize = static_cast<int>(state.range(0));
    auto backend = GlRenderBackend::create(*window, bs);
    if (!backend) {
        state.SkipWithError("the OpenGL backend did not start");
        return;
    }
    World world;
    RenderSystem& render = world.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
    RaceScene scene = buildRaceScene(world);
    float t = 0;
    for (int i = 0; i < 30; ++i) {  // warm up: uploads, smoke built up
        animateRaceScene(scene, world, t += kFrame);
        world.runFrame(kFrame);
        window->swap();
    }
    for (auto _ : state) {
        window->pollEvents();
        animateRaceScene(scene, world, t += kFrame);
        world.runFrame(kFrame);
        window->swap();
    }
    glFinish();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    reportScene(state, scene, render.stats());
    state.SetLabel(window->describeContext());
}
BENCHMARK(RaceFrameOpenGl)
    ->ArgNames({"shadow_map", "es"})
    ->Args({2048, 0})
    ->Args({0, 0})
    ->Args({2048, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

void RaceFrameNullBackend(benchmark::State& state) {
    World world;
    RenderSystem& render =
        world.addSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>()));
    RaceScene scene = buildRaceScene(world);
    float t = 0;
    for (auto _ : state) {
        animateRaceScene(scene, world, t += kFrame);
        world.runFrame(kFrame);
    }
    reportScene(state, scene, render.stats());
}
BENCHMARK(RaceFrameNullBackend)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ironlap::bench

BENCHMARK_MAIN();
