#pragma once
// The backend of headless runs and tests: draws nothing, counts what a drawing backend would
// draw (batched the same way) and keeps the last frame's description for inspection.

#include "platform/render/DrawBatcher.h"
#include "platform/render/RenderBackend.h"

namespace ironlap {

class NullRenderBackend : public RenderBackend {
public:
    explicit NullRenderBackend(Vec2 screenSize = {1280, 720}) : screenSize_(screenSize) {}

    void renderFrame(const RenderFrame& frame) override;
    Vec2 screenSize() const override { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    /// A picture of the screen's size in the sky's horizon colour (so that screenshots of
    /// headless runs still make files).
    Image readPixels() override;
    const RenderStats& stats() const override { return stats_; }
    const char* name() const override { return "null"; }

    /// Frames rendered so far.
    int framesRendered() const { return frames_; }
    /// The views of the last frame (cameras and items; their pointers are stale after the frame).
    const std::vector<SceneView>& lastViews() const { return lastViews_; }
    /// The UI quads of the last frame.
    int lastUiQuads() const { return stats_.uiQuads; }

private:
    Vec2 screenSize_;
    RenderStats stats_;
    DrawBatcher batcher_;
    std::vector<SceneView> lastViews_;
    Vec3 lastSky_{0};
    int frames_ = 0;
};

}  // namespace ironlap
