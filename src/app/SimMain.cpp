// ironlap-sim: the game headless, as fast as the CPU allows, with a fixed frame time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/GameSetup.h"
#include "platform/engine/Diagnostics.h"

namespace {

struct Options {
    std::string scene = "Startup";
    uint64_t seed = 1;
    long frames = -1;
    double seconds = -1;
    bool json = false;
    float frameTime = 1.0f / 60.0f;
};

void printHelp() {
    std::puts(
        "Usage: ironlap-sim [options]\n"
        "Runs Ironlap without a window or sound, with a fixed frame time, as fast as the CPU allows.\n"
        "\n"
        "  --scene NAME     scene to load first (default: Startup, which opens the first level)\n"
        "  --seed N         seed of the game's random generator (default: 1); the same seed gives the same run\n"
        "  --frames N       stop after N frames\n"
        "  --seconds S      stop after S seconds of game time (default when neither is given: 10)\n"
        "  --frame-time S   length of one frame in seconds (default: 1/60)\n"
        "  --json           print the summary as one JSON object\n"
        "  --help           this text\n"
        "\n"
        "The summary gives frames, physics steps, game seconds, wall seconds and the real-time factor\n"
        "(game seconds per wall second).");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ironlap-sim: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            printHelp();
            std::exit(0);
        } else if (a == "--scene") o.scene = value("a scene name");
        else if (a == "--seed") o.seed = std::strtoull(value("a number"), nullptr, 10);
        else if (a == "--frames") o.frames = std::strtol(value("a number"), nullptr, 10);
        else if (a == "--seconds") o.seconds = std::strtod(value("a number"), nullptr);
        else if (a == "--frame-time") o.frameTime = std::strtof(value("a number"), nullptr);
        else if (a == "--json") o.json = true;
        else {
            std::fprintf(stderr, "ironlap-sim: unknown option '%s' (see --help)\n", a.c_str());
            return false;
        }
    }
    if (o.frames < 0 && o.seconds < 0) o.seconds = 10;
    if (!(o.frameTime > 0)) {
        std::fprintf(stderr, "ironlap-sim: --frame-time must be above 0\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ironlap;
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    auto world = makeHeadlessWorld(opt.seed);
    world->setMaximumDeltaTime(std::max(opt.frameTime, world->time().maximumDeltaTime));
    if (!world->loadSceneNow(opt.scene)) return 1;

    const auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    while ((opt.frames < 0 || frames < opt.frames) && (opt.seconds < 0 || world->time().time + 1e-9 < opt.seconds)) {
        world->runFrame(opt.frameTime);
        ++frames;
        if (opt.seconds >= 0 && world->time().timeScale == 0 && frames > 1000000) break;  // paused forever
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = world->time().time;
    const double factor = wall > 0 ? game / wall : 0;
    if (opt.json) {
        std::printf(
            "{\"scene\": \"%s\", \"seed\": %llu, \"run\": {\"frames\": %ld, \"physics_steps\": %llu, "
            "\"game_seconds\": %.3f, \"wall_seconds\": %.4f, \"realtime_factor\": %.1f}}\n",
            world->sceneName().c_str(), static_cast<unsigned long long>(opt.seed), frames,
            static_cast<unsigned long long>(world->time().physicsStepCount), game, wall, factor);
    } else {
        std::printf("scene %s, seed %llu\n", world->sceneName().c_str(), static_cast<unsigned long long>(opt.seed));
        std::printf("frames %ld, physics steps %llu, game %.2f s, wall %.3f s, real-time factor %.0f\n", frames,
                    static_cast<unsigned long long>(world->time().physicsStepCount), game, wall, factor);
    }
    return 0;
}
