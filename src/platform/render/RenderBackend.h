#pragma once
// The interface every drawing backend offers the render system.

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"

namespace ironlap {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws (or counts) one frame. Called once per World frame, after the after-frame updates.
    virtual void renderFrame(const RenderFrame& frame) = 0;
    /// Size of the picture drawn, pixels.
    virtual Vec2 screenSize() const = 0;
    /// The last frame's pixels, rows top down; empty when the backend cannot read them.
    virtual Image readPixels() = 0;
    /// Counts of the last frame.
    virtual const RenderStats& stats() const = 0;
    /// Short name for diagnostics ("null", "OpenGL 3.3").
    virtual const char* name() const = 0;
};

}  // namespace ironlap
