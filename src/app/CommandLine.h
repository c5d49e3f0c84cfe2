#pragma once
// The options of ironlap and ironlap-sim, read with CLI11. Every value is range-checked: a
// missing, malformed or out-of-range one (a frame time of inf or 1e-30, a NaN of seconds, a
// window of "64x64junk") ends the program with one message naming the option and exit status 2.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ButtonPresses.h"

namespace ironlap {

/// What reading a command line decided: run on, or end now with `exitCode` after printing
/// `output` (the help, to standard output) or `error` (to standard error).
struct CommandLineOutcome {
    bool run = true;
    int exitCode = 0;
    std::string output;
    std::string error;
};

/// The simulator's options, with their defaults.
struct SimOptions {
    std::string scene = "Startup";
    uint64_t seed = 1;
    long frames = -1;     ///< -1: no frame limit
    double seconds = -1;  ///< -1: no time limit
    double raceLimit = 300;
    bool json = false;
    bool autopilot = true;
    bool quiet = false;
    std::string trace;
    std::string plot;
    float frameTime = 1.0f / 60.0f;
    std::string settings;  ///< settings file; empty: the settings stay in memory
    // The player model and the balancing report.
    std::string skill;  ///< "novice", "average", "expert"; empty: the plain autopilot (many races: all three)
    int gridSlot = 0;   ///< the player's grid slot, 1 = pole; 0: as the scene has it (many races: all six)
    int races = 0;      ///< races of the balancing report; 0: one race
    int jobs = 0;       ///< races at a time; 0: one per core
    bool summary = false;     ///< print the balancing report
    std::string summaryPlot;  ///< its charts (PNG)
    std::string timeline;     ///< one race's places over time (PNG)
    std::string script;       ///< steps to play from the first scene (app/CareerScript.h); empty: one race
};

/// The windowed game's options, with their defaults.
struct GameOptions {
    std::string scene = "Startup";
    uint64_t seed = 0;  ///< 0: from the clock
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshot;
    double at = 8;
    long frames = 0;         ///< 0: no frame limit
    std::string settings;    ///< settings file; empty: the player's own in the data folder
    bool ads = true;         ///< the local stand-in's advert windows (off: no advert is ever ready)
    bool autopilot = false;  ///< the simulator's autopilot steers the player's car
    bool mute = false;       ///< start with the music and effects volumes at 0 (stored volumes kept)
    bool tuning = false;     ///< the handling tuning panel on the player's car
    std::vector<ButtonPress> presses;  ///< buttons clicked at given game times
};

/// Reads ironlap-sim's arguments (without the program name) into `options`.
CommandLineOutcome readSimCommandLine(const std::vector<std::string>& arguments, SimOptions& options);
/// Reads ironlap's arguments (without the program name) into `options`.
CommandLineOutcome readGameCommandLine(const std::vector<std::string>& arguments, GameOptions& options);

/// The arguments of main() after the program name, as strings.
std::vector<std::string> argumentsOf(int argc, char** argv);

}  // namespace ironlap
