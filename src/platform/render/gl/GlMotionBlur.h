#pragma once
// The motion-blur pass of the OpenGL backend. While some view blurs, the views are drawn into an
// offscreen picture of the screen's size (begin), and one full-screen pass (finish) copies it to
// the real target, smearing each blurring view towards its centre on the way; the UI is drawn on
// top afterwards. With no view blurring neither the picture nor the pass is used. Internal to
// the OpenGL backend.

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlResources.h"

namespace ironlap::gl {

class MotionBlurPass {
public:
    /// Views of a frame that the pass tells apart; later ones beyond this draw unblurred.
    static constexpr int kMaxViews = 4;

    bool init(bool openGlEs);
    ~MotionBlurPass();
    /// Whether the frame needs the pass: some view blurs.
    static bool wanted(const RenderFrame& frame);
    /// Makes (or resizes) the offscreen picture; its framebuffer, or 0 when it cannot be made.
    GLuint begin(Vec2 size);
    /// Draws the offscreen picture into `target` with each view's blur.
    void finish(const RenderFrame& frame, GLuint target, Vec2 size, RenderStats& stats);

private:
    void release();

    Program program_;
    GLuint vao_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0;
    Vec2 size_{0};
};

}  // namespace ironlap::gl
