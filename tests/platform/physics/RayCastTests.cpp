#include "PhysicsFixture.h"

namespace ironlap::testing {
namespace {

SceneObject& wallAt(World& world, const char* name, float z, int layer) {
    SceneObject& o = world.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition({0, 0, z});
    o.addComponent<BoxCollider>().setSize({4, 4, 1});
    return o;
}

TEST_F(PhysicsTest, RayFindsTheNearestHitOnTheLayersOfItsMask) {
    SceneObject& near = wallAt(world, "Near", 5, 3);
    SceneObject& far = wallAt(world, "Far", 10, 4);
    RayHit hit;
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.object, &near);
    EXPECT_EQ(hit.collider, near.getComponent<BoxCollider>());
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, ~layerBit(3)));
    EXPECT_EQ(hit.object, &far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, layerBit(5)));
    EXPECT_FALSE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 4, hit));
    EXPECT_FALSE(physics->rayCast({0, 0, 0}, {0, 0, 0}, 100, hit));
    // A layer changed by code counts for rays at once.
    near.setLayer(5);
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, layerBit(5)));
    EXPECT_EQ(hit.object, &near);
}

TEST_F(PhysicsTest, RayIgnoresTriggersUnlessAsked) {
    SceneObject& zone = wallAt(world, "Zone", 5, 0);
    zone.getComponent<BoxCollider>()->setTrigger(true);
    SceneObject& wall = wallAt(world, "Wall", 10, 0);
    RayHit hit;
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object, &wall);
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, kAllLayers, true));
    EXPECT_EQ(hit.object, &zone);
}

TEST_F(PhysicsTest, RayFromInsideACarSeesPastItAndNamesTheCarForItsColliders) {
    TestCar a = TestCar::build(world, {0, TestCar::kRideHeight, 0});
    TestCar b = TestCar::build(world, {0, TestCar::kRideHeight, 10});
    RayHit hit;
    // From car a's origin (inside its body box) forward: a is not seen, b's body box is.
    ASSERT_TRUE(physics->rayCast(a.root->transform().position(), {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.object, b.root);
    EXPECT_EQ(hit.body, b.body);
    EXPECT_EQ(hit.collider->object().name(), "Body");
    EXPECT_EQ(hit.collider->object().parent()->name(), "CarCollidersSet");
    EXPECT_NEAR(hit.point.z, 10 - 2.1f, 1e-3f);
    // A query can also leave out one body.
    RayQuery q;
    q.origin = {0, TestCar::kRideHeight, -10};
    q.ignoreBody = a.body;
    ASSERT_TRUE(physics->rayCast(q, hit));
    EXPECT_EQ(hit.body, b.body);
}

TEST_F(PhysicsTest, RayHitsMeshTrianglesFromEitherSide) {
    meshGround(100, 10);
    RayHit hit;
    ASSERT_TRUE(physics->rayCast({3, 5, 7}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    ASSERT_TRUE(physics->rayCast({3, -5, 7}, {0, 1, 0}, 10, hit));
    EXPECT_NEAR(hit.normal.y, -1, 1e-4f);
}

TEST_F(PhysicsTest, BoundsFollowTheObjectsPose) {
    SceneObject& o = world.createObject("Box");
    o.transform().setPosition({10, 0, 0});
    o.transform().setRotation(quatAngleAxis(90, kUp));
    o.transform().setLocalScale({2, 1, 1});
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.setSize({1, 2, 4});
    const Bounds b = c.bounds();
    EXPECT_NEAR(b.min.x, 8, 1e-4f);   // the box's z (4 m) now lies along x
    EXPECT_NEAR(b.max.x, 12, 1e-4f);
    EXPECT_NEAR(b.min.z, -1, 1e-4f);  // its scaled x (2 m) along z
    EXPECT_NEAR(b.max.y, 1, 1e-4f);
    EXPECT_EQ(b.closestPoint({20, 0, 0}), Vec3(12, 0, 0));
}

}  // namespace
}  // namespace ironlap::testing
