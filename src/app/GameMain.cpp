// ironlap: the game in a window, in real time with the fixed physics step.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/ButtonPresses.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/engine/Diagnostics.h"
#include "platform/os/OsServices.h"
#include "platform/os/ScreenCapture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/Window.h"
#include "platform/render/gl/WindowedLoop.h"
#include "shell/PlayerSettings.h"

namespace {

// Exit status of its own, so a script can tell a missing display from 1 (scene or screenshot
// failed) and 2 (bad options).
constexpr int kNoDisplay = 3;

}  // namespace

// Runs in a strict order: options, settings store, window, world, scene, loop. The world is built
// on the window's OpenGL context and SDL events, so the window has to exist first and outlive it.
int main(int argc, char** argv) {
    using namespace ironlap;
    GameOptions opt;
    const CommandLineOutcome outcome = readGameCommandLine(argumentsOf(argc, argv), opt);
    // Both strings are written whatever the outcome; the one that is empty prints nothing.
    if (!outcome.run) {
        std::fputs(outcome.output.c_str(), stdout);
        std::fputs(outcome.error.c_str(), stderr);
        return outcome.exitCode;
    }
    // The saved progress: every race reads and writes it through the store installed here.
    if (opt.settings.empty())
        openPlayerSettings();
    else
        openSettingsFile(opt.settings);

    WindowSettings ws;
    ws.width = opt.width;
    ws.height = opt.height;
    ws.fullscreen = opt.fullscreen;
    // A screenshot run turns vsync off, so that it need not wait for the display's refresh.
    ws.vsync = opt.vsync && opt.screenshot.empty();
    ws.quitOnEscape = false;  // Escape pauses the race (the pause button is the HUD's back button)
    auto window = Window::open(ws);
    if (!window) {
        std::fprintf(stderr, "ironlap: no display to open a window on\n");
        return kNoDisplay;
    }
    logInfo("ironlap: " + window->describeContext());
    // Seed 0 is replaced by the clock in whole seconds, so a race can be repeated only by passing
    // a nonzero seed.
    const uint64_t seed = opt.seed ? opt.seed : static_cast<uint64_t>(std::time(nullptr));
    auto world = makeWindowedWorld(*window, {seed, opt.ads, opt.autopilot, opt.mute, opt.tuning});
    if (!opt.presses.empty()) ButtonPresses::install(*world, opt.presses);
    if (!world->loadSceneNow(opt.scene)) return 1;

    int status = 0;
    if (!opt.screenshot.empty()) {
        // Tests and the README's picture: a fixed frame time makes the picture repeatable.
        ScreenCapture::captureAtGameTime(*world, opt.at, opt.screenshot,
                                         [&](const std::filesystem::path&, bool ok) {
                                             // Called from inside the loop, so the result goes
                                             // through `status` by reference, and closing the
                                             // window is what ends the run.
                                             if (!ok) status = 1;
                                             window->requestClose();
                                         });
    }
    WindowedLoopSettings loop;
    loop.maxFrames = static_cast<uint64_t>(opt.frames);
    OsServices& os = OsServices::of(*world);
    // Passed as a function rather than a number, so the loop can pick up a rate changed during
    // play. It refers to a service owned by the world and must not be called after the reset
    // below.
    loop.targetFrameRate = [&os] { return os.targetFrameRate(); };
    // With the default capture time of 8 s, this makes about 480 frames of 1/60 s, however long
    // they take to draw.
    if (!opt.screenshot.empty()) loop.fixedFrameTime = 1.0f / 60.0f;
    const auto wallStart = std::chrono::steady_clock::now();
    const uint64_t frames = runWindowedLoop(*world, *window, loop);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Printed only for a run with a frame limit: 600 frames in 5 s gives 120.0. The test of `wall`
    // keeps the division from a zero time.
    if (opt.frames > 0 && wall > 0) {  // the benchmark's figures
        std::printf("%llu frames in %.2f s: %.1f frames per second\n",
                    static_cast<unsigned long long>(frames), wall, static_cast<double>(frames) / wall);
        if (const RenderSystem* render = RenderSystem::of(*world)) {
            const RenderStats& s = render->stats();
            std::printf("last frame: %d draw calls (%d scene, %d shadow), %d triangles, %d particles\n",
                        s.drawCalls, s.sceneBatches, s.shadowBatches, s.triangles, s.particles);
        }
    }
    // Destroyed here by hand, while the window and the `status` that the capture callback refers
    // to are still alive. The render figures above have to be read before this.
    world.reset();
    return status;
}
