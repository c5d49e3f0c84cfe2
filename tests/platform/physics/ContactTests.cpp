/*
 * Checks which colliders meet and which calls come of it. Layers decide whether a pair collides at
 * all; solid pairs then report contactBegan, and triggers report entering and leaving.
 * ContactProbe components stand on the objects under test and add every call to their lists, so a
 * count covers all steps since the probe was added. Probes go on before the steps that matter.
 */
#include "PhysicsFixture.h"

#include "platform/physics/PhysicsSceneSettings.h"

namespace ironlap::testing {
namespace {

TEST_F(PhysicsTest, LayerMatrixLetsGhostsPassThroughCars) {
    floorBox();
    SceneObject& settings = world.createObject("Settings");
    // The list is flat and read two by two, so {17, 18} is a single pair.
    settings.addComponent<PhysicsSceneSettings>().ignoredLayerPairs = {17, 18};
    // The pair is filled in after addComponent() has returned, so switching the object off and on
    // makes sure it is enabled with the list in place.
    settings.setActive(false);
    settings.setActive(true);  // applied when enabled
    EXPECT_FALSE(physics->layersCollide(17, 18));
    // The pair counts in both orders, and a layer left out of the list, even against itself, goes
    // on colliding.
    EXPECT_FALSE(physics->layersCollide(18, 17));
    EXPECT_TRUE(physics->layersCollide(17, 17));

    RigidBody& car = box("Car", {0, 0.5f, 0}, Vec3(1), 10);
    car.object().setLayer(17);
    RigidBody& ghost = box("Ghost", {0, 3, 0});
    ghost.object().setLayer(18);
    RigidBody& solid = box("Solid", {5, 0.5f, 0}, Vec3(1), 10);
    solid.object().setLayer(17);
    RigidBody& stacked = box("Stacked", {5, 3, 0});
    stacked.object().setLayer(17);
    steps(100);
    // The ghost ends inside the car at the same height, because the floor is on neither of the two
    // layers and still holds it up.
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.05f);    // through the car, onto the floor
    EXPECT_NEAR(stacked.transform().position().y, 1.5f, 0.05f);  // on top of the other box
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
    physics->setLayersCollide(17, 18, false);
    SceneObject& floor = floorBox();
    floor.setLayer(17);
    RigidBody& b = box("Box", {0, 0.5f, 0});
    // Floor and box start on the same layer, which still collides with itself, so the box can rest
    // first.
    b.object().setLayer(17);
    steps(50);
    const float resting = b.transform().position().y;
    EXPECT_NEAR(resting, 0.5f, 0.05f);
    b.object().setLayer(18);
    steps(1);
    // One step of free fall is 9.81 × 0.02² ≈ 0.004 m, more than the 0.001 m asked for.
    EXPECT_LT(b.transform().position().y, resting - 0.001f);
    steps(30);
    // After 31 steps in all the box has fallen about 1.9 m, from 0.5 to roughly -1.4.
    EXPECT_LT(b.transform().position().y, -1);  // through the floor
}

TEST_F(PhysicsTest, OneContactCallPerTouchWithTheImpactVelocity) {
    SceneObject& floor = floorBox();
    ContactProbe& floorProbe = floor.addComponent<ContactProbe>();
    RigidBody& b = ball("Ball", {0, 5.5f, 0});  // falls 5 m: about 9.9 m/s at the impact
    ContactProbe& ballProbe = b.object().addComponent<ContactProbe>();
    // The fall takes about 1 s of these 3 s. The ball then lies on the floor, and a contact that
    // lasts must not call again.
    steps(150);
    ASSERT_EQ(ballProbe.contacts.size(), 1u);
    ASSERT_EQ(floorProbe.contacts.size(), 1u);
    // This refers into the probe's vector, which may move its elements when a further contact is
    // added. It must not be read after the second drop below.
    const Contact& c = ballProbe.contacts[0];
    EXPECT_EQ(c.other, &floor);
    EXPECT_EQ(c.otherCollider, floor.getComponent<BoxCollider>());
    // The floor, seen from the falling ball, comes up at the impact speed.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.5f);
    EXPECT_NEAR(c.relativeVelocity.x, 0, 1e-3f);
    ASSERT_FALSE(c.points.empty());
    EXPECT_NEAR(c.points[0].normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.points[0].point.y, 0, 0.05f);
    EXPECT_EQ(c.points[0].thisCollider, b.object().getComponent<SphereCollider>());
    const Contact& f = floorProbe.contacts[0];
    EXPECT_EQ(f.other, &b.object());
    // Both sides describe the same touch, so the velocity and the normal change sign for the
    // floor.
    EXPECT_NEAR(f.relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(f.points[0].normal.y, -1, 1e-3f);
    // Lifted and dropped again: a new touch, a new call.
    b.transform().setPosition({0, 2, 0});
    steps(100);
    EXPECT_EQ(ballProbe.contacts.size(), 2u);
    EXPECT_EQ(floorProbe.contacts.size(), 2u);
}

TEST_F(PhysicsTest, ContactReachesTheBodyAndTheTouchingChildCollider) {
    SceneObject& floor = floorBox();
    SceneObject& car = world.createObject("Car");
    car.transform().setPosition({0, 2, 0});
    // The body sits on the root and the colliders two levels below it, so a contact has to find
    // its way up from the collider to the body.
    SceneObject& set = world.createObject("CarCollidersSet", &car);
    SceneObject& low = world.createObject("Low", &set);
    low.addComponent<BoxCollider>().setSize({2, 0.5f, 4});
    SceneObject& high = world.createObject("High", &set);
    // One metre up, this box stays clear of the floor when the lower one lands.
    high.transform().setLocalPosition({0, 1, 0});
    high.addComponent<BoxCollider>().setSize({1, 0.5f, 1});
    car.addComponent<RigidBody>().setMass(1000);
    ContactProbe& carProbe = car.addComponent<ContactProbe>();
    ContactProbe& lowProbe = low.addComponent<ContactProbe>();
    ContactProbe& highProbe = high.addComponent<ContactProbe>();
    ContactProbe& setProbe = set.addComponent<ContactProbe>();
    steps(100);
    ASSERT_EQ(carProbe.contacts.size(), 1u);
    ASSERT_EQ(lowProbe.contacts.size(), 1u);
    // The upper box touches nothing, and the object in between has neither collider nor body, so
    // neither of them gets a call.
    EXPECT_TRUE(highProbe.contacts.empty());
    EXPECT_TRUE(setProbe.contacts.empty());
    EXPECT_EQ(carProbe.contacts[0].other, &floor);
    for (const ContactPoint& p : carProbe.contacts[0].points)
        EXPECT_EQ(p.thisCollider, low.getComponent<BoxCollider>());
}

TEST_F(PhysicsTest, TriggerReportsEachEnteringColliderOnceAndItsExit) {
    physics->setGravity({0, 0, 0});
    SceneObject& gate = world.createObject("Gate");
    gate.transform().setPosition({0, 0, 10});
    BoxCollider& volume = gate.addComponent<BoxCollider>();
    // The gate is 1 m thick and fills z from 9.5 to 10.5, squarely in the car's path.
    volume.setSize({10, 10, 1});
    volume.setTrigger(true);
    ContactProbe& gateProbe = gate.addComponent<ContactProbe>();

    TestCar car = TestCar::build(world, {0, 0, 0});
    ContactProbe& carProbe = car.root->addComponent<ContactProbe>();
    car.body->setVelocity({0, 0, 10});
    steps(150);  // 30 m: through the gate and out
    // Front to back, as they reach the gate.
    EXPECT_EQ(gateProbe.enters, (std::vector<std::string>{"Nose", "Body", "Cabin"}));
    EXPECT_EQ(gateProbe.exits.size(), 3u);
    // The car's root hears once for each of its colliders, and each call names the gate.
    EXPECT_EQ(carProbe.enters, (std::vector<std::string>{"Gate", "Gate", "Gate"}));
    EXPECT_TRUE(gateProbe.contacts.empty());  // a trigger stops nothing
    // Unhindered the car covers 30 m; well short of that would mean that the gate had slowed it.
    EXPECT_GT(car.root->transform().position().z, 25);
}

TEST_F(PhysicsTest, TriggerSeesStaticSceneryOnlyWhenItHasABody) {
    SceneObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 0, 5});
    wall.addComponent<BoxCollider>().setSize({4, 4, 1});
    auto makeTrigger = [&](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().setTrigger(true);
        return o;
    };
    SceneObject& bare = makeTrigger("Bare", {-1, 0, 0});
    ContactProbe& bareProbe = bare.addComponent<ContactProbe>();
    SceneObject& carried = makeTrigger("Carried", {1.5f, 0, 0});
    // Kinematic, so the body goes where the code puts it and gravity does not pull it down.
    carried.addComponent<RigidBody>().setKinematic(true);
    ContactProbe& carriedProbe = carried.addComponent<ContactProbe>();
    steps(1);
    // Each move is 0.2 m and the wall is 1 m thick, so neither sphere can jump over it between two
    // steps.
    for (int i = 1; i <= 40; ++i) {  // both move 8 m, through the wall, by code
        bare.transform().setPosition({-1, 0, 0.2f * static_cast<float>(i)});
        carried.transform().setPosition({1.5f, 0, 0.2f * static_cast<float>(i)});
        steps(1);
    }
    // Without a body on either side the overlap is not reported. The body on the other trigger is
    // the only thing that makes the wall count.
    EXPECT_TRUE(bareProbe.enters.empty());
    EXPECT_EQ(carriedProbe.enters, (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(carriedProbe.exits, (std::vector<std::string>{"Wall"}));
}

TEST_F(PhysicsTest, ColliderSwitchedOffInsideATriggerLeavesWithoutACall) {
    physics->setGravity({0, 0, 0});
    SceneObject& zone = world.createObject("Zone");
    BoxCollider& volume = zone.addComponent<BoxCollider>();
    volume.setSize(Vec3(10));
    volume.setTrigger(true);
    ContactProbe& probe = zone.addComponent<ContactProbe>();
    RigidBody& b = ball("Ball", {0, 0, 0});
    steps(2);
    ASSERT_EQ(probe.enters.size(), 1u);
    // Switching the ball off takes it out of the zone without triggerExited, so code that counts
    // what is inside cannot rely on exits alone.
    b.object().setActive(false);
    steps(2);
    EXPECT_TRUE(probe.exits.empty());
    b.object().setActive(true);
    steps(2);
    // The zone has forgotten the ball in the meantime; otherwise the count would still be 1.
    EXPECT_EQ(probe.enters.size(), 2u);  // back inside: a new entry
}

}  // namespace
}  // namespace ironlap::testing
