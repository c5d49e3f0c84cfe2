// The window's own keys and its close button, with synthetic events (skipped without a display).

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/render/gl/Window.h"
#include "platform/render/gl/WindowedLoop.h"

namespace ironlap {
namespace {

// Gives null when no window can be opened, and callers skip on that. The capture lives only for
// this call, so a failed open on a machine without a display doesn't clutter the test output.
std::unique_ptr<Window> openHidden(bool quitOnEscape = true) {
    WindowSettings ws;
    ws.hidden = true;
    ws.width = 320;
    ws.height = 200;
    ws.quitOnEscape = quitOnEscape;
    DiagnosticCapture quiet;
    return Window::open(ws);
}

// Only queues the event in SDL's process-wide queue. Nothing reacts until a window's pollEvents()
// runs, so each push in these tests is followed by a poll before the checks.
void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST(Window, EscapeAndTheCloseButtonAskToCloseAndEveryEventIsPassedOn) {
    auto window = openHidden();
    if (!window) GTEST_SKIP() << "no display";
    int seen = 0;
    window->setEventHandler([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; });
    pushKey(SDLK_LEFT);
    window->pollEvents();
    EXPECT_FALSE(window->closeRequested());
    EXPECT_EQ(seen, 1) << "the input backend gets the key too";
    pushKey(SDLK_ESCAPE);
    window->pollEvents();
    EXPECT_TRUE(window->closeRequested());

    auto second = openHidden(false);
    // Asserted, not skipped: the first window has already shown that a display exists.
    ASSERT_TRUE(second);
    pushKey(SDLK_ESCAPE);
    second->pollEvents();
    EXPECT_FALSE(second->closeRequested()) << "Escape left to the game";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    second->pollEvents();
    EXPECT_TRUE(second->closeRequested());
}

TEST(Window, F11AndAltEnterToggleFullscreen) {
    auto window = openHidden();
    if (!window) GTEST_SKIP() << "no display";
    DiagnosticCapture capture;
    pushKey(SDLK_F11);
    window->pollEvents();
    // A refused switch is reported as a warning, so this has to be looked at before the state is
    // checked.
    if (capture.has(Severity::Warning, "fullscreen")) GTEST_SKIP() << "this display has no fullscreen";
    EXPECT_TRUE(window->fullscreen());
    pushKey(SDLK_RETURN, KMOD_LALT);
    window->pollEvents();
    EXPECT_FALSE(window->fullscreen());
    pushKey(SDLK_RETURN);  // Enter alone is the game's
    window->pollEvents();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_GT(window->drawableSize().x, 0);
}

TEST(WindowedLoop, RunsWorldFramesInRealTimeUntilTheWindowCloses) {
    auto window = openHidden();
    if (!window) GTEST_SKIP() << "no display";
    World world;
    WindowedLoopSettings settings;
    settings.maxFrames = 4;
    int shown = 0;
    settings.afterFrame = [&] { ++shown; };
    EXPECT_EQ(runWindowedLoop(world, *window, settings), 4u);
    EXPECT_EQ(world.time().frameCount, 4u);
    EXPECT_EQ(shown, 4);
    EXPECT_GT(world.time().unscaledDeltaTime, 0) << "real time goes in";

    // Zero means no frame limit. The counter goes on from 4, so the three frames make it 5, 6 and
    // 7; Escape is queued after the third and stops the loop before a fourth.
    settings.maxFrames = 0;
    settings.afterFrame = [&] {
        if (++shown == 7) pushKey(SDLK_ESCAPE);
    };
    EXPECT_EQ(runWindowedLoop(world, *window, settings), 3u) << "Escape ends the loop before another frame";
}

}  // namespace
}  // namespace ironlap
