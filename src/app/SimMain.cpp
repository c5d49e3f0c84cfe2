// ironlap-sim: the game headless, as fast as the CPU allows, with a fixed frame time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/RaceJson.h"
#include "sim/PlayerAutopilot.h"
#include "sim/RaceRecorder.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"

namespace {

struct Options {
    std::string scene = "Startup";
    uint64_t seed = 1;
    long frames = -1;
    double seconds = -1;
    double raceLimit = 300;
    bool json = false;
    bool autopilot = true;
    bool quiet = false;
    std::string trace;
    std::string plot;
    float frameTime = 1.0f / 60.0f;
};

void printHelp() {
    std::puts(
        "Usage: ironlap-sim [options]\n"
        "Runs Ironlap without a window or sound, with a fixed frame time, as fast as the CPU allows.\n"
        "\n"
        "  --scene NAME      scene to load first (default: Startup, which opens the first level)\n"
        "  --seed N          seed of the game's random generator (default 1); the same seed, the same run\n"
        "  --frames N        stop after N frames\n"
        "  --seconds S       stop after S seconds of game time\n"
        "  --race-limit S    in a race, stop S game seconds after the scene loaded even if cars are still\n"
        "                    racing (default 300); a race otherwise ends when every car has finished\n"
        "  --no-autopilot    leave the player's tilt at 0 (by default an autopilot steers the player's car\n"
        "                    by looking at the road ahead, through the same tilt input a phone gives)\n"
        "  --trace FILE      write every car's position and speed at each frame as CSV\n"
        "  --plot FILE.png   draw the track and the cars' paths from above\n"
        "  --frame-time S    length of one frame in seconds (default 1/60)\n"
        "  --json            print the result as one JSON object\n"
        "  --quiet           print no diagnostics of the game (errors still go to standard error)\n"
        "  --help            this text\n"
        "\n"
        "Without a race in the scene, it runs --frames or --seconds (default 10 s) and prints the\n"
        "frames, physics steps, game seconds, wall seconds and the real-time factor. With a race it\n"
        "also lists every car: nickname, player or not, finished, finish order, place at its finish,\n"
        "finish time after \"GO!\", top and average speed in km/h and seconds off the road.");
}

bool parse(int argc, char** argv, Options& o) {
    ironlap::CommandLine args("ironlap-sim", argc, argv);
    while (args.next()) {
        if (args.is("--help") || args.is("-h")) {
            printHelp();
            std::exit(0);
        } else if (args.is("--scene")) o.scene = args.text("a scene name");
        else if (args.is("--seed")) o.seed = args.number<uint64_t>("a whole number");
        else if (args.is("--frames")) o.frames = args.number<long>("a whole number");
        else if (args.is("--seconds")) o.seconds = args.number<double>("a number of seconds");
        else if (args.is("--race-limit")) o.raceLimit = args.number<double>("a number of seconds");
        else if (args.is("--frame-time")) o.frameTime = args.number<float>("a number of seconds");
        else if (args.is("--trace")) o.trace = args.text("a file name");
        else if (args.is("--plot")) o.plot = args.text("a file name");
        else if (args.is("--no-autopilot")) o.autopilot = false;
        else if (args.is("--json")) o.json = true;
        else if (args.is("--quiet")) o.quiet = true;
        else args.unknown();
    }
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
    if (opt.quiet) setDiagnosticThreshold(Severity::Error);
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({opt.seed, false}, &input);
    world->setMaximumDeltaTime(std::max(opt.frameTime, world->time().maximumDeltaTime));
    if (!world->loadSceneNow(opt.scene)) return 1;

    RaceRecorder recorder;
    if (!opt.trace.empty() || !opt.plot.empty()) recorder.enableTrace();
    PlayerAutopilot autopilot;
    const bool bounded = opt.frames >= 0 || opt.seconds >= 0;
    const double defaultSeconds = 10;

    if (opt.autopilot) autopilot.prepare(*world);  // planning its line is part of loading
    const auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    bool gunHeld = false;
    for (;;) {
        if (opt.frames >= 0 && frames >= opt.frames) break;
        if (opt.seconds >= 0 && world->time().time + 1e-9 >= opt.seconds) break;
        if (!bounded) {
            const bool race = !recorder.results().empty();
            if (race && (recorder.allFinished() || world->time().timeSinceSceneLoad >= opt.raceLimit)) break;
            if (!race && world->time().time + 1e-9 >= defaultSeconds) break;
        }
        if (opt.autopilot && input) {
            input->setTilt(autopilot.tilt(*world).x);
            // The gun button, held while the player's gun has a target, as a player would.
            const bool fire = autopilot.gunButton(*world);
            if (fire != gunHeld) fire ? input->press("space") : input->release("space");
            gunHeld = fire;
        }
        world->runFrame(opt.frameTime);
        recorder.sample(*world);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    RunFigures run{frames, world->time().physicsStepCount, world->time().time, wall};
    if (!opt.trace.empty() && !recorder.writeTrace(opt.trace)) std::fprintf(stderr, "ironlap-sim: can't write %s\n", opt.trace.c_str());
    if (!opt.plot.empty() && !recorder.writePlot(opt.plot)) std::fprintf(stderr, "ironlap-sim: can't draw %s\n", opt.plot.c_str());
    const std::string text = opt.json ? raceJson(world->sceneName(), opt.seed, recorder.results(), run)
                                      : raceText(world->sceneName(), opt.seed, recorder.results(), run);
    std::fputs(text.c_str(), stdout);
    return 0;
}
