/*
 * Builds a race world object by object, so that a test states only the road, cars and pickups it
 * needs. The fixture's constructor creates the empty containers and points the registry at them;
 * the build helpers then fill them, collect() has the registry read them, and frames() runs the
 * world. The settings store and the event handlers are shared beyond the world, so each test
 * starts with fresh ones. The helpers return references, through which a test overrides the
 * defaults.
 */
#pragma once
// Small race worlds built in code for the car, registry and bot tests: a registry on "TrackData",
// a waypoint container, a cars container and a pickups container, with stand-ins for the health
// and pickup components of the combat layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CustomEventHandler.h"
#include "core/HealthStatus.h"
#include "core/PickupStatus.h"
#include "core/SharedTypes.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {

constexpr float kFrame = 1.0f / 60.0f;

/// Stands in for the car's health component.
class TestHealth : public Component, public HealthStatus {
public:
    bool alive = true;
    bool damaged = false;
    bool carIsAlive() const override { return alive; }
    bool carIsDamaged() const override { return damaged; }
    static void describe(ComponentType<TestHealth>& t) { t.name("TestHealth"); }
};

/// Stands in for a pickup lying on the track.
class TestPickup : public Component, public PickupStatus {
public:
    bool active = true;
    int forwardWaypoint = 0;
    BonusType kind = BonusType::Nitro;
    bool pickupIsActive() const override { return active; }
    int pickupForwardWaypoint() const override { return forwardWaypoint; }
    BonusType pickupKind() const override { return kind; }
    static void describe(ComponentType<TestPickup>& t) { t.name("TestPickup"); }
};

/// Records the by-name messages a car broadcasts to its children.
class MessageProbe : public Component {
public:
    // Entries keep the order of arrival. std::to_string writes six decimals, so a coefficient of
    // 0.5 is recorded as "StartHandBraking 0.500000".
    std::vector<std::string> got;
    void StartHandBraking(float coeff) { got.push_back("StartHandBraking " + std::to_string(coeff)); }
    void OnFinish() { got.push_back("OnFinish"); }
    static void describe(ComponentType<MessageProbe>& t) {
        t.name("MessageProbe")
            .message("StartHandBraking", &MessageProbe::StartHandBraking)
            .message("OnFinish", &MessageProbe::OnFinish);
    }
};

struct CarOptions {
    bool rigidBody = true;
    bool health = true;
    bool player = false;
};

class RaceTest : public ::testing::Test {
protected:
    // Declared before the world, so it is there while the world is built and, as members are
    // destroyed in reverse, until the world is gone.
    std::unique_ptr<DiagnosticCapture> diagnostics = std::make_unique<DiagnosticCapture>();
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    SceneObject& trackObject = world.createObject("TrackData");
    SceneObject& waypointRoot = world.createObject("Waypoints");
    SceneObject& carsRoot = world.createObject("Cars");
    SceneObject& bonusesRoot = world.createObject("Bonuses");
    TrackData* track = nullptr;
    // Borrowed pointers in driving order. A second buildLoop call appends to them and starts the
    // names at WP0 again.
    std::vector<SceneObject*> wps;

    RaceTest() {
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        CustomEventHandler::clearAll();
        track = &trackObject.addComponent<TrackData>();
        track->waypointContainer = &waypointRoot;
        track->carsContainer = &carsRoot;
        track->bonusesContainer = &bonusesRoot;
    }
    // This body runs before the members are destroyed, so the handlers are dropped while the
    // objects of the world still exist.
    ~RaceTest() override { CustomEventHandler::clearAll(); }

    /// A closed loop of waypoints, each facing the next.
    void buildLoop(const std::vector<Vec3>& points, float roadWidth = 10, int softBrake = 0,
                   int hardBrake = 0) {
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject& wp = world.createObject("WP" + std::to_string(i), &waypointRoot);
            wp.transform().setPosition(points[i]);
            // The modulo closes the loop: with eight points, number 7 faces number 0. Neighbours
            // must differ, since a zero vector has no direction to normalize; a single point would
            // be its own neighbour.
            Vec3 toNext = points[(i + 1) % points.size()] - points[i];
            wp.transform().setRotation(quatLookRotation(glm::normalize(toNext)));
            WayPoint& data = wp.addComponent<WayPoint>();
            data.roadWidth = roadWidth;
            data.softBrake = softBrake;
            data.hardBrake = hardBrake;
            wps.push_back(&wp);
        }
    }

    /// A 400 m by 200 m rectangle of eight waypoints, driven clockwise seen from above.
    void buildRectangle(float roadWidth = 12) {
        // Neighbours are 100 m apart and the even numbers are the corners. The lap starts along
        // +z, the way a car with zero yaw faces, and both brake values stay 0.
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

    SimpleVehicle& addCar(const std::string& name, Vec3 position, float yawDegrees = 0,
                          CarOptions options = {}) {
        SceneObject& car = world.createObject(name, &carsRoot);
        car.setTag("Vehicle");
        car.transform().setPositionAndRotation(position, quatFromEuler(Vec3(0, yawDegrees, 0)));
        // The optional parts go on first, so they are already on the object when SimpleVehicle is
        // added.
        if (options.rigidBody) car.addComponent<RigidBody>();
        if (options.health) car.addComponent<TestHealth>();
        SimpleVehicle& v = car.addComponent<SimpleVehicle>();
        v.trackData = track;
        v.carsContainer = &carsRoot;
        v.ControlledByPlayer = options.player;
        v.FakeGearRatio = {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.11f, 0.12f, 0.13f};
        // With a straight curve the blend between gears equals the curve time: halfway from gear 4
        // to gear 5 the ratio is 0.1 + 0.5 × (0.11 − 0.1) = 0.105.
        v.torqueChangingCurve = Curve::linear(0, 0, 1, 1);
        return v;
    }

    TestPickup& addPickup(Vec3 position, int forwardWaypoint, BonusType kind = BonusType::Nitro) {
        // The count is taken before the new object joins the container, so the first name is
        // Pickup0.
        SceneObject& o =
            world.createObject("Pickup" + std::to_string(bonusesRoot.children().size()), &bonusesRoot);
        o.transform().setPosition(position);
        TestPickup& p = o.addComponent<TestPickup>();
        // Taken as given, not worked out from the position, so the caller must keep the two in
        // agreement.
        p.forwardWaypoint = forwardWaypoint;
        p.kind = kind;
        return p;
    }

    void collect() { track->Collect(); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
    // The physics step, which need not equal kFrame, so a count of frames is not a count of steps.
    float step() const { return world.time().fixedDeltaTime; }
};

}  // namespace ironlap::testing
