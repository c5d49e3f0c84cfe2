/*
 * Builds a race world in which waypoints, cars and pickups hang under container objects that the
 * track registry points to. The constructor links the containers while they are still empty, so a
 * test adds its objects first and then calls collect() to have them listed. The World owns all
 * these objects, and the references and pointers handed out last no longer than it does. Time
 * moves only when a test runs frames, either a given number or until a condition holds.
 */
#include "RaceWorld.h"

#include "platform/engine/Curve.h"
#include "platform/store/MemorySettingsStore.h"

namespace ironlap::testing {

// Installing a store hands back the one it replaces, which is kept for the destructor. Nested
// instances must therefore end in reverse order of creation.
ScopedMemoryStore::ScopedMemoryStore()
    : previous_(installSettingsStore(std::make_unique<MemorySettingsStore>())) {}

ScopedMemoryStore::~ScopedMemoryStore() {
    installSettingsStore(std::move(previous_));
}

// The members are initialised in their order of declaration, so `world` exists before the four
// objects are created in it.
RaceWorld::RaceWorld(const RaceWorldSettings& settings)
    : world(WorldSettings{settings.assets}),
      trackObject(world.createObject("TrackData")),
      waypointRoot(world.createObject("Waypoints")),
      carsRoot(world.createObject("Cars")),
      bonusesRoot(world.createObject("Bonuses")) {
    CustomEventHandler::clearAll();  // before anything of this test subscribes
    track = &trackObject.addComponent<TrackData>();
    track->waypointContainer = &waypointRoot;
    track->carsContainer = &carsRoot;
    track->bonusesContainer = &bonusesRoot;
}

RaceWorld::~RaceWorld() {
    // This body runs before the members are destroyed, so subscriptions are dropped while the
    // World's subscribers still exist, and none is left for the next test.
    CustomEventHandler::clearAll();
}

void RaceWorld::buildLoop(const std::vector<Vec3>& points, float roadWidth, int softBrake, int hardBrake) {
    for (size_t i = 0; i < points.size(); ++i) {
        SceneObject& wp = world.createObject("WP" + std::to_string(i), &waypointRoot);
        wp.transform().setPosition(points[i]);
        // The index wraps, so the last waypoint faces the first: of eight points, number 7 looks
        // at number 0. Neighbouring points must differ, since a zero vector has no direction to
        // normalise.
        Vec3 toNext = points[(i + 1) % points.size()] - points[i];
        wp.transform().setRotation(quatLookRotation(glm::normalize(toNext)));
        WayPoint& data = wp.addComponent<WayPoint>();
        data.roadWidth = roadWidth;
        data.softBrake = softBrake;
        data.hardBrake = hardBrake;
        // Appended, not replaced: a second loop adds to the list, and its names start again at
        // WP0.
        wps.push_back(&wp);
    }
}

void RaceWorld::buildRectangle(float roadWidth) {
    buildLoop({{0, 0, 0},
               {0, 0, 100},
               {0, 0, 200},
               {100, 0, 200},
               {200, 0, 200},
               {200, 0, 100},
               {200, 0, 0},
               {100, 0, 0}},
              roadWidth);
}

SimpleVehicle& RaceWorld::addCar(const std::string& name, Vec3 position, float yawDegrees,
                                 CarOptions options) {
    SceneObject& car = world.createObject(name, &carsRoot);
    car.setTag("Vehicle");
    car.transform().setPositionAndRotation(position, quatFromEuler(Vec3(0, yawDegrees, 0)));
    // The optional parts go on before the vehicle, so they are already on the object when
    // SimpleVehicle is added.
    if (options.rigidBody) car.addComponent<RigidBody>();
    if (options.health) car.addComponent<TestHealth>();
    SimpleVehicle& v = car.addComponent<SimpleVehicle>();
    v.trackData = track;
    v.carsContainer = &carsRoot;
    v.ControlledByPlayer = options.player;
    v.FakeGearRatio = {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.11f, 0.12f, 0.13f};
    v.torqueChangingCurve = Curve::linear(0, 0, 1, 1);
    return v;
}

TestPickup& RaceWorld::addPickup(Vec3 position, int forwardWaypoint, BonusType kind) {
    // Named by the number of pickups present, so the first is "Pickup0".
    SceneObject& o =
        world.createObject("Pickup" + std::to_string(bonusesRoot.children().size()), &bonusesRoot);
    o.transform().setPosition(position);
    TestPickup& p = o.addComponent<TestPickup>();
    p.forwardWaypoint = forwardWaypoint;
    p.kind = kind;
    return p;
}

void RaceWorld::collect() {
    track->Collect();
}

void RaceWorld::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
}

// The condition is tested after each frame, so one frame runs even if it already holds at the
// call. The −1 cannot be mistaken for a game time, which makes it a usable sign of failure.
double RaceWorld::runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        world.runFrame(kFrame);
        if (done()) return world.time().time;
    }
    return -1;
}

int RaceWorld::stored(const char* key, int fallback) const {
    return settingsStore().getInt(key, fallback);
}

}  // namespace ironlap::testing
