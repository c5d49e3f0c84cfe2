// The render system in a World: what reaches the backend, cameras, renderers, effects, UI
// drawers and frame captures.

#include <gtest/gtest.h>

#include "RenderWorldFixture.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TrailRenderer.h"

namespace ironlap::testing {
namespace {

TEST_F(RenderWorldTest, OnlyEnabledRenderersInViewAndOnSeenLayersAreDrawn) {
    MeshRenderer& ahead = box("Ahead", {0, 0, 10});
    box("Behind", {0, 0, -10});
    MeshRenderer& hidden = box("Hidden", {1, 0, 10});
    MeshRenderer& other = box("OtherLayer", {-1, 0, 10});
    other.object().setLayer(5);
    SceneObject& inactive = world.createObject("Inactive");
    // The child is switched on itself but is not drawn, because its parent is inactive.
    box("Child", {0, 1, 10}, &inactive);
    inactive.setActive(false);
    hidden.setEnabled(false);
    // Each layer is one bit of the mask: this sets all of them except bit 5, the layer given to
    // the other box.
    camera->cullingMask = ~(1 << 5);
    frames(1);
    ASSERT_EQ(backend->lastViews().size(), 1u);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].mesh, ahead.currentMesh().get());
    // Disabled, inactive and masked-out boxes are left out before the view test, so they do not
    // add to this count.
    EXPECT_EQ(backend->stats().culledItems, 1) << "the box behind the camera";
    hidden.setEnabled(true);
    frames(1);
    EXPECT_EQ(drawn().size(), 2u);
}

TEST_F(RenderWorldTest, MainCameraAndTheScreenConversionsUseTheBackendsScreen) {
    EXPECT_EQ(Camera::main(world), camera);
    Camera& ui = world.createObject("UI Camera").addComponent<Camera>();
    ui.mainCamera = false;
    // A lower depth draws earlier, which puts this camera at the front of the list although it was
    // created later.
    ui.depth = -1;
    EXPECT_EQ(Camera::main(world), camera) << "only cameras marked main are the main camera";
    EXPECT_EQ(Camera::allEnabled(world).front(), &ui) << "drawing order by depth";
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(world), &ui) << "any enabled camera when no main one is left";
    camera->setEnabled(true);

    backend->setScreenSize({1000, 500});
    // The point lies straight ahead of the camera, so it lands in the middle of the 1000 by 500
    // screen, and the aspect is 1000 / 500 = 2.
    const Vec3 centre = camera->worldToScreenPoint({0, 0, 20});
    EXPECT_NEAR(centre.x, 500, 1e-3f);
    EXPECT_NEAR(centre.y, 250, 1e-3f);
    EXPECT_NEAR(camera->aspect(), 2.0f, 1e-5f);
    // An aspect set by hand takes the place of the one worked out from the screen size, which has
    // not changed here.
    camera->setAspect(1.6f);
    EXPECT_NEAR(camera->aspect(), 1.6f, 1e-5f);
}

TEST_F(RenderWorldTest, CodeMadeMeshesSurviveCopiesAndOwnMaterialsStayOwn) {
    MeshRenderer& original = box("Car", {0, 0, 10});
    original.setMesh(MeshBuilder::box({2, 1, 4}));
    auto paint = std::make_shared<Material>(Vec4(1, 0, 0, 1));
    original.setMaterial(paint);
    // The mesh was made in code and has no file to load again, so the copy must end up with the
    // very same mesh object.
    SceneObject& copy = world.instantiate(original.object());
    MeshRenderer* copied = copy.getComponent<MeshRenderer>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->currentMesh(), original.currentMesh());
    EXPECT_EQ(copied->material()->colour(), Vec4(1, 0, 0, 1)) << "the copy looks alike";

    original.ownMaterial().setColour({0, 0, 1, 1});
    EXPECT_EQ(paint->colour(), Vec4(1, 0, 0, 1)) << "the shared material is untouched";
    // The second call to ownMaterial has to return the same private material, not a new copy of
    // the shared one: the blue set above is still there when the strength is applied.
    original.ownMaterial().setFloat("_Strength", 2);
    frames(1);
    bool found = false;
    for (const DrawItem& d : drawn())
        if (d.mesh == original.currentMesh().get() && d.material == original.material().get()) {
            found = true;
            // Blue (0, 0, 1) times a strength of 2 gives (0, 0, 2), while alpha stays at 1.
            EXPECT_EQ(d.colour, Vec4(0, 0, 2, 1)) << "strength scales the drawn colour";
        }
    EXPECT_TRUE(found);
}

