#pragma once
// Small physics worlds for tests: a World with a PhysicsWorld, a fixed step of 0.02 s and one
// physics step per frame, helpers that build grounds and bodies, and a probe that records the
// contact and trigger calls it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestCar.h"

namespace ironlap::testing {

constexpr float kStep = 0.02f;

/// Records the contact and trigger calls its object receives.
class ContactProbe : public Component {
public:
    std::vector<Contact> contacts;
    std::vector<std::string> enters;  // names of the other colliders' objects
    std::vector<std::string> exits;

protected:
    void contactBegan(const Contact& c) override { contacts.push_back(c); }
    void triggerEntered(Component& other) override { enters.push_back(other.object().name()); }
    void triggerExited(Component& other) override { exits.push_back(other.object().name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        world.setFixedDeltaTime(kStep);
        physics = &world.addSystem(std::make_unique<PhysicsWorld>());
    }

    /// Runs `n` physics steps (one per frame).
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kStep);
    }

    /// A static box of the given size whose top face is at height `top`.
    SceneObject& floorBox(float top = 0, Vec3 size = {200, 1, 200}) {
        SceneObject& o = world.createObject("Floor");
        o.transform().setPosition({0, top - size.y / 2, 0});
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    /// A static mesh ground, `size` metres across, flat at height 0.
    SceneObject& meshGround(float size = 400, int cells = 40, float bumps = 0) {
        SceneObject& o = world.createObject("Ground");
        std::vector<Vec3> v;
        std::vector<int> t;
        makeTestGround(size, cells, bumps, v, t);
        o.addComponent<MeshCollider>().setMesh(std::move(v), std::move(t));
        return o;
    }

    /// A dynamic ball with a body of `mass` kg.
    RigidBody& ball(const std::string& name, Vec3 position, float radius = 0.5f, float mass = 1) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        RigidBody& b = o.addComponent<RigidBody>();
        b.setMass(mass);
        return b;
    }

    /// A dynamic box with a body of `mass` kg.
    RigidBody& box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), float mass = 1) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        RigidBody& b = o.addComponent<RigidBody>();
        b.setMass(mass);
        return b;
    }

    World world{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};
    PhysicsWorld* physics = nullptr;
};

}  // namespace ironlap::testing
