/*
 * Opens an SDL window with an OpenGL context and keeps both, together with SDL's video subsystem,
 * in one Handles object that releases them. open runs in a fixed order: subsystem, driver check,
 * context attributes, window, context, vsync. After that the owner calls pollEvents and swap once
 * per frame and watches closeRequested, which is only ever raised here, so closing is a request
 * the caller has to act on.
 */
#include "platform/render/gl/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/engine/Diagnostics.h"

namespace ironlap {

// Create this only after SDL_InitSubSystem has succeeded, because the destructor always gives the
// subsystem back. The context goes before its window, and the subsystem last. Null members are
// skipped, so a half-opened window is cleaned up too.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logWarning(std::string("Window: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Without a display SDL falls back on a driver that draws where nobody sees it: that is no
    // window for a player, unless it was asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A copy, because the name is still needed for the warning after the subsystem has been shut
    // down.
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
        // No Handles exists yet, so this path has to release the subsystem itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        logWarning("Window: no display (only SDL's " + name + " video driver is available)");
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // From here on, returning null destroys w, and Handles undoes whatever has been opened.
    w->handles_ = std::make_unique<Handles>();
    w->openGlEs_ = settings.openGlEs;
    w->quitOnEscape_ = settings.quitOnEscape;

    // SDL keeps these attributes globally, so values from an earlier window are cleared first.
    // They must be set before SDL_CreateWindow, which picks the pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->handles_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!w->handles_->window) {
        logWarning(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    w->handles_->context = SDL_GL_CreateContext(w->handles_->window);
    if (!w->handles_->context) {
        logWarning(std::string("Window: no ") + (settings.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                   " context (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->handles_->window, w->handles_->context);
    w->fullscreen_ = settings.fullscreen;
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // A refusal does not fail open; vsync_ then stays false.
    w->setVsync(settings.vsync);
    return w;
}

// Defined here because the unique_ptr needs the complete Handles type to delete it.
Window::~Window() = default;

void Window::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                break;
            case SDL_KEYDOWN:
                // Holding F11 would otherwise flip fullscreen back and forth. The break leaves
                // only the switch, so the handler still receives repeats.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                     (e.key.keysym.mod & KMOD_ALT)))
                    toggleFullscreen();
                else if (e.key.keysym.sym == SDLK_ESCAPE && quitOnEscape_)
                    closeRequested_ = true;
                break;
            default:
                break;
        }
        if (handler_) handler_(e);
    }
}

void Window::setFullscreen(bool on) {
    // fullscreen_ follows only a switch SDL accepted, so toggleFullscreen starts from the real
    // state.
    if (SDL_SetWindowFullscreen(handles_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        logWarning(std::string("Window: cannot switch fullscreen (") + SDL_GetError() + ")");
}

bool Window::setVsync(bool on) {
    // Adaptive sync first where the driver has it, plain sync otherwise.
    bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
                 : SDL_GL_SetSwapInterval(0) == 0;
    // After a refusal vsync_ keeps the last setting that worked.
    if (ok) vsync_ = on;
    return ok;
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::swap() {
    SDL_GL_SwapWindow(handles_->window);
}

std::string Window::describeContext() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on failure, for instance without a current context, and a
    // std::string must not be built from null.
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

}  // namespace ironlap
