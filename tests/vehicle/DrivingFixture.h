#pragma once
// The race world with physics: the game's car template on a flat ground, at a fixed step of 0.02 s
// and one physics step per frame (steps(n) runs n of them).

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/GameAudioComponents.h"
#include "combat/CombatComponents.h"
#include "opponents/OpponentComponents.h"
#include "opponents/VehicleBotControl.h"
#include "platform/audio/AudioComponents.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "support/RaceTest.h"
#include "support/TestCar.h"
#include "track/RegistryComponents.h"
#include "ui/GameUiComponents.h"
#include "vehicle/VehicleComponents.h"

namespace ironlap::testing {

constexpr float kPhysicsStep = 0.02f;
/// Seconds of game time as physics steps.
inline int seconds(float s) {
    return static_cast<int>(s / kPhysicsStep + 0.5f);
}
/// Height of the car template's origin above the road at rest, m.
constexpr float kCarRideHeight = 0.97f;

class DrivingTest : public RaceTest {
protected:
    PhysicsWorld* physics = nullptr;

    DrivingTest() {
        registerPhysicsComponents();
        registerTrackRegistryComponents();
        registerVehicleComponents();
        registerOpponentComponents();
        registerCombatComponents();     // the car template carries its health and gun
        registerAudioComponents();      // and its sounds (silent here: no audio system)
        registerGameAudioComponents();  // and its engine sound
        registerUiComponents();         // and its health bar's template
        registerGameUiComponents();
        registerRenderComponents();  // the car template carries its look
        world.setFixedDeltaTime(kPhysicsStep);
        physics = &world.addSystem(std::make_unique<PhysicsWorld>());
        SceneObject& ground = world.createObject("Ground");
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        makeTestGround(3000, 60, 0, vertices, triangles);
        ground.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(triangles));
    }

    /// A copy of assets/templates/Car.json standing on the ground at `position`, turned by `yaw`.
    SimpleVehicle& templateCar(const std::string& name, Vec3 position, float yaw = 0) {
        SceneObject* prototype = world.loadTemplate("templates/Car.json");
        EXPECT_NE(prototype, nullptr)
            << (diagnostics->entries().empty() ? "" : diagnostics->entries().back().text);
        SceneObject& car = world.instantiate(*prototype, position + Vec3(0, kCarRideHeight, 0),
                                             quatFromEuler(Vec3(0, yaw, 0)), &carsRoot);
        car.setName(name);
        car.addComponent<TestHealth>();
        SimpleVehicle& v = *car.getComponent<SimpleVehicle>();
        v.trackData = track;
        v.carsContainer = &carsRoot;
        car.getComponent<VehicleBotControl>()->carsContainer = &carsRoot;
        return v;
    }

    /// A stadium oval: two straights of `straight` metres joined by half circles of `radius`,
    /// driven clockwise seen from above, starting at the origin heading +z, with waypoints about
    /// every `spacing` metres. Each waypoint asks the bots to brake for what lies ahead: above
    /// the speed of a 0.8 g turn softly, above a 1 g turn hard, braking at 0.6 g before it.
    void buildOval(float straight = 400, float radius = 80, float roadWidth = 14, float spacing = 25) {
        std::vector<Vec3> points;
        std::vector<float> turnRadius;  // 0 on the straights
        const int straightPoints = static_cast<int>(straight / spacing);
        const int arcPoints = static_cast<int>(kPi * radius / spacing);
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            const Vec3 start = side == 0 ? Vec3(0, 0, 0) : Vec3(2 * radius, 0, straight);
            for (int i = 0; i < straightPoints; ++i) {
                points.push_back(
                    start +
                    Vec3(0, 0, sign * straight * static_cast<float>(i) / static_cast<float>(straightPoints)));
                turnRadius.push_back(0);
            }
            const Vec3 centre = side == 0 ? Vec3(radius, 0, straight) : Vec3(radius, 0, 0);
            for (int i = 0; i < arcPoints; ++i) {
                const float a = kPi * static_cast<float>(i) / static_cast<float>(arcPoints);
                points.push_back(centre + sign * Vec3(-radius * std::cos(a), 0, radius * std::sin(a)));
                turnRadius.push_back(radius);
            }
        }
        buildLoop(points, roadWidth);
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            float soft = 1e9f, hard = 1e9f, along = 0;
            for (size_t k = 0; k < n && along < 300; ++k) {
                const size_t j = (i + k) % n;
                if (k > 0) along += glm::distance(points[(j + n - 1) % n], points[j]);
                if (turnRadius[j] <= 0) continue;
                const float braking = 2 * 0.6f * 9.81f * along;
                soft = std::min(soft, std::sqrt(0.8f * 9.81f * turnRadius[j] + braking));
                hard = std::min(hard, std::sqrt(1.0f * 9.81f * turnRadius[j] + braking));
            }
            WayPoint& data = *wps[i]->getComponent<WayPoint>();
            if (soft * 3.6f < 200) {
                data.softBrake = static_cast<int>(soft * 3.6f);
                data.hardBrake = std::max(static_cast<int>(hard * 3.6f), data.softBrake + 1);
                data.inTurn = turnRadius[i] > 0;
            }
        }
    }
};

}  // namespace ironlap::testing
