/*
 * Lays out a fixed race scene and poses it for any given moment. The road, props, barriers, cars
 * and missile all take their place from the same centreline curve, so a change to that curve moves
 * everything together. The build step fills a RaceScene with pointers to the cars, the missile and
 * the camera, plus a count of draw items. The animation step follows those pointers without
 * checks, so it must be given a scene that the build step filled, while its world still holds the
 * objects.
 */
#include "RaceScene.h"

#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TrailRenderer.h"

namespace ironlap::bench {
namespace {
// The road's centreline: a long gentle S along +z.
Vec3 centreline(float z) {
    // One full S takes 2π / 0.01, about 628 units of z, and swings 25 to each side. The slope
    // peaks at 0.25, so the heading stays within about 14 degrees of +z.
    return {std::sin(z * 0.01f) * 25.0f, 0, z};
}

// The position is local to the parent: road coordinates under Track and Props, an offset from the
// car's own origin under a car. The renderer is returned so that callers can turn off its shadow
// or rotate its object.
MeshRenderer& part(World& world, SceneObject& parent, const char* name, MeshPtr mesh, Vec4 colour, Vec3 at) {
    SceneObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(std::move(mesh));
    r.colour = colour;
    return r;
}
}  // namespace

RaceScene buildRaceScene(World& world) {
    RaceScene scene;
    SceneObject& sun = world.createObject("Sun");
    sun.addComponent<SceneLighting>();
    sun.transform().setEulerAngles({50, -40, 0});

    // Road, verges and the ground: one mesh each.
    std::vector<Vec3> left, right;
    for (float z = -50; z <= 1600; z += 5) {
        const Vec3 c = centreline(z);
        // The edges are offset along x, not square to the curve. The road is 12 wide in x but
        // about 11.6 across its direction where the S is steepest.
        left.push_back(c + Vec3(-6, 0, 0));
        right.push_back(c + Vec3(6, 0, 0));
    }
    SceneObject& track = world.createObject("Track");
    part(world, track, "Road", MeshBuilder().addStrip(left, right).build("road"), {0.42f, 0.42f, 0.44f, 1},
         Vec3(0))
        .castShadows = false;
    // The ground lies 0.05 below the road; at equal height the two surfaces would fight for the
    // same depth and flicker.
    part(world, track, "Ground", MeshBuilder().addPlane({2000, 2000}, 10, 4).build("ground"),
         {0.33f, 0.55f, 0.27f, 1}, {0, -0.05f, 700})
        .castShadows = false;

    // Props: trees, rocks and marker posts along both sides.
    const MeshPtr tree = MeshBuilder()
                             .setColour({0.45f, 0.3f, 0.15f, 1})
                             .addCylinder(0.25f, 2.2f, 6)
                             .setTransform(glm::translate(Mat4(1), Vec3(0, 1, 0)))
                             .setColour({0.22f, 0.5f, 0.2f, 1})
                             .addCone(1.6f, 4, 7)
                             .build("tree");
    const MeshPtr rock = MeshBuilder().setColour({0.55f, 0.53f, 0.5f, 1}).addSphere(1.2f, 6, 4).build("rock");
    const MeshPtr post = MeshBuilder()
                             .setColour(Vec4(0.95f))
                             .addBox({0.25f, 1.2f, 0.25f}, {0, 0.6f, 0})
                             .setColour({0.9f, 0.15f, 0.1f, 1})
                             .addBox({0.27f, 0.25f, 0.27f}, {0, 1.05f, 0})
                             .build("post");
    SceneObject& props = world.createObject("Props");
    // Places come from the index, not from random numbers, so every build gives the same scene.
    // Pairs share a z, and odd ones stand on the +x side. For i = 13: z = 48, kind 3 is a rock,
    // and it stands 12 + 481 % 9 = 16 out. Posts stand at 7, just off the road's edge at 6.
    for (int i = 0; i < 200; ++i) {
        const float z = static_cast<float>(i / 2) * 8.0f;
        const float side = (i % 2) ? 1.0f : -1.0f;
        const int kind = i % 5;
        const float out = kind == 4 ? 7.0f : 12.0f + static_cast<float>((i * 37) % 9);
        const MeshPtr& mesh = kind == 4 ? post : kind == 3 ? rock : tree;
        MeshRenderer& r = part(world, props, "Prop", mesh, Vec4(1), centreline(z) + Vec3(side * out, 0, 0));
        r.object().transform().setLocalEulerAngles({0, static_cast<float>(i * 47 % 360), 0});
        ++scene.drawItems;
    }

    // Barriers on the outside of the bends.
    const MeshPtr barrier = MeshBuilder()
                                .setColour({0.85f, 0.85f, 0.85f, 1})
                                .addBox({0.4f, 0.8f, 4}, {0, 0.4f, 0})
                                .setColour({0.9f, 0.2f, 0.15f, 1})
                                .addBox({0.42f, 0.2f, 4.02f}, {0, 0.7f, 0})
                                .build("barrier");
    for (int i = 0; i < 60; ++i) {
        const float z = 100 + static_cast<float>(i) * 20;
        const float side = std::sin(z * 0.01f) > 0 ? -1.0f : 1.0f;
        // A step of 1 along z approximates the curve's tangent, which turns the barrier's 4-unit
        // length along the road.
        const Vec3 ahead = centreline(z + 1) - centreline(z);
        MeshRenderer& r =
            part(world, props, "Barrier", barrier, Vec4(1), centreline(z) + Vec3(side * 6.5f, 0, 0));
        r.object().transform().setRotation(quatLookRotation(ahead));
        ++scene.drawItems;
    }

    // Six cars: body, cabin and four wheels each, every car its own paint.
    const MeshPtr body = MeshBuilder::box({1.8f, 0.6f, 4.2f});
    const MeshPtr cabin = MeshBuilder::box({1.5f, 0.5f, 2.0f});
    const MeshPtr wheel = MeshBuilder::wheel(0.38f, 0.3f);
    const Vec4 paints[6] = {{0.85f, 0.1f, 0.08f, 1}, {0.1f, 0.3f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1},
                            {0.1f, 0.65f, 0.25f, 1}, {0.6f, 0.15f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1}};
    for (int c = 0; c < 6; ++c) {
        SceneObject& car = world.createObject("Car");
        part(world, car, "Body", body, paints[c], {0, 0.65f, 0});
        // Scaling the paint by 0.8 darkens the cabin but also takes alpha to 0.8; the added 0.2
        // brings it back to 1.
        part(world, car, "Cabin", cabin, paints[c] * 0.8f + Vec4(0, 0, 0, 0.2f), {0, 1.2f, -0.3f});
        // The low bit of w picks the side and the high bit the axle: w = 0 is at -x and the rear,
        // w = 3 at +x and the front.
        for (int w = 0; w < 4; ++w)
            part(world, car, "Wheel", wheel, Vec4(1),
                 {(w % 2) ? 0.95f : -0.95f, 0.38f, (w / 2) ? 1.4f : -1.4f});
        SceneObject& smoke = world.createObject("Skid", &car);
        smoke.transform().setLocalPosition({0, 0.2f, -2});
        ParticleEmitter& e = smoke.addComponent<ParticleEmitter>();
        e.looping = true;
        e.burstCount = 0;
        e.emissionRate = 25;
        e.colourStart = {0.85f, 0.85f, 0.85f, 0.5f};
        e.colourEnd = {0.9f, 0.9f, 0.9f, 0};
        e.speedMin = 0.2f;
        e.speedMax = 1;
        scene.cars.push_back(&car);
        scene.drawItems += 6;
    }
    scene.missile = &world.createObject("Missile");
    part(world, *scene.missile, "Body", MeshBuilder::cylinder(0.12f, 0.8f), {0.3f, 0.3f, 0.3f, 1}, Vec3(0));
    TrailRenderer& trail = scene.missile->addComponent<TrailRenderer>();
    trail.time = 1;
    trail.additive = true;
    trail.startColour = {1, 0.6f, 0.2f, 1};
    // The total is 200 props + 60 barriers + 6 × 6 car parts + 3 = 299. Smoke, the missile's trail
    // and the HUD are not in it, so new meshes need their own increment.
    scene.drawItems += 3;  // road, ground, missile

    SceneObject& cam = world.createObject("Camera");
    scene.camera = &cam.addComponent<Camera>();

    // HUD: place, speed and a few name plates.
    if (RenderSystem* rs = RenderSystem::of(world)) {
        FontPtr font = Font::defaultFont();
        // The drawer runs after this function has returned, so it holds its own copy of the font
        // pointer; a captured reference would dangle.
        rs->addUiDrawer(0, [font](UiCanvas& ui) {
            if (!font) return;
            const Vec2 s = ui.screenSize();
            ui.drawRect({20, s.y - 80, 220, 60}, {0, 0, 0, 0.5f});
            ui.drawTextInRect(*font, "3 / 6", {20, s.y - 80, 220, 60}, 40, Vec4(1));
            ui.drawRect({s.x - 260, 20, 240, 50}, {0, 0, 0, 0.5f});
            ui.drawTextInRect(*font, "187 km/h", {s.x - 260, 20, 240, 50}, 30, Vec4(1));
            for (int i = 0; i < 5; ++i)
                ui.drawText(*font, "Bot", {200.0f + static_cast<float>(i) * 180, s.y * 0.55f}, 18,
                            {1, 1, 0.6f, 1}, TextAlign::Centre);
        });
    }
    return scene;
}

void animateRaceScene(RaceScene& scene, World&, float seconds) {
    seconds = std::fmod(seconds, 30.0f);  // the cars go round the same 1.4 km again and again
    for (size_t i = 0; i < scene.cars.size(); ++i) {
        // Car 0 is the rearmost, with the others 9 apart ahead of it and so in the camera's view.
        // At 10 s it is at z = 470 and car 5 at 515. The highest z reached stays below 1415, short
        // of the road's end at 1600.
        const float z = 20 + seconds * 45 + static_cast<float>(i) * 9;
        const Vec3 p = centreline(z) + Vec3((i % 2) ? 2.5f : -2.5f, 0, 0);
        const Vec3 ahead = centreline(z + 1) - centreline(z);
        scene.cars[i]->transform().setPositionAndRotation(p, quatLookRotation(ahead));
    }
    SceneObject& player = *scene.cars[0];
    // Read after the loop above, so that camera and missile follow this frame's pose and not the
    // last one.
    const Vec3 target = player.transform().position();
    // This holds the car's forward direction: subtracting it puts the camera 9 behind, and adding
    // it aims the view 4 ahead.
    const Vec3 back = player.transform().forward();
    scene.camera->transform().setPosition(target - back * 9.0f + Vec3(0, 4, 0));
    scene.camera->transform().lookAt(target + Vec3(0, 1, 0) + back * 4.0f);
    // The missile runs from 6 to 36 ahead of the player every 3 s, then the floor term drops it
    // back: at 4 s, 6 + 40 - 30 = 16.
    scene.missile->transform().setPosition(
        target + Vec3(std::sin(seconds * 3) * 3, 1.5f, 6 + seconds * 10 - std::floor(seconds / 3) * 30));
}

}  // namespace ironlap::bench
