#pragma once
// The race world that the game's test fixtures build on: a World reading its files from a chosen
// folder, a fresh in-memory settings store, the game event bus cleared, every diagnostic
// captured, and the race's containers as the scenes have them: the registry on "TrackData" and
// its "Waypoints", "Cars" and "Bonuses". Helpers lay waypoints, add cars and pickups and run
// frames. It is no GoogleTest fixture itself (RaceTest.h makes it one), so that benchmarks can
// build the same world.
//
//   buildRectangle();
//   SimpleVehicle& car = addCar("Car", {0, 0, 0});
//   collect();          // the registry lists what was built after its creation
//   frames(10);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestDoubles.h"
#include "core/CustomEventHandler.h"
#include "core/SharedTypes.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/SettingsStore.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {

/// What a race world is built with.
struct RaceWorldSettings {
    /// The folder the World loads scenes, templates, meshes and sounds from.
    std::string assets = IRONLAP_SOURCE_DIR "/assets";
};

/// What addCar puts on a car besides its SimpleVehicle.
struct CarOptions {
    bool rigidBody = true;
    bool health = true;  ///< a TestHealth
    bool player = false;
};

/// Installs a fresh in-memory settings store for its lifetime and then puts the previous one back.
class ScopedMemoryStore {
public:
    ScopedMemoryStore();
    ~ScopedMemoryStore();
    ScopedMemoryStore(const ScopedMemoryStore&) = delete;
    ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;

private:
    std::unique_ptr<SettingsStore> previous_;
};

class RaceWorld {
public:
    explicit RaceWorld(const RaceWorldSettings& settings = {});
    virtual ~RaceWorld();
    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;

    // Declared in the order they are needed: the stand-ins' log, the store and the capture outlive
    // the World, whose teardown may still call, read and report.
    CallLog calls;  ///< what the screens, results, volumes and adverts stand-ins were asked
    ScopedMemoryStore store;
    /// Every diagnostic of the test; a test that looks at a few opens its own capture inside it.
    std::unique_ptr<DiagnosticCapture> diagnostics = std::make_unique<DiagnosticCapture>();
    World world;
    SceneObject& trackObject;
    SceneObject& waypointRoot;
    SceneObject& carsRoot;
    SceneObject& bonusesRoot;
    TrackData* track = nullptr;     ///< the registry, on trackObject, with the three containers
    std::vector<SceneObject*> wps;  ///< the waypoints laid by buildLoop, in track order

    /// A closed loop of waypoints, each facing the next.
    void buildLoop(const std::vector<Vec3>& points, float roadWidth = 10, int softBrake = 0,
                   int hardBrake = 0);
    /// A 400 m by 200 m rectangle of eight waypoints, driven clockwise seen from above.
    void buildRectangle(float roadWidth = 12);
    /// A car under carsRoot at `position`, turned by `yawDegrees`, tagged "Vehicle", on the registry.
    SimpleVehicle& addCar(const std::string& name, Vec3 position, float yawDegrees = 0,
                          CarOptions options = {});
    /// A pickup under bonusesRoot, ahead of waypoint `forwardWaypoint`.
    TestPickup& addPickup(Vec3 position, int forwardWaypoint, BonusType kind = BonusType::Nitro);
    /// The registry lists the waypoints, pickups and cars again.
    void collect();

    /// Runs `n` frames of `dt` seconds.
    void frames(int n, float dt = kFrame);
    /// Runs `n` frames of one physics step each.
    void steps(int n) { frames(n, step()); }
    /// The physics step, s.
    float step() const { return world.time().fixedDeltaTime; }
    /// Runs frames until `done` holds; returns the game time then (or −1 after `limit` frames).
    double runUntil(const std::function<bool()>& done, int limit = 2000);
    /// An int setting of the store.
    int stored(const char* key, int fallback = -1) const;
};

}  // namespace ironlap::testing
