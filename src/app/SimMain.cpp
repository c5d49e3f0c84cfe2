// ironlap-sim: the game headless, as fast as the CPU allows, with a fixed frame time.
#include <cstdio>
#include <string>

#include "app/CareerScript.h"
#include "app/CommandLine.h"
#include "app/RaceJson.h"
#include "app/SimRace.h"
#include "app/SimSummary.h"
#include "platform/engine/Diagnostics.h"
#include "shell/PlayerSettings.h"

int main(int argc, char** argv) {
    using namespace ironlap;
    SimOptions opt;
    const CommandLineOutcome outcome = readSimCommandLine(argumentsOf(argc, argv), opt);
    // Nothing is to be run: the parser has already put what to print into the outcome, so its
    // texts go out and its exit code is passed on.
    if (!outcome.run) {
        std::fputs(outcome.output.c_str(), stdout);
        std::fputs(outcome.error.c_str(), stderr);
        return outcome.exitCode;
    }
    if (opt.quiet) setDiagnosticThreshold(Severity::Error);
    // The report returns here, so a run with --races neither loads a career script nor opens a
    // settings file.
    if (opt.races > 0) return runBalancingReport(opt);
    CareerScript script;
    if (!opt.script.empty()) {
        // Loaded before the settings file is opened, so a script with an error ends the program
        // with status 2 before any saved progress is touched.
        script = CareerScript::load(opt.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "ironlap-sim: %s\n", script.error.c_str());
            return 2;
        }
    }
    if (!opt.settings.empty()) openSettingsFile(opt.settings);  // else the progress stays in memory
    if (!opt.script.empty()) return runCareerScript(opt, script);

    SimRace race;
    race.seed = opt.seed;
    if (!opt.skill.empty()) race.skill = skillNamed(opt.skill);
    race.gridSlot = opt.gridSlot;
    const SimRaceResult result = runSimRace(opt, race);
    if (result.scene.empty()) return result.status;  // the scene did not load
    const std::string text = opt.json ? raceJson(result.scene, opt.seed, result.cars, result.run)
                                      : raceText(result.scene, opt.seed, result.cars, result.run);
    std::fputs(text.c_str(), stdout);
    // The status can be 1 even after the race was printed, for example when a trace could not be
    // written.
    return result.status;
}
