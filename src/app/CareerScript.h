#pragma once
// ironlap-sim's script: the game played from its first scene by a list of steps, as a player would
// play it, headless. One step a line; blank lines and lines starting with '#' are skipped:
//
//   wait MainMenu                  run until the scene MainMenu is loaded
//   type NameInput ADA             tap the text input named NameInput and type ADA
//   press PlayButton               tap the button named PlayButton where it is on the screen
//   race                           the autopilot drives until the result window is up
//   race expert                    the same with the player model of a skill (novice, average,
//                                  expert: sim/PlayerModel.h) at the wheel
//   expect Coins 25                wait until the label named Coins shows 25
//   seconds 2                      run 2 s of game time
//   quit                           end the run here (status 0)
//
// A name is an object's name, or a path ("Screens/Result/Next") where one name is not enough.
// When a step is done the run prints "step N done: TEXT" on standard output at once, and during a
// race "coins N" whenever the saved coin balance changes; a step that cannot be done in time (a
// button that never shows, a scene that never loads, a label that never shows its text, a race
// past --race-limit) ends the run with
// status 1 and a line on standard error naming the script's file, the line and the reason.

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace ironlap {

/// One step of a script.
struct ScriptStep {
    enum class Kind { Wait, Press, Type, Expect, Race, Seconds, Quit };
    Kind kind = Kind::Wait;
    std::string target;  ///< scene (wait), button, input or label (press, type, expect)
    std::string text;    ///< typed text (type), the label's text (expect), the skill (race; "": autopilot)
    double seconds = 0;  ///< game seconds (seconds)
    int line = 0;        ///< in the script file, from 1
    std::string source;  ///< the line as written, trimmed
};

/// A script read from its text, or the first fault in it ("career.txt:3: unknown step 'jump'").
struct CareerScript {
    std::string file;  ///< how errors name the script
    std::vector<ScriptStep> steps;
    std::string error;

    static CareerScript parse(std::string_view text, const std::string& file);
    static CareerScript load(const std::string& path);
};

/// Plays the script on a headless game that starts at `options.scene`, with its frame time, seed
/// and race limit. Returns the program's exit status.
int runCareerScript(const SimOptions& options, const CareerScript& script);

}  // namespace ironlap
