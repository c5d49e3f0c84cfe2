#pragma once
// A HUD world on the shared race world: the null renderer on a screen of a chosen size, scripted
// input, the UI layer, and a player's car that is not physically driven (no body, no wheels) but
// reads its input.

#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "support/RaceTest.h"
#include "ui/UiLayer.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {

class HudTest : public RaceTest {
protected:
    NullRenderBackend* screen = nullptr;
    RenderSystem* render = nullptr;
    ScriptedInputBackend* input = nullptr;
    InputSystem* inputSystem = nullptr;
    UiLayer* layer = nullptr;
    std::vector<UiVertex> drawn;  // the UI canvas of the last frame, as the backend got it

    explicit HudTest(Vec2 screenSize = {1920, 1080}) {
        world.setFixedDeltaTime(kFrame);  // one physics step a frame
        auto backend = std::make_unique<NullRenderBackend>(screenSize);
        screen = backend.get();
        render = &world.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
        auto scripted = std::make_unique<ScriptedInputBackend>();
        input = scripted.get();
        inputSystem = &world.addSystem(std::make_unique<InputSystem>(std::move(scripted)));
        layer = UiLayer::install(world);
        render->addUiDrawer(1000, [this](UiCanvas& c) { drawn = c.vertices(); });
    }

    /// A car that counts as the player's (or a bot's). It reads the player's input once it has
    /// started and `isStarted` is set.
    SimpleVehicle& car(const std::string& name, bool player = true) {
        SimpleVehicle& v = world.createObject(name).addComponent<SimpleVehicle>();
        v.ControlledByPlayer = player;
        v.FakeGearRatio = {1, 1, 1, 1, 1, 1};
        return v;
    }

    /// Corners of the UI quads drawn in `colour` (px, y up), four per quad.
    std::vector<Vec2> quadsIn(Vec4 colour) const {
        std::vector<Vec2> out;
        for (const UiVertex& v : drawn)
            if (glm::all(glm::lessThan(glm::abs(v.colour - colour), Vec4(1e-4f)))) out.push_back(v.position);
        return out;
    }
};

/// The centre of a set of points.
inline Vec2 centreOf(const std::vector<Vec2>& points) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (Vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

}  // namespace ironlap::testing
