/*
 * Counts, view by view, what a frame would cost to draw, without drawing it. `renderFrame` runs
 * the items through `batcher_`, groups particles and trails by blend and texture, and then keeps a
 * copy of the views. The statistics cover one frame, and `readPixels` depends on the sky colour
 * stored by the last one.
 */
#include "platform/render/NullRenderBackend.h"

#include <set>
#include <utility>

#include "platform/render/UiCanvas.h"

namespace ironlap {

void NullRenderBackend::renderFrame(const RenderFrame& frame) {
    stats_ = {};
    for (const SceneView& view : frame.views) {
        stats_.drawItems += static_cast<int>(view.items.size());
        stats_.culledItems += view.culledItems;
        batcher_.build(view.items);
        stats_.sceneBatches += static_cast<int>(batcher_.batches().size());
        stats_.triangles += batcher_.triangleCount();
        if (frame.environment.shadows && !view.shadowCasters.empty()) {
            // This refills the batcher, so the scene's batch and triangle counts must be read
            // before it.
            batcher_.buildShadowCasters(view.shadowCasters);
            stats_.shadowBatches += static_cast<int>(batcher_.batches().size());
        }
        if (view.clearColour) ++stats_.drawCalls;  // the sky
        // One call per distinct pair of blend and texture in a view: three smokes sharing both
        // count as one.
        std::set<std::pair<int, const Texture*>> particleGroups, trailGroups;
        for (const ParticleDraw& p : view.particles) {
            if (p.count == 0) continue;
            stats_.particles += static_cast<int>(p.count);
            particleGroups.insert({static_cast<int>(p.blend), p.texture});
        }
        for (const TrailDraw& t : view.trails) {
            if (t.count < 2) continue;
            stats_.trailSegments += static_cast<int>(t.count - 1);
            trailGroups.insert({static_cast<int>(t.blend), t.texture});
        }
        stats_.drawCalls += static_cast<int>(particleGroups.size() + trailGroups.size());
    }
    // Added after the loop because both sums already run over all views.
    stats_.drawCalls += stats_.sceneBatches + stats_.shadowBatches;
    // The OpenGL backend's one motion-blur pass, counted but not drawn.
    for (const SceneView& view : frame.views)
        if (view.blur.amount > 0) {
            stats_.blurPasses = 1;
            ++stats_.drawCalls;
            break;
        }
    if (frame.ui) {
        stats_.uiQuads = static_cast<int>(frame.ui->quadCount());
        stats_.uiBatches = static_cast<int>(frame.ui->batches().size());
        stats_.drawCalls += stats_.uiBatches;
    }
    lastViews_ = frame.views;
    lastSky_ = frame.environment.skyHorizon;
    ++frames_;
}

// The picture is black until a frame has been rendered.
Image NullRenderBackend::readPixels() {
    return Image(static_cast<int>(screenSize_.x), static_cast<int>(screenSize_.y), Vec4(lastSky_, 1));
}

}  // namespace ironlap
