#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core (or OpenGL ES 3.0) context. Only the app's
// main() and tests include this header; game code never sees the window.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"

union SDL_Event;

namespace ironlap {

struct WindowSettings {
    std::string title = "Ironlap";
    int width = 1280;  ///< pixels
    int height = 720;  ///< pixels
    bool resizable = true;
    bool fullscreen = false;  ///< desktop-sized borderless fullscreen
    bool vsync = true;
    bool hidden = false;       ///< no window on screen (tests draw offscreen)
    bool openGlEs = false;     ///< an OpenGL ES 3.0 context instead of OpenGL 3.3 core
    bool quitOnEscape = true;  ///< Escape asks the window to close
};

class Window {
public:
    /// Opens the window and its context. Null, with one warning saying why, when there is no
    /// display or no suitable OpenGL (headless machines run the null backend instead).
    static std::unique_ptr<Window> open(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles the pending events: close button, resizes, F11 or Alt+Enter (fullscreen),
    /// Escape (close, when asked for). Every event then goes to the event handler.
    void pollEvents();
    /// Receives every SDL event after the window has seen it (the SDL input backend).
    void setEventHandler(std::function<void(const SDL_Event&)> handler) { handler_ = std::move(handler); }

    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool vsync() const { return vsync_; }
    /// Switches waiting for the display's refresh on or off (false when the driver refuses).
    bool setVsync(bool on);
    /// Size of the drawable area, pixels (may differ from the window size on high-density screens).
    Vec2 drawableSize() const;
    /// Shows the frame drawn.
    void swap();
    /// "OpenGL 3.3 (Mesa ...)" or similar, for the log.
    std::string describeContext() const;
    bool isOpenGlEs() const { return openGlEs_; }

private:
    Window() = default;
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::function<void(const SDL_Event&)> handler_;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool openGlEs_ = false;
    bool quitOnEscape_ = true;
};

}  // namespace ironlap
