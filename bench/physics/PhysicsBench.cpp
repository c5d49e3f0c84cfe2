// Test cars driving round a ring track of 20,000 triangles: wall time per physics step.
//
//   build/release/bench/physics/bench_physics
//
// Each iteration is one World frame of one physics step (0.02 s): the cars' steering, every
// wheel's ray and tyre, the Bullet step, the pose write-back and the contact pass. The cars are
// steered by a pure-pursuit line follower and hold about 120 km/h.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestCar.h"

namespace ironlap {
namespace {

using testing::TestCar;

constexpr float kStep = 0.02f;
constexpr float kRingRadius = 300;  // m, centreline
constexpr int kSegments = 1000;     // around the ring
constexpr int kCrossCells = 10;     // across it: 8 flat cells of road, a kerb on each side
constexpr float kRoadWidth = 16;    // m

// A ring road: 1,000 × 10 quads, 20,000 triangles, the outer cells rising into kerbs.
void ringTrack(std::vector<Vec3>& vertices, std::vector<int>& triangles) {
    for (int s = 0; s < kSegments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / kSegments;
        for (int c = 0; c <= kCrossCells; ++c) {
            const float across = (static_cast<float>(c) / kCrossCells - 0.5f) * kRoadWidth;
            const float height = (c == 0 || c == kCrossCells) ? 1.0f : 0.0f;
            const float r = kRingRadius + across;
            vertices.push_back({r * std::sin(a), height, r * std::cos(a)});
        }
    }
    const int row = kCrossCells + 1;
    for (int s = 0; s < kSegments; ++s) {
        const int next = (s + 1) % kSegments;
        for (int c = 0; c < kCrossCells; ++c) {
            const int a = s * row + c, b = next * row + c;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

struct Race {
    std::unique_ptr<World> world;
    std::vector<TestCar> cars;

    explicit Race(int carCount) {
        world = std::make_unique<World>(WorldSettings{IRONLAP_SOURCE_DIR "/assets"});
        world->setFixedDeltaTime(kStep);
        world->addSystem(std::make_unique<PhysicsWorld>());
        SceneObject& track = world->createObject("Track");
        std::vector<Vec3> v;
        std::vector<int> t;
        ringTrack(v, t);
        track.addComponent<MeshCollider>().setMesh(std::move(v), std::move(t));
        for (int i = 0; i < carCount; ++i) {
            // Spread round the ring, two abreast, all driving clockwise seen from above.
            const float a = 2 * kPi * static_cast<float>(i / 2) / static_cast<float>((carCount + 1) / 2);
            const float r = kRingRadius + ((i % 2) ? 3.0f : -3.0f);
            const Vec3 at{r * std::sin(a), TestCar::kRideHeight, r * std::cos(a)};
            const Vec3 heading{std::cos(a), 0, -std::sin(a)};
            cars.push_back(TestCar::build(*world, at, quatLookRotation(heading)));
        }
        for (int i = 0; i < 250; ++i) step();  // settle and get up to speed
    }

    void step() {
        for (TestCar& car : cars) steer(car);
        world->runFrame(kStep);
    }

    // Pure pursuit of a point 25 m ahead on the car's own circle.
    static void steer(TestCar& car) {
        const Vec3 p = car.root->transform().position();
        const float r = std::hypot(p.x, p.z);
        const float a =
            std::atan2(p.x, p.z) + 25 / kRingRadius;  // clockwise seen from above: the angle grows
        const Vec3 target{r * std::sin(a), p.y, r * std::cos(a)};
        const Vec3 local = car.root->transform().inverseTransformPoint(target);
        const float steer = std::atan2(2 * TestCar::kWheelbase * local.x, glm::dot(local, local)) * kRadToDeg;
        const float torque = car.speedKmh() < 120 ? 2000.0f : 600.0f;
        car.drive(torque, 0, std::clamp(steer, -15.0f, 15.0f));
    }
};

void BM_CarsOnTrack(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    for (auto _ : state) race.step();
    float speed = 0;
    for (const TestCar& c : race.cars) speed += c.speedKmh();
    state.counters["cars"] = static_cast<double>(race.cars.size());
    state.counters["mean_kmh"] = speed / static_cast<float>(race.cars.size());
    state.counters["us_per_car"] =
        benchmark::Counter(static_cast<double>(race.cars.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarsOnTrack)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same without the World's frame around the physics step.
void BM_PhysicsStepOnly(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = *PhysicsWorld::of(*race.world);
    for (auto _ : state) {
        for (TestCar& car : race.cars) Race::steer(car);
        physics.simulate(*race.world, kStep);
    }
}
BENCHMARK(BM_PhysicsStepOnly)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);

// Twenty-four wheel-length rays against the track alone.
void BM_WheelRays(benchmark::State& state) {
    Race race(0);
    PhysicsWorld& physics = *PhysicsWorld::of(*race.world);
    RayHit hit;
    for (auto _ : state)
        for (int i = 0; i < 24; ++i) {
            const float a = 0.26f * static_cast<float>(i);
            benchmark::DoNotOptimize(physics.rayCast(
                {kRingRadius * std::sin(a), 0.6f, kRingRadius * std::cos(a)}, {0, -1, 0}, 0.65f, hit));
        }
}
BENCHMARK(BM_WheelRays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ironlap

BENCHMARK_MAIN();
