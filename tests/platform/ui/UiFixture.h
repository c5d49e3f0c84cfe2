#pragma once
// A world with a fixed frame time for UI tests, and a receiver that records the operations sent to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"

namespace ironlap::testing {

constexpr float kFrame = 1.0f / 60.0f;

/// Records the by-name operations it receives.
class Receiver : public Component {
public:
    std::vector<std::string> calls;
    std::vector<float> values;
    static void describe(ComponentType<Receiver>& t) {
        t.name("Receiver")
            .message("Pressed", &Receiver::Pressed)
            .message("VolumeChanged", &Receiver::VolumeChanged);
    }
    void Pressed() { calls.push_back("Pressed"); }
    void VolumeChanged(float v) {
        calls.push_back("VolumeChanged");
        values.push_back(v);
    }
};

class UiTest : public ::testing::Test {
protected:
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/tests/platform/ui/data"}};

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
    /// An object at a screen position (px), optionally under a parent.
    SceneObject& at(const std::string& name, Vec2 centre, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setLocalPosition(Vec3(centre, 0));
        return o;
    }
};

}  // namespace ironlap::testing