TEST_F(RenderWorldTest, ABadMeshNameIsReportedOnceAndDrawsNothing) {
    DiagnosticCapture capture;
    MeshRenderer& r = box("Broken", {0, 0, 10});
    r.mesh = "meshes/none.obj";
    frames(3);
    EXPECT_TRUE(drawn().empty());
    // Three frames ask for the same missing mesh but give one error, so a failed name is not
    // reported again each frame.
    EXPECT_EQ(capture.count(Severity::Error, "meshes/none.obj"), 1);
    // A change of name is enough to make the renderer look again: the field is read when frames
    // run and needs no setter.
    r.mesh = "sphere";
    frames(1);
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(RenderWorldTest, EmittersPlayWithTheirChildrenByNameAndStopWhenSwitchedOff) {
    SceneObject& effect = world.createObject("Explosion");
    effect.transform().setPosition({0, 0, 10});
    ParticleEmitter& fire = effect.addComponent<ParticleEmitter>();
    fire.playOnAwake = false;
    fire.burstCount = 20;
    SceneObject& sparksObject = world.createObject("Sparks", &effect);
    ParticleEmitter& sparks = sparksObject.addComponent<ParticleEmitter>();
    sparks.playOnAwake = false;
    sparks.additive = true;
    sparks.burstCount = 8;
    frames(1);
    EXPECT_EQ(fire.particleCount(), 0u);

    // The answer is 1 because one component on this object took the message. The sparks are
    // started by the emitter's own Play, which passes on to its children.
    EXPECT_EQ(effect.send("Play"), 1);
    EXPECT_EQ(fire.particleCount(), 20u);
    EXPECT_EQ(sparks.particleCount(), 8u) << "played with its children";
    frames(1);
    EXPECT_EQ(backend->stats().particles, 28);
    // Each emitter reaches the backend as its own batch, here one ordinary and one additive, 20 +
    // 8 = 28 particles together.
    EXPECT_EQ(backend->lastViews()[0].particles.size(), 2u);

    world.setTimeScale(0);
    frames(120);
    EXPECT_EQ(fire.particleCount(), 20u) << "time scale 0 freezes the effect";
    world.setTimeScale(1);
    // Switching off drops the particles at once, without a frame in between, for the child emitter
    // too: below, emit(3) leaves three sparks and not eleven.
    effect.setActive(false);
    effect.setActive(true);
    EXPECT_EQ(fire.particleCount(), 0u) << "an effect switched off is over";
    sparks.emit(3);
    EXPECT_EQ(sparks.particleCount(), 3u);
}

TEST_F(RenderWorldTest, PlayOnAwakeStartsAtTheFirstFrameOfEveryEnabling) {
    SceneObject& smoke = world.createObject("Smoke");
    ParticleEmitter& e = smoke.addComponent<ParticleEmitter>();
    e.burstCount = 6;
    // The object is already active when the component is added. A burst at that moment would use
    // the default burstCount, so it waits for the first frame.
    EXPECT_EQ(e.particleCount(), 0u) << "fields set after adding still count";
    frames(1);
    EXPECT_EQ(e.particleCount(), 6u);
    smoke.setActive(false);
    smoke.setActive(true);
    frames(1);
    // Six and not twelve: the old burst went when the object was switched off, and the new one
    // starts in this frame.
    EXPECT_EQ(e.particleCount(), 6u) << "a pooled copy taken out again plays afresh";
}

TEST_F(RenderWorldTest, TrailsFollowTheirObjectAndHideWithZeroTime) {
    SceneObject& missile = world.createObject("Missile");
    TrailRenderer& trail = missile.addComponent<TrailRenderer>();
    trail.time = 0.5f;
    // The object moves half a metre a frame, from z = 5 to z = 14.5, so it stays in front of the
    // camera and keeps laying points.
    for (int i = 0; i < 20; ++i) {
        missile.transform().setPosition({0, 0, 5 + 0.5f * static_cast<float>(i)});
        frames(1);
    }
    EXPECT_GT(trail.pointCount(), 5u);
    ASSERT_EQ(backend->lastViews()[0].trails.size(), 1u);
    EXPECT_GT(backend->stats().trailSegments, 5);
    trail.time = 0;
    frames(1);
    EXPECT_TRUE(backend->lastViews()[0].trails.empty());
}

TEST_F(RenderWorldTest, UiDrawersRunInOrderAndTheCanvasEmptiesAfterEachFrame) {
    std::vector<int> order;
    const int late = render->addUiDrawer(10, [&](UiCanvas& c) {
        order.push_back(10);
        c.drawRect({0, 0, 5, 5}, Vec4(1));
    });
    render->addUiDrawer(-5, [&](UiCanvas&) { order.push_back(-5); });
    // Drawn straight onto the canvas before the frame, this rectangle is kept and counted with the
    // one from the late drawer, which makes two quads.
    render->canvas().drawRect({0, 0, 1, 1}, Vec4(1));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{-5, 10}));
    EXPECT_EQ(backend->stats().uiQuads, 2);
    render->removeUiDrawer(late);
    frames(1);
    // The drawer at -5 still runs but draws nothing. Zero quads also shows that the rectangle
    // drawn directly did not stay for a second frame.
    EXPECT_EQ(backend->stats().uiQuads, 0);
}

