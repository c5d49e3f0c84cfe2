#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 backend. Create it with a current context (a Window's).
// Only the app's main() and tests include this header.

#include <functional>
#include <memory>

#include "platform/render/RenderBackend.h"

namespace ironlap {

class Window;

struct GlBackendSettings {
    bool openGlEs = false;     ///< the context is OpenGL ES (shaders get the ES header)
    int shadowMapSize = 2048;  ///< texels on each side; 0 switches shadows off
    /// Above zero: draw into an offscreen picture of this size (pixels) instead of the window.
    Vec2 offscreenSize{0};
    /// Size of the window's drawable area (pixels), asked every frame when drawing to the window.
    std::function<Vec2()> drawableSize;
};

class GlRenderBackend : public RenderBackend {
public:
    /// Builds the shaders and buffers in the current context; null, with an error, on failure.
    static std::unique_ptr<GlRenderBackend> create(const GlBackendSettings& settings);
    /// The same for a window: its kind of context and its drawable size.
    static std::unique_ptr<GlRenderBackend> create(Window& window, GlBackendSettings settings = {});
    ~GlRenderBackend() override;

    void renderFrame(const RenderFrame& frame) override;
    Vec2 screenSize() const override;
    Image readPixels() override;
    const RenderStats& stats() const override { return stats_; }
    const char* name() const override { return "OpenGL"; }

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace ironlap
