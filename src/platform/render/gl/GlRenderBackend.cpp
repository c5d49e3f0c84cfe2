/*
 * Turns a RenderFrame into OpenGL calls, either for the window or for a renderbuffer picture of
 * fixed size. create readies the renderers in Impl and gives up with null if one fails.
 * renderFrame then clears the target, draws shadows, scene and effects view by view, runs the blur
 * pass if one is needed, and puts the UI on top. The renderers share one ResourceCache, whose
 * frame counter moves on before anything is looked up. The context has to be current for all of
 * this, including destruction.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/render/UiCanvas.h"
#include "platform/render/gl/GlEffectsRenderer.h"
#include "platform/render/gl/GlMotionBlur.h"
#include "platform/render/gl/GlSceneRenderer.h"
#include "platform/render/gl/GlUiRenderer.h"
#include "platform/render/gl/Window.h"

namespace ironlap {

struct GlRenderBackend::Impl {
    GlBackendSettings settings;
    gl::ResourceCache cache;
    gl::SceneRenderer scene;
    gl::EffectsRenderer effects;
    gl::UiRenderer ui;
    gl::MotionBlurPass blur;
    GLuint offscreenFbo = 0, offscreenColour = 0, offscreenDepth = 0;
    uint64_t frames = 0;
    bool reportedError = false;

    // Also cleans up after a failed makeOffscreenTarget, since create then drops the Impl with its
    // names already set.
    ~Impl() {
        if (offscreenFbo) glDeleteFramebuffers(1, &offscreenFbo);
        if (offscreenColour) glDeleteRenderbuffers(1, &offscreenColour);
        if (offscreenDepth) glDeleteRenderbuffers(1, &offscreenDepth);
    }

    bool makeOffscreenTarget() {
        const auto w = static_cast<GLsizei>(settings.offscreenSize.x),
                   h = static_cast<GLsizei>(settings.offscreenSize.y);
        glGenRenderbuffers(1, &offscreenColour);
        glBindRenderbuffer(GL_RENDERBUFFER, offscreenColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &offscreenDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &offscreenFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreenColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreenDepth);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }

    // The offscreen picture takes priority over the window: once its framebuffer exists,
    // drawableSize is no longer asked.
    Vec2 size() const {
        if (offscreenFbo) return settings.offscreenSize;
        if (settings.drawableSize) return settings.drawableSize();
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        return {static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
    }

    void checkErrors(const char* where) {
        // Reading the error also clears it, so later errors are still taken off OpenGL's record
        // after the first report, only silently.
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR || reportedError) return;
        reportedError = true;  // once: a broken driver state would flood the log every frame
        logError(std::string("OpenGL error ") + std::to_string(e) + " " + where);
    }
};

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(const GlBackendSettings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    // Limits the backend's own copy: 10000 becomes 8192, and -5 becomes 0, which means no shadows.
    impl->settings.shadowMapSize = std::clamp(settings.shadowMapSize, 0, 8192);
    // Stops at the first renderer that fails; dropping impl then frees what the earlier ones made.
    if (!impl->scene.init(settings.openGlEs, impl->settings.shadowMapSize) ||
        !impl->effects.init(settings.openGlEs) || !impl->ui.init(settings.openGlEs) ||
        !impl->blur.init(settings.openGlEs)) {
        logError("OpenGL backend: the shaders did not build");
        return nullptr;
    }
    // Both sides must be at least one pixel, otherwise the backend draws to the window.
    if (settings.offscreenSize.x >= 1 && settings.offscreenSize.y >= 1 && !impl->makeOffscreenTarget()) {
        logError("OpenGL backend: cannot make an offscreen picture");
        return nullptr;
    }
    impl->checkErrors("while setting up");
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(Window& window, GlBackendSettings settings) {
    settings.openGlEs = window.isOpenGlEs();
    // The callback holds a reference, so the window must outlive the backend. A callback supplied
    // by the caller is kept.
    if (!settings.drawableSize) settings.drawableSize = [&window] { return window.drawableSize(); };
    return create(settings);
}

Vec2 GlRenderBackend::screenSize() const {
    return impl_->size();
}

void GlRenderBackend::renderFrame(const RenderFrame& frame) {
    Impl& s = *impl_;
    stats_ = {};
    // Must come before any cache lookup, so that what this frame uses is stamped with this frame's
    // number.
    s.cache.nextFrame();
    const Vec2 screen = s.size();
    const Environment& env = frame.environment;
    const GLuint screenTarget = s.offscreenFbo;
    // A blurring view: the views go into the blur's picture first, and its pass brings them here.
    const GLuint blurTarget = gl::MotionBlurPass::wanted(frame) ? s.blur.begin(screen) : 0;
    // If begin could not make its picture, the views go straight to the screen target and finish
    // is skipped, so the frame appears without blur.
    const GLuint target = blurTarget ? blurTarget : screenTarget;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
    // glClear obeys both the scissor box and the depth mask, so leftovers from earlier drawing
    // would leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(env.fogColour.r, env.fogColour.g, env.fogColour.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const SceneView& view : frame.views) {
        stats_.culledItems += view.culledItems;
        // There is one shadow map for all views, so each view fills it just before being drawn.
        // This changes the framebuffer and viewport, hence the binding and viewport calls that
        // follow.
        s.scene.renderShadows(view, env, s.cache, stats_);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        const Rect r = view.camera.pixelRect();
        const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
        const auto w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        // The viewport does not limit glClear, but the scissor box does: only this view's depth is
        // wiped, letting it draw over an earlier view that it overlaps.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);

        gl::ViewUniforms u;
        u.viewProjection = view.camera.viewProjection();
        u.camera = view.camera.position;
        u.fogColour = env.fogColour;
        // Holds the start and the inverse of the range: fog from 50 to 250 gives {50, 0.005}. The
        // comparison also prevents a division by zero.
        if (env.fog && env.fogEnd > env.fogStart) u.fog = {env.fogStart, 1.0f / (env.fogEnd - env.fogStart)};
        s.scene.renderView(view, env, u, s.cache, stats_);
        s.effects.render(view, u, s.cache, stats_);
    }
    if (blurTarget) s.blur.finish(frame, screenTarget, screen, stats_);
    if (frame.ui) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenTarget);
        s.ui.render(*frame.ui, screen, s.cache, stats_);
    }
    s.checkErrors("while drawing a frame");
    // Checked every 120 frames, so an unused upload goes between 601 and 720 frames after its last
    // use.
    if (++s.frames % 120 == 0) s.cache.evictUnused(600);
}

Image GlRenderBackend::readPixels() {
    const Vec2 size = screenSize();
    Image image(static_cast<int>(size.x), static_cast<int>(size.y));
    if (image.empty()) return image;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreenFbo);
    if (!impl_->offscreenFbo) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(image.width) * 4;
    // OpenGL returns the bottom row first while Image starts at the top: with a height of 3, row 0
    // is copied from row 2.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<long>(static_cast<size_t>(image.height - 1 - y) * row),
                    row, image.rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the picture is opaque
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    impl_->checkErrors("while reading the picture back");
    return image;
}

}  // namespace ironlap
