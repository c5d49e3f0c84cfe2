/*
 * Sets up a World for each test whose RenderSystem draws into a 1280 by 720 null backend. Tests
 * place boxes, step the world with frames() and then read the recorded draw items of the first
 * view through drawn(). The fixture's pointers own nothing: the backend belongs to the render
 * system and the system to the world.
 */
#pragma once
// A small World drawn by the null backend: a camera at the origin looking along +z.

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"

namespace ironlap::testing {

constexpr float kFrame = 1.0f / 60.0f;

class RenderWorldTest : public ::testing::Test {
protected:
    World world;
    NullRenderBackend* backend = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<NullRenderBackend>(Vec2(1280, 720));
        // Taken before the move below, which leaves owned empty.
        backend = owned.get();
        render = &world.addSystem(std::make_unique<RenderSystem>(std::move(owned)));
        camera = &world.createObject("Main Camera").addComponent<Camera>();
    }
    MeshRenderer& box(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = "box";
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kFrame);
    }
    // Needs a frame to have been drawn first.
    const std::vector<DrawItem>& drawn() const { return backend->lastViews().at(0).items; }
};

}  // namespace ironlap::testing
