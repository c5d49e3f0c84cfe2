/*
 * Casts rays at known shapes and checks what they hit, how far away, and what they leave out. A
 * ray is filtered by layer mask, trigger flag and an ignored body. rayCast() takes a single ray,
 * while rayCastNear() takes a group of nearby rays and must agree with it. The last test makes
 * sure that triangles kept for such groups do not outlive a change to the mesh.
 */
#include "PhysicsFixture.h"

namespace ironlap::testing {
namespace {

// Makes a wall 1 m thick across the z axis, so a ray from the origin along z meets it at z - 0.5.
// It has no body, so hits on it report a null one.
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
    // The direction has length 2, yet the distance comes back in metres: the wall's near face is
    // at 5 - 0.5 = 4.5.
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.object, &near);
    EXPECT_EQ(hit.collider, near.getComponent<BoxCollider>());
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    // With the near wall's layer masked out the ray goes through to the far one, at 10 - 0.5 =
    // 9.5.
    ASSERT_TRUE(physics->rayCast({0, 0, 0}, {0, 0, 1}, 100, hit, ~layerBit(3)));
    EXPECT_EQ(hit.object, &far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Three ways to miss: no object on the layer yet, a length of 4 m that ends before 4.5, and a
    // direction of zero length.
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
    // The trigger stands nearer than the wall but is passed over unless the last argument asks for
    // it.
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
    // The hit names the car that owns the body, while the collider still leads to the child it
    // sits on.
    EXPECT_EQ(hit.object, b.root);
    EXPECT_EQ(hit.body, b.body);
    EXPECT_EQ(hit.collider->object().name(), "Body");
    EXPECT_EQ(hit.collider->object().parent()->name(), "CarCollidersSet");
    // The body box of the second car reaches 2.1 m behind its origin at z = 10.
    EXPECT_NEAR(hit.point.z, 10 - 2.1f, 1e-3f);
    // A query can also leave out one body.
    RayQuery q;
    // Direction and length keep RayQuery's defaults. For the second car to be found they must
    // point along +z and reach at least 17.9 m, from -10 to 7.9.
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
    // Seen from below the normal points down: it is turned to the side the ray came from.
    EXPECT_NEAR(hit.normal.y, -1, 1e-4f);
}

TEST_F(PhysicsTest, RaysCastTogetherHitWhatEachRayHitsAlone) {
    meshGround(60, 12, 1.5f);  // rolling: slopes and triangle edges under the rays
    TestCar car = TestCar::build(world, {0, 2, 0});
    TestCar::build(world, {2.5f, 2, 1});  // a second car beside it
    SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({-2, 1, 2});
    crate.setLayer(4);
    crate.addComponent<BoxCollider>().setSize({1, 2, 1});
    SceneObject& zone = world.createObject("Zone");
    zone.transform().setPosition({0, 1, -2});
    BoxCollider& volume = zone.addComponent<BoxCollider>();
    volume.setSize({3, 3, 1});
    volume.setTrigger(true);
    steps(1);

    // A fixed seed gives the same rays in every run, so a failing round and ray number can be
    // found again.
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned overflow wraps by definition. The upper 24 bits fit a float exactly, so the
        // result lies from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int hitCount = 0;
    for (int round = 0; round < 200; ++round) {
        RayQuery q[8];
        for (RayQuery& r : q) {
            // Values in braces are evaluated left to right, so the order of the draws is fixed.
            // Adding or removing a draw changes every ray after it.
            r.origin = {next() * 8 - 4, next() * 3, next() * 8 - 4};
            // The y part is never positive, so no ray points upwards.
            r.direction = {next() - 0.5f, -next(), next() - 0.5f};
            r.maxDistance = 0.5f + next() * 3;
            // About a fifth of the rays leave out the crate's layer, a third or so may hit the
            // trigger zone, and half ignore the first car. Rays in one group therefore differ in
            // their filters.
            r.layerMask = next() < 0.2f ? ~layerBit(4) : kAllLayers;
            r.hitTriggers = next() < 0.3f;
            r.ignoreBody = next() < 0.5f ? car.body : nullptr;
        }
        RayHit together[8];
        physics->rayCastNear(q, 8, together);
        for (int i = 0; i < 8; ++i) {
            RayHit alone;
            const bool hit = physics->rayCast(q[i], alone);
            // A miss in the group shows only as a null collider, so that is compared with the
            // result of the single ray.
            ASSERT_EQ(hit, together[i].collider != nullptr) << "round " << round << " ray " << i;
            if (!hit) continue;
            ++hitCount;
            EXPECT_EQ(alone.collider, together[i].collider);
            EXPECT_EQ(alone.object, together[i].object);
            EXPECT_NEAR(alone.distance, together[i].distance, 1e-3f);
            // A dot product of 1 means that the two unit normals point the same way.
            EXPECT_NEAR(glm::dot(alone.normal, together[i].normal), 1, 1e-3f);
        }
    }
    // 200 rounds of 8 make 1600 rays. This bound keeps the test from passing on misses alone.
    EXPECT_GT(hitCount, 400);  // most rays hit something
}

TEST_F(PhysicsTest, BoundsFollowTheObjectsPose) {
    SceneObject& o = world.createObject("Box");
    o.transform().setPosition({10, 0, 0});
    o.transform().setRotation(quatAngleAxis(90, kUp));
    o.transform().setLocalScale({2, 1, 1});
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.setSize({1, 2, 4});
    // Scaling comes first and makes the size (2, 2, 4); the quarter turn then swaps x and z. Half
    // of 4 m around x = 10 gives 8 to 12. No step has run: the bounds follow the transform
    // directly.
    const Bounds b = c.bounds();
    EXPECT_NEAR(b.min.x, 8, 1e-4f);  // the box's z (4 m) now lies along x
    EXPECT_NEAR(b.max.x, 12, 1e-4f);
    EXPECT_NEAR(b.min.z, -1, 1e-4f);  // its scaled x (2 m) along z
    EXPECT_NEAR(b.max.y, 1, 1e-4f);
    // The point is clamped to the box, so x = 20 becomes 12 and the other two stay.
    EXPECT_EQ(b.closestPoint({20, 0, 0}), Vec3(12, 0, 0));
}

}  // namespace
}  // namespace ironlap::testing

