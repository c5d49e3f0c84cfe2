#pragma once
// Small worlds for engine tests: a fixed frame time and a probe component that logs its hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"

namespace ironlap::testing {

constexpr float kFrame = 1.0f / 60.0f;

/// Records every hook call as "<object>.<hook>" into a shared log.
class Probe : public Component {
public:
    std::vector<std::string>* log = nullptr;
    int physicsSteps = 0;
    int frames = 0;
    float lastPhysicsDelta = 0;
    int value = 0;

    static void describe(ComponentType<Probe>& t) {
        t.name("Probe")
            .field("value", &Probe::value)
            .message("Ping", &Probe::Ping)
            .message("SetValue", &Probe::SetValue);
    }
    void Ping() { record("Ping"); }
    void SetValue(int v) {
        value = v;
        record("SetValue");
    }

protected:
    void created() override { record("created"); }
    void start() override { record("start"); }
    void onEnable() override { record("enable"); }
    void onDisable() override { record("disable"); }
    void frameUpdate() override {
        ++frames;
        record("frame");
    }
    void physicsStep() override {
        ++physicsSteps;
        lastPhysicsDelta = world().time().deltaTime;
        record("physics");
    }
    void destroyed() override { record("destroyed"); }

private:
    void record(const char* what) {
        if (log) log->push_back(object().name() + "." + what);
    }
};

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // declared first: the World's teardown still writes to it
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/tests/platform/engine/data"}};

    Probe& probe(SceneObject& o) {
        Probe& p = o.addComponent<Probe>();
        p.log = &log;
        return p;
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
    int countOf(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

}  // namespace ironlap::testing