TEST_F(RenderWorldTest, CapturesWaitForTheirGameTime) {
    std::vector<double> at;
    render->requestCapture(
        [&](const Image& picture) {
            EXPECT_EQ(picture.width, 1280);
            at.push_back(world.time().time);
        },
        0.5);
    // This request is made second but served first. It stores its time negated, so the two kinds
    // of capture can be told apart in the list.
    render->requestCapture([&](const Image&) { at.push_back(-world.time().time); });
    frames(1);
    ASSERT_EQ(at.size(), 1u) << "the next-frame capture comes at once";
    frames(40);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[1], 0.5);
    // The capture must come in the first frame that reaches 0.5, so it is at most one frame late.
    // The last term allows for rounding.
    EXPECT_LT(at[1], 0.5 + kFrame + 1e-6);
    EXPECT_EQ(render->pendingCaptures(), 0u);
}

TEST_F(RenderWorldTest, SceneLightingSetsTheEnvironmentAndItsObjectAimsTheSun) {
    frames(1);
    EXPECT_EQ(render->environment().skyTop, render->defaultEnvironment().skyTop);
    SceneObject& sun = world.createObject("Sun");
    SceneLighting& lighting = sun.addComponent<SceneLighting>();
    lighting.skyTop = {0, 0, 0.5f};
    lighting.fogEnd = 123;
    // The sun shines along the object's forward direction. Turning +z by 90 degrees about x points
    // it at the ground, hence a y of -1 below.
    sun.transform().setEulerAngles({90, 0, 0});  // pointing straight down
    frames(1);
    EXPECT_EQ(render->environment().skyTop, Vec3(0, 0, 0.5f));
    EXPECT_EQ(render->environment().fogEnd, 123);
    EXPECT_NEAR(render->environment().sunDirection.y, -1, 1e-5f);
}

TEST_F(RenderWorldTest, ScenesAuthorTheRenderComponents) {
    // The components are registered by this call, so it must come before the lookups.
    registerRenderComponents();
    for (const char* name : {"Camera", "MeshRenderer", "ParticleEmitter", "TrailRenderer", "SceneLighting"})
        EXPECT_TRUE(componentRegistry().find(name)) << name;
    const ComponentTypeInfo* renderer = componentRegistry().find("MeshRenderer");
    ASSERT_TRUE(renderer);
    // Scenes refer to these fields by name, so renaming one in the registration would break the
    // scenes that set it.
    for (const char* field : {"mesh", "colour", "texture", "lit", "transparent", "castShadows"})
        EXPECT_TRUE(renderer->field(field)) << field;
}

}  // namespace
}  // namespace ironlap::testing
