#pragma once
// Small combat worlds built in code: a pool with kinds of plain objects, cars made of a rigid body
// and a health on a cars container listed by the track registry, and a counter of bus events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/CarEffects.h"
#include "combat/CarHealth.h"
#include "combat/GunAutoAiming.h"
#include "combat/MachineGun.h"
#include "combat/ObjectPool.h"
#include "combat/PooledEffect.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "support/TestDoubles.h"
#include "track/TrackData.h"

namespace ironlap::testing {

/// Records the "OnKill" messages a car receives.
class KillProbe : public Component {
public:
    int kills = 0;
    void OnKill() { ++kills; }
    static void describe(ComponentType<KillProbe>& t) {
        t.name("KillProbe").message("OnKill", &KillProbe::OnKill);
    }
};

class CombatTest : public ::testing::Test {
protected:
    DiagnosticCapture diagnostics;
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    SceneObject& trackObject = world.createObject("TrackData");
    SceneObject& carsRoot = world.createObject("Cars");
    TrackData* track = nullptr;

    CombatTest() {
        CustomEventHandler::clearAll();
        world.setMaximumDeltaTime(100);  // a long frame stands for a wait
        track = &trackObject.addComponent<TrackData>();
        track->carsContainer = &carsRoot;
    }
    ~CombatTest() override { CustomEventHandler::clearAll(); }

    /// A dormant template named `kind` (the kind's name), for pool entries.
    SceneObject& templateObject(const std::string& kind) { return world.createDormantObject(kind, nullptr); }

    /// A pool on "Pool" with one entry per (template, count), in order.
    ObjectPool& makePool(const std::vector<std::pair<SceneObject*, int>>& entries) {
        SceneObject& poolObject = world.createObject("Pool");
        for (const auto& [proto, count] : entries) {
            SceneObject& child = world.createObject(proto->name(), &poolObject);
            ObjectPoolEntry& e = child.addComponent<ObjectPoolEntry>();
            e.Template.prototype.reset(proto);
            e.Count = count;
        }
        ObjectPool& pool = poolObject.addComponent<ObjectPool>();
        world.runFrame(kFrame);  // starts it
        return pool;
    }

    /// A car with a rigid body and a health, facing +z.
    CarHealth& addCar(const std::string& name, Vec3 position) {
        SceneObject& car = world.createObject(name, &carsRoot);
        car.setTag("Vehicle");
        car.transform().setPosition(position);
        car.addComponent<RigidBody>().setKinematic(true);
        CarHealth& h = car.addComponent<CarHealth>();
        car.addComponent<KillProbe>();
        return h;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
};

}  // namespace ironlap::testing