namespace ironlap::testing {
namespace {

// A car's wheel rays keep the mesh triangles near them between steps; a mesh that changes or
// moves must be seen at once all the same.
TEST_F(PhysicsTest, NearbyRaysSeeAMeshThatChangesOrMoves) {
    SceneObject& ground = meshGround(100, 10);
    TestCar car = TestCar::build(world, {0, 5, 0});
    steps(1);
    auto wheelRays = [&](float& distance) {
        RayQuery q[4];
        for (int i = 0; i < 4; ++i) {
            // The four origins are the corners of a wheelbase: i % 2 picks the side, i < 2 the
            // front or the back. They start 1 m above the ground, hence the first distance of 1.
            q[i].origin = {i % 2 ? 0.8f : -0.8f, 1.0f, i < 2 ? 1.3f : -1.3f};
            q[i].direction = -kUp;
            q[i].maxDistance = 3;
            q[i].ignoreBody = car.body;
        }
        RayHit hits[4];
        physics->rayCastNear(q, 4, hits);
        // A miss gives -1, which cannot pass for one of the distances expected below.
        distance = hits[0].collider ? hits[0].distance : -1;
        for (const RayHit& h : hits) EXPECT_NE(h.collider, nullptr);
    };
    float d = 0;
    for (int i = 0; i < 3; ++i) wheelRays(d);  // the car's triangles are kept now
    EXPECT_NEAR(d, 1.0f, 1e-4f);

    std::vector<Vec3> v;
    std::vector<int> t;
    makeTestGround(100, 10, 0, v, t);
    for (Vec3& p : v) p.y += 0.4f;
    ground.getComponent<MeshCollider>()->setMesh(std::move(v), std::move(t));
    // No step runs after setMesh(): the raised surface must be found at once, at 1 - 0.4 = 0.6.
    wheelRays(d);
    EXPECT_NEAR(d, 0.6f, 1e-4f);

    ground.transform().setPosition({0, -0.3f, 0});
    steps(1);
    wheelRays(d);
    // The raised mesh now lies at 0.4 - 0.3 = 0.1, which leaves 0.9 m below the rays.
    EXPECT_NEAR(d, 0.9f, 1e-4f);
}

}  // namespace
}  // namespace ironlap::testing
