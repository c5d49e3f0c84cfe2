// ironlap-sim: the game headless, as fast as the CPU allows, with a fixed frame time.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/RaceJson.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "shell/PlayerSettings.h"
#include "sim/PlayerAutopilot.h"
#include "sim/RaceRecorder.h"

int main(int argc, char** argv) {
    using namespace ironlap;
    SimOptions opt;
    const CommandLineOutcome outcome = readSimCommandLine(argumentsOf(argc, argv), opt);
    if (!outcome.run) {
        std::fputs(outcome.output.c_str(), stdout);
        std::fputs(outcome.error.c_str(), stderr);
        return outcome.exitCode;
    }
    if (opt.quiet) setDiagnosticThreshold(Severity::Error);
    if (!opt.settings.empty()) openSettingsFile(opt.settings);  // else the progress stays in memory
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
    bool nitroHeld = false;
    int status = 0;
    for (;;) {
        // A scene that could not be loaded (or whose track was refused) is not raced empty.
        if (world->brokenSceneLoads() > 0) {
            std::fprintf(stderr, "ironlap-sim: a scene failed to load; stopping\n");
            status = 1;
            break;
        }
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
            // The nitro key, held on straights while the gauge allows.
            const bool boost = autopilot.nitroButton(*world);
            if (boost != nitroHeld) boost ? input->press("left shift") : input->release("left shift");
            nitroHeld = boost;
        }
        world->runFrame(opt.frameTime);
        recorder.sample(*world);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    RunFigures run{frames, world->time().physicsStepCount, world->time().time, wall};
    if (!opt.trace.empty() && !recorder.writeTrace(opt.trace)) {
        std::fprintf(stderr, "ironlap-sim: can't write %s\n", opt.trace.c_str());
        status = 1;
    }
    if (!opt.plot.empty() && !recorder.writePlot(opt.plot)) {
        std::fprintf(stderr, "ironlap-sim: can't draw %s\n", opt.plot.c_str());
        status = 1;
    }
    const std::string text = opt.json ? raceJson(world->sceneName(), opt.seed, recorder.results(), run)
                                      : raceText(world->sceneName(), opt.seed, recorder.results(), run);
    std::fputs(text.c_str(), stdout);
    return status;
}
