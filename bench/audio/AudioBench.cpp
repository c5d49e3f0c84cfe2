// The game's sound in steady state: a frame of six engines following their cars (pitch on the
// torque curve, gear-change cross-fades) with the player's cues, on the silent recorder (what the
// simulator runs) and on OpenAL's loopback device (what the game mixes, here into memory); how
// long a frame takes and how many heap allocations it makes (the "allocs" counter).

#include <benchmark/benchmark.h>

#include "audio/CarSoundController.h"
#include "audio/PlayerSFX.h"
#include "core/CustomEventHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "support/AllocationCount.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Six cars racing (their gear and curve moved by the benchmark), the player's cues, a sound output.
struct SoundWorld {
    DiagnosticCapture quiet;
    World world;
    OpenAlBackend* loopback = nullptr;
    std::vector<SimpleVehicle*> cars;
    int frame = 0;

    explicit SoundWorld(bool mixed) {
        CustomEventHandler::clearAll();
        std::unique_ptr<AudioBackend> out;
        if (mixed) {
            auto device = OpenAlBackend::openLoopback(48000);
            loopback = device.get();
            out = std::move(device);
        }
        AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(std::move(out)));
        std::vector<float> tone(22050);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.3f * std::sin(2 * kPi * 100 * static_cast<float>(i) / 22050);
        audio.addClip(SoundClip::fromSamples("loop", tone, 22050));
        for (int i = 0; i < 6; ++i) {
            SceneObject& car = world.createObject("Car" + std::to_string(i));
            car.transform().setPosition(Vec3(static_cast<float>(i) * 4, 0, static_cast<float>(i) * 6));
            SimpleVehicle& v = car.addComponent<SimpleVehicle>();
            v.ControlledByPlayer = i == 0;
            v.underControl = false;
            v.FakeGearRatio = {0.1f, 0.15f, 0.2f, 0.24f, 0.27f, 0.28f, 0.3f, 0.32f};
            v.fakeCurrentGear = 0;
            CarSoundController& s =
                world.createObject("EngineSound", &car).addComponent<CarSoundController>();
            s.warmingEngineSound = s.engine1Sound = s.engine2Sound = s.engine3Sound = s.engine4Sound =
                s.engine5Sound = s.respawnSound = s.ricochetSound = s.bulletHitAudio = "loop";
            cars.push_back(&v);
        }
        PlayerSFX& sfx = world.createObject("PlayerSFX").addComponent<PlayerSFX>();
        sfx.nitroPitchSound = sfx.nitroStartSound = sfx.coinCollectedSound = "loop";
        run(1);
        for (SimpleVehicle* v : cars) v->CountDownStarted();
        CustomEventHandler::CountDownFinished.raise();
    }
    ~SoundWorld() { CustomEventHandler::clearAll(); }

    /// Frames of a race: the curve climbs, a car changes gear every 40 frames (one of the six
    /// every 7 frames or so), the speed passes the top speed now and then.
    void run(int frames, bool shifts = true) {
        for (int i = 0; i < frames; ++i, ++frame) {
            for (size_t c = 0; c < cars.size(); ++c) {
                SimpleVehicle& v = *cars[c];
                const int t = frame + static_cast<int>(c) * 7;
                if (shifts) v.fakeCurrentGear = 1 + (t / 40) % 5;
                v.currentAccelerationCurveValue = static_cast<float>(t % 40) / 40;
                v.carSpeed = 100 + static_cast<float>(t % 120);
            }
            world.runFrame(kFrame);
            if (loopback) benchmark::DoNotOptimize(loopback->render(800));
        }
    }
};

/// `state.range(0)`: 0 the recorder, 1 the loopback mix; `state.range(1)`: 1 with gear changes.
void BM_SixEnginesAFrame(benchmark::State& state) {
    SoundWorld w(state.range(0) != 0);
    const bool shifts = state.range(1) != 0;
    w.run(400, shifts);  // every gear and cross-fade has run once
    CustomEventHandler::PlayerNitroActivated.raise();
    w.run(200, shifts);
    const long before = testing::allocationCount();
    for (auto _ : state) w.run(1, shifts);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SixEnginesAFrame)
    ->ArgNames({"mixed", "shifts"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1});

}  // namespace
}  // namespace ironlap

BENCHMARK_MAIN();
