/*
 * Keeps a colour texture and depth buffer alive between frames and draws that texture to the real
 * target with a single triangle. A frame calls begin, draws its views into the framebuffer it
 * returns, then calls finish, which samples the texture begin made; finish therefore belongs after
 * a begin that did not return 0. begin and the destructor share release, which puts the picture
 * back to its unmade state.
 */
#include "platform/render/gl/GlMotionBlur.h"

#include <algorithm>
#include <array>

#include "platform/render/gl/GlShaderSources.h"

namespace ironlap::gl {

bool MotionBlurPass::init(bool openGlEs) {
    if (!program_.build("motion blur", kBlurVertex, kBlurFragment, openGlEs)) return false;
    glGenVertexArrays(1, &vao_);  // the full-screen triangle comes from gl_VertexID alone
    program_.use();
    // The program keeps this sampler setting, so finish only has to bind the picture to unit 0.
    program_.set("uPicture", 0);
    return true;
}

MotionBlurPass::~MotionBlurPass() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void MotionBlurPass::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second release harmless and force the next begin to build afresh.
    fbo_ = colour_ = depth_ = 0;
    size_ = Vec2(0);
}

bool MotionBlurPass::wanted(const RenderFrame& frame) {
    return std::any_of(frame.views.begin(), frame.views.end(),
                       [](const SceneView& v) { return v.blur.amount > 0; });
}

GLuint MotionBlurPass::begin(Vec2 size) {
    if (fbo_ && size == size_) return fbo_;
    release();
    const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
    // The casts drop fractions, so a width of 0.6 becomes 0 and the caller gets no picture.
    if (w <= 0 || h <= 0) return 0;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, so the default mipmapped minifying filter would leave it
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release();
        return 0;
    }
    // Recorded only on success; after a failure fbo_ is 0, so the next call tries again.
    size_ = size;
    return fbo_;
}

void MotionBlurPass::finish(const RenderFrame& frame, GLuint target, Vec2 size, RenderStats& stats) {
    // Each view's rectangle (pixels) and blur; a pixel takes the last view that covers it.
    std::array<Vec4, kMaxViews> rects{};
    std::array<Vec2, kMaxViews> blurs{};
    int count = 0;
    for (const SceneView& view : frame.views) {
        if (count == kMaxViews) break;
        const Rect r = view.camera.pixelRect();
        rects[static_cast<size_t>(count)] = Vec4(r.x, r.y, r.width, r.height);
        blurs[static_cast<size_t>(count)] = Vec2(view.blur.amount, view.blur.clearRadius);
        ++count;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    // The triangle has to reach every pixel of the target, whatever state the views left switched
    // on.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    program_.use();
    program_.set("uViews", count);
    // The whole arrays go up each time; slots past the last view hold zeros, and uViews tells how
    // many are filled.
    glUniform4fv(program_.location("uRect"), kMaxViews, &rects[0].x);
    glUniform2fv(program_.location("uBlur"), kMaxViews, &blurs[0].x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    ++stats.drawCalls;
    stats.blurPasses = 1;
}

}  // namespace ironlap::gl
