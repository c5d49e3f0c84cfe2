// ironlap: the game in a window, in real time with the fixed physics step.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/engine/Diagnostics.h"
#include "platform/os/OsServices.h"
#include "platform/os/ScreenCapture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/WindowedLoop.h"
#include "platform/render/gl/Window.h"

namespace {

constexpr int kNoDisplay = 3;

struct Options {
    std::string scene = "Startup";
    uint64_t seed = 0;  // 0: from the clock
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshot;
    double at = 8;
    long frames = 0;
};

void printHelp() {
    std::puts(
        "Usage: ironlap [options]\n"
        "Plays Ironlap in a window. Steer with the left/right arrow keys or A/D (the phone's steer\n"
        "buttons), Q/E or a gamepad stick (the phone's tilt), or touch the on-screen buttons;\n"
        "hold Space to fire the gun.\n"
        "F11 or Alt+Enter toggles fullscreen, L takes a screenshot, Escape quits.\n"
        "\n"
        "  --scene NAME        scene to open (default: Startup, which opens the first level)\n"
        "  --seed N            seed of the game's random generator (default: from the clock)\n"
        "  --size WxH          window size in pixels (default 1280x720)\n"
        "  --fullscreen        start fullscreen\n"
        "  --no-vsync          do not wait for the display's refresh\n"
        "  --screenshot FILE   write the frame drawn at --at seconds of game time to FILE (PNG), then quit\n"
        "  --at SECONDS        game time of the screenshot (default 8)\n"
        "  --frames N          quit after N frames and print the frames per second\n"
        "  --help              this text\n"
        "\n"
        "Without a display it exits with status 3 (scripts/play.sh then runs the race headless).");
}

void parse(int argc, char** argv, Options& o) {
    ironlap::CommandLine args("ironlap", argc, argv);
    while (args.next()) {
        if (args.is("--help") || args.is("-h")) {
            printHelp();
            std::exit(0);
        } else if (args.is("--scene")) o.scene = args.text("a scene name");
        else if (args.is("--seed")) o.seed = args.number<uint64_t>("a whole number");
        else if (args.is("--size")) {
            const std::string size = args.text("WIDTHxHEIGHT");
            if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64)
                args.fail("wants WIDTHxHEIGHT, at least 64x64");
        } else if (args.is("--fullscreen")) o.fullscreen = true;
        else if (args.is("--no-vsync")) o.vsync = false;
        else if (args.is("--screenshot")) o.screenshot = args.text("a file name");
        else if (args.is("--at")) o.at = args.number<double>("a number of seconds");
        else if (args.is("--frames")) o.frames = args.number<long>("a whole number");
        else args.unknown();
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ironlap;
    Options opt;
    parse(argc, argv, opt);

    WindowSettings ws;
    ws.width = opt.width;
    ws.height = opt.height;
    ws.fullscreen = opt.fullscreen;
    ws.vsync = opt.vsync && opt.screenshot.empty();
    auto window = Window::open(ws);
    if (!window) {
        std::fprintf(stderr, "ironlap: no display to open a window on\n");
        return kNoDisplay;
    }
    logInfo("ironlap: " + window->describeContext());
    const uint64_t seed = opt.seed ? opt.seed : static_cast<uint64_t>(std::time(nullptr));
    auto world = makeWindowedWorld(*window, seed);
    if (!world->loadSceneNow(opt.scene)) return 1;

    int status = 0;
    if (!opt.screenshot.empty()) {
        // Tests and the README's picture: a fixed frame time makes the picture repeatable.
        ScreenCapture::captureAtGameTime(*world, opt.at, opt.screenshot, [&](const std::filesystem::path&, bool ok) {
            if (!ok) status = 1;
            window->requestClose();
        });
    }
    WindowedLoopSettings loop;
    loop.maxFrames = static_cast<uint64_t>(opt.frames);
    OsServices& os = OsServices::of(*world);
    loop.targetFrameRate = [&os] { return os.targetFrameRate(); };
    if (!opt.screenshot.empty()) loop.fixedFrameTime = 1.0f / 60.0f;
    const auto wallStart = std::chrono::steady_clock::now();
    const uint64_t frames = runWindowedLoop(*world, *window, loop);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (opt.frames > 0 && wall > 0) {  // the benchmark's figures
        std::printf("%llu frames in %.2f s: %.1f frames per second\n", static_cast<unsigned long long>(frames), wall,
                    static_cast<double>(frames) / wall);
        if (const RenderSystem* render = RenderSystem::of(*world)) {
            const RenderStats& s = render->stats();
            std::printf("last frame: %d draw calls (%d scene, %d shadow), %d triangles, %d particles\n", s.drawCalls,
                        s.sceneBatches, s.shadowBatches, s.triangles, s.particles);
        }
    }
    world.reset();
    return status;
}
