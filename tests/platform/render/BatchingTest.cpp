// Batching and the null backend's counts: a race-like scene must cost a handful of draw calls.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawBatcher.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/UiCanvas.h"

namespace ironlap {
namespace {

// The item holds bare pointers to the mesh and the material, so both must outlive it: pass named
// objects, not temporaries. The colour is copied here, so repainting the material later does not
// change it. The depth is given by hand and is not worked out from the position.
DrawItem itemAt(const MeshPtr& mesh, const Material& material, Vec3 at, float depth = 0) {
    DrawItem d;
    d.mesh = mesh.get();
    d.material = &material;
    d.model = glm::translate(Mat4(1), at);
    d.colour = material.drawColour();
    d.viewDepth = depth;
    return d;
}

TEST(DrawBatcher, CarsOfDifferentPaintShareOneCallPerMesh) {
    const MeshPtr body = MeshBuilder::box({2, 1, 4}), wheel = MeshBuilder::wheel();
    std::vector<Material> paints;
    // The paints are complete before any item is made. Growing the vector later could move its
    // elements and leave the items' material pointers dangling.
    for (int i = 0; i < 6; ++i) paints.emplace_back(Vec4(0.1f * static_cast<float>(i), 0.2f, 0.3f, 1));
    const Material tyre;
    std::vector<DrawItem> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(itemAt(body, paints[static_cast<size_t>(i)], {static_cast<float>(i) * 3, 0, 0}));
        for (int w = 0; w < 4; ++w)
            items.push_back(itemAt(wheel, tyre, {static_cast<float>(i) * 3, 0, static_cast<float>(w)}));
    }
    DrawBatcher b;
    b.build(items);
    // Six bodies and 6 * 4 = 24 wheels give 30 instances, but only two meshes and so two batches.
    ASSERT_EQ(b.batches().size(), 2u);
    EXPECT_EQ(b.instances().size(), 30u);
    size_t bodies = 0;
    for (const MeshBatch& batch : b.batches())
        if (batch.mesh == body.get()) {
            // The batch is found by its mesh, so the order of the two batches is left open. The
            // order inside it is not: instance k must carry paint k, the order in which the cars
            // were added.
            bodies = batch.instanceCount;
            // Each car keeps its own paint inside the shared batch.
            for (size_t k = 0; k < batch.instanceCount; ++k)
                EXPECT_EQ(b.instances()[batch.firstInstance + k].colour, paints[k].colour());
        }
    // The count stays 0 if no batch has the body mesh, which also catches the case where the loop
    // above compared nothing.
    EXPECT_EQ(bodies, 6u);
    EXPECT_EQ(b.triangleCount(),
              static_cast<int>(6 * body->data().triangleCount() + 24 * wheel->data().triangleCount()));
}

TEST(DrawBatcher, SwitchesAndTexturesSplitBatches) {
    const MeshPtr box = MeshBuilder::box();
    Material plain, unlit, twoSided, textured;
    unlit.setLit(false);
    twoSided.setDoubleSided(true);
    textured.setTexture(Texture::checker(8, 2, Vec4(1), Vec4(0)));
    DrawBatcher b;
    b.build({itemAt(box, plain, {}), itemAt(box, unlit, {}), itemAt(box, twoSided, {}),
             itemAt(box, textured, {}), itemAt(box, plain, {1, 0, 0})});
    // Five items make four batches: the two plain boxes share one although they stand first and
    // last in the list.
    EXPECT_EQ(b.batches().size(), 4u);
}

TEST(DrawBatcher, SeeThroughItemsComeLastFarToNear) {
    const MeshPtr box = MeshBuilder::box();
    Material opaque, glass, glow;
    glass.setTransparent(true);
    glow.setBlend(BlendMode::Additive);
    DrawBatcher b;
    b.build({itemAt(box, glass, {}, 5), itemAt(box, opaque, {}, 50), itemAt(box, glass, {}, 30),
             itemAt(box, glow, {}, 20), itemAt(box, glass, {}, 10)});
    ASSERT_EQ(b.batches().size(), 4u);
    EXPECT_EQ(b.batches()[0].blend, BlendMode::Opaque);
    // Far to near: glass 30, glow 20, glass 10 and 5 (neighbours in that order merge).
    EXPECT_EQ(b.batches()[1].blend, BlendMode::Transparent);
    // The glow at 20 must keep the glass at 30 apart from the glass at 10 and 5, although the
    // material is the same. Blending depends on the order of drawing, so one merged glass batch
    // would put some of it on the wrong side of the glow.
    EXPECT_EQ(b.batches()[2].blend, BlendMode::Additive);
    EXPECT_EQ(b.batches()[3].blend, BlendMode::Transparent);
    EXPECT_EQ(b.batches()[3].instanceCount, 2u);
}

TEST(DrawBatcher, ShadowCastersIgnorePaintAndSkipSeeThrough) {
    const MeshPtr box = MeshBuilder::box();
    Material red({1, 0, 0, 1}), blue({0, 0, 1, 1}), glass;
    glass.setTransparent(true);
    DrawItem noShadow = itemAt(box, red, {});
    noShadow.castShadows = false;
    DrawBatcher b;
    b.buildShadowCasters({itemAt(box, red, {}), itemAt(box, blue, {}), itemAt(box, glass, {}), noShadow});
    // Of four items two remain: the glass is see-through and the last has its shadow flag off. Red
    // and blue differ only in paint, which a shadow does not show, so they share a batch.
    ASSERT_EQ(b.batches().size(), 1u);
    EXPECT_EQ(b.batches()[0].instanceCount, 2u);
}

TEST(NullRenderBackend, CountsWhatADrawingBackendWouldDraw) {
    const MeshPtr box = MeshBuilder::box();
    const Material grey;
    std::vector<ParticleSprite> smoke(12), sparks(5);
    std::vector<TrailVertex> trail(4);
    RenderFrame frame;
    SceneView view;
    for (int i = 0; i < 10; ++i) view.items.push_back(itemAt(box, grey, {static_cast<float>(i), 0, 10}));
    view.shadowCasters = view.items;
    // The groups point into the vectors above, which must therefore live until the frame is
    // rendered. The third group reuses the first three smoke sprites.
    view.particles = {{smoke.data(), smoke.size(), nullptr, BlendMode::Transparent},
                      {sparks.data(), sparks.size(), nullptr, BlendMode::Additive},
                      {smoke.data(), 3, nullptr, BlendMode::Transparent}};
    view.trails = {{trail.data(), trail.size(), nullptr, BlendMode::Additive}};
    view.culledItems = 3;
    // The view is copied into the frame, so it must be filled in before this line. The canvas is
    // passed by pointer instead and must stay alive until renderFrame returns.
    frame.views.push_back(view);
    UiCanvas ui;
    ui.drawRect({0, 0, 10, 10}, Vec4(1));
    ui.drawRect({20, 0, 10, 10}, Vec4(1));
    frame.ui = &ui;

    NullRenderBackend backend({800, 600});
    backend.renderFrame(frame);
    const RenderStats& s = backend.stats();
    EXPECT_EQ(s.drawItems, 10);
    EXPECT_EQ(s.culledItems, 3);
    EXPECT_EQ(s.sceneBatches, 1);
    EXPECT_EQ(s.shadowBatches, 1);
    // 12 + 5 + 3 sprites. The two smoke groups count as one draw call although the sparks stand
    // between them in the list.
    EXPECT_EQ(s.particles, 20);
    // Four trail vertices are joined by three segments.
    EXPECT_EQ(s.trailSegments, 3);
    EXPECT_EQ(s.uiQuads, 2);
    EXPECT_EQ(s.uiBatches, 1);
    // Scene 1, shadows 1, sky 1, particles 2 (smoke and sparks), trail 1, UI 1.
    EXPECT_EQ(s.drawCalls, 7);
    // Ten boxes of six faces with two triangles each. The shadow pass draws the same boxes again
    // but adds nothing to this count.
    EXPECT_EQ(s.triangles, 10 * 12);
    const Image picture = backend.readPixels();
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
}

}  // namespace
}  // namespace ironlap
