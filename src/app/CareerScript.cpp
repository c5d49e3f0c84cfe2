/*
 * Plays a text script on a headless game. The parser turns each line into a step or stops at the
 * first fault; the runner then loads the first scene and plays the steps in order, each one
 * running frames until its condition holds or its time is up. Presses and typed text go in through
 * the scripted input backend at screen positions, not by calling the widgets. A step that fails
 * leaves its reason in a string that the main loop prints before it ends the run with status 1.
 */
#include "app/CareerScript.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameSetup.h"
#include "app/SimRace.h"
#include "core/Settings.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"
#include "sim/PlayerAutopilot.h"
#include "sim/PlayerModel.h"

namespace ironlap {
namespace {

// Game seconds a step may wait for its button, input or scene before the run gives up: longer
// than any fade, tween or loading screen of the game.
constexpr double kPatience = 20;
// The race flow shows the result window here once the player's car has finished.
constexpr const char* kResultWindow = "Screens/Result";

// Carriage returns count as blanks, so a script with Windows line ends reads the same.
std::string trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

/// The first word of `rest`, taken off it.
std::string nextWord(std::string& rest) {
    const size_t end = rest.find_first_of(" \t");
    std::string word = rest.substr(0, end);
    // With no blank left the word is the whole rest; substr(npos) would throw, so that case is
    // handled apart. Trimming here is what lets the next call find its word at position 0.
    rest = end == std::string::npos ? std::string() : trim(rest.substr(end));
    return word;
}

/// True when `o` is the object a step names: by its name, or by the end of its path.
bool named(const SceneObject& o, const std::string& name) {
    // A name without a slash has to equal the object's own name. With one it must match whole path
    // parts at the end: "Result/Next" fits "Screens/Result/Next" but not "Screens/OldResult/Next",
    // where the character before the match is not a slash.
    if (name.find('/') == std::string::npos) return o.name() == name;
    const std::string path = o.path();
    return path == name ||
           (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            path[path.size() - name.size() - 1] == '/');
}

/// The visible widget of class W on an active object the step names, or null.
template <class W>
W* findVisible(World& world, const std::string& name) {
    // Hidden widgets are passed over rather than ending the search, so a button of the same name
    // in a closed window does not mask the visible one.
    for (W* widget : world.findComponents<W>())
        if (named(widget->object(), name) && widget->isVisible()) return widget;
    return nullptr;
}

// One playthrough of a script. It keeps references to the options and the script, so both must
// outlive it.
class CareerRun {
public:
    CareerRun(const SimOptions& options, const CareerScript& script) : options_(options), script_(script) {}

    int run() {
        world_ = makeHeadlessWorld({options_.seed, false}, &input_);
        // Only ever raises the limit: a --frame-time longer than the world's maximum step would
        // otherwise be above it.
        world_->setMaximumDeltaTime(std::max(options_.frameTime, world_->time().maximumDeltaTime));
        UiSystem::of(*world_)->setScreenSize({UiScreen::kReferenceWidth, UiScreen::kReferenceHeight});
        if (!world_->loadSceneNow(options_.scene)) return 1;
        for (size_t i = 0; i < script_.steps.size(); ++i) {
            const ScriptStep& step = script_.steps[i];
            // The run ends before the step is played, so quit prints no "done" line and whatever
            // follows it is ignored.
            if (step.kind == ScriptStep::Kind::Quit) break;
            std::string why;
            if (!play(step, why)) {
                std::fprintf(stderr, "ironlap-sim: %s:%d: %s: %s (scene %s, %.1f s in)\n",
                             script_.file.c_str(), step.line, step.source.c_str(), why.c_str(),
                             world_->sceneName().c_str(), world_->time().timeSinceSceneLoad);
                return 1;
            }
            std::printf("step %zu done: %s\n", i + 1, step.source.c_str());
            // Flushed at each step so that a program reading through a pipe sees the progress
            // while the run goes on.
            std::fflush(stdout);
        }
        return 0;
    }

private:
    const SimOptions& options_;
    const CareerScript& script_;
    std::unique_ptr<World> world_;
    // Not owned; makeHeadlessWorld fills it in, so it is null until run() has made the world.
    ScriptedInputBackend* input_ = nullptr;

    /// Runs one frame; false once a scene has failed to load (the game would show nothing).
    bool frame(std::string& why) {
        world_->runFrame(options_.frameTime);
        if (world_->brokenSceneLoads() == 0) return true;
        why = "a scene failed to load";
        return false;
    }

    /// Runs frames until `done` holds, for at most `seconds` of game time.
    template <class Done>
    bool runUntil(Done done, double seconds, std::string& why, const std::string& timeout) {
        // The condition is tested before the clock and before the first frame: one that already
        // holds costs no frame, and one that comes true on the last frame still counts. On success
        // or timeout no frame has run since the last test, so a widget pointer found by it can be
        // used straight away.
        const double until = world_->time().time + seconds;
        while (!done()) {
            if (world_->time().time >= until) {
                why = timeout;
                return false;
            }
            if (!frame(why)) return false;
        }
        return true;
    }

    void tapOn(const Widget& widget) {
        // Taps the middle of the widget: a rectangle from x = 100 with width 40 is tapped at x =
        // 120, in UI units that toScreen converts to screen positions.
        const ScreenRect r = widget.screenRect();
        input_->tapAt(UiScreen::of(*world_).toScreen({r.x + r.width / 2, r.y + r.height / 2}));
    }

    bool play(const ScriptStep& step, std::string& why) {
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                return runUntil([&] { return world_->sceneName() == step.target; }, kPatience, why,
                                "the scene was not loaded in time") &&
                       frame(why);  // its components have started
            case ScriptStep::Kind::Press: {
                Button* button = nullptr;
                if (!runUntil(
                        [&] {
                            // The button is looked up again on every frame, as a scene change
                            // between frames may have replaced it. A visible but disabled button
                            // is waited for too.
                            return (button = findVisible<Button>(*world_, step.target)) && button->isEnabled;
                        },
                        kPatience, why, "no visible button of that name"))
                    return false;
                tapOn(*button);
                // The step lasts two frames after the tap, so a scene load that fails in either
                // one is reported against this press and not the next step.
                return frame(why) && frame(why);
            }
            case ScriptStep::Kind::Type: {
                TextInput* field = nullptr;
                if (!runUntil(
                        [&] { return (field = findVisible<TextInput>(*world_, step.target)) != nullptr; },
                        kPatience, why, "no visible text input of that name"))
                    return false;
                tapOn(*field);
                // The tap gets a frame of its own before the characters are sent, because it is
                // the tap that selects the field.
                if (!frame(why)) return false;
                input_->type(step.text);
                return frame(why) && frame(why);
            }
            case ScriptStep::Kind::Expect: {
                Label* label = nullptr;
                const bool shown = runUntil(
                    [&] {
                        return (label = findVisible<Label>(*world_, step.target)) && label->text == step.text;
                    },
                    kPatience, why, "");
                // On a timeout the last lookup tells the two cases apart: a label that was there
                // with another text, or none at all. That is why runUntil is given an empty
                // timeout text.
                if (!shown)
                    why = label ? "the label shows '" + label->text + "'" : "no visible label of that name";
                return shown;
            }
            case ScriptStep::Kind::Race:
                return race(step.text, why);
            case ScriptStep::Kind::Seconds:
                // The condition never holds, so runUntil returns false even when all went well. An
                // empty reason then means the time simply ran out, which is success here; a failed
                // scene load leaves a reason. This relies on run() handing each step a fresh,
                // empty string.
                return runUntil([] { return false; }, step.seconds, why, "") || why.empty();
            case ScriptStep::Kind::Quit:
                return true;
        }
        return true;
    }

    /// The autopilot drives the player's car until the result window is up, printing the saved
    /// balance whenever a coin has been written.
    bool race(const std::string& skill, std::string& why) {
        PlayerAutopilot autopilot;
        std::unique_ptr<PlayerModel> player;
        if (skill.empty()) {
            autopilot.prepare(*world_);
        } else {
            // The dereference relies on parse having refused unknown skill names. A script put
            // together in another way must hold a valid skill or an empty text.
            player = std::make_unique<PlayerModel>(*skillNamed(skill), options_.seed);
            player->prepare(*world_);
        }
        AutopilotHands hands;
        const std::string scene = world_->sceneName();
        // The starting balance is not printed. Later lines give the new balance and not the gain:
        // going from 100 to 125 prints "coins 125".
        int coins = gameSettings().get(SettingsKeys::Coins);
        while (true) {
            // The window is looked for before the scene and the time limit are checked, so a
            // result that appears on the very last frame counts as a finished race. It may exist
            // while inactive, hence the second test.
            const SceneObject* result = world_->find(kResultWindow);
            if (result && result->activeInHierarchy()) return true;
            if (world_->sceneName() != scene) {
                why = "the race scene was left before the result window showed";
                return false;
            }
            // Counted from the scene's load and not from the start of this step: with a limit of
            // 300, a race step begun 10 s after the load has 290 s left.
            if (world_->time().timeSinceSceneLoad >= options_.raceLimit) {
                why = "no result window within the race limit";
                return false;
            }
            // The input has to be set before the frame that reads it.
            hands.drive(*world_, *input_, autopilot, player.get());
            if (!frame(why)) return false;
            const int now = gameSettings().get(SettingsKeys::Coins);
            if (now != coins) {
                coins = now;
                std::printf("coins %d\n", coins);
                std::fflush(stdout);
            }
        }
    }
};

}  // namespace

CareerScript CareerScript::parse(std::string_view text, const std::string& file) {
    CareerScript script;
    script.file = file;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Blank lines and remarks are counted too, so the number in an error matches the line in
        // the file.
        ++number;
        std::string rest = trim(raw);
        if (rest.empty() || rest[0] == '#') continue;
        ScriptStep step;
        step.line = number;
        step.source = rest;
        const std::string verb = nextWord(rest);
        // Clears the steps already read, so a faulty script never comes back half filled.
        const auto fail = [&](const std::string& why) {
            script.error = file + ":" + std::to_string(number) + ": " + why;
            script.steps.clear();
            return script;
        };
        if (verb == "wait" || verb == "press" || verb == "type" || verb == "expect") {
            step.kind = verb == "wait"    ? ScriptStep::Kind::Wait
                        : verb == "press" ? ScriptStep::Kind::Press
                        : verb == "type"  ? ScriptStep::Kind::Type
                                          : ScriptStep::Kind::Expect;
            step.target = nextWord(rest);
            if (step.target.empty()) return fail("'" + verb + "' needs a name");
            if (step.kind == ScriptStep::Kind::Type || step.kind == ScriptStep::Kind::Expect) {
                // The text is all that follows the name, inner blanks included: "type NameInput
                // ADA LOVE" types "ADA LOVE" into NameInput.
                step.text = rest;
                if (step.text.empty()) return fail("'" + verb + "' needs a text after the name");
            } else if (!rest.empty()) {
                return fail("'" + verb + "' takes one name, not '" + step.source.substr(verb.size() + 1) +
                            "'");
            }
        } else if (verb == "race") {
            step.kind = ScriptStep::Kind::Race;
            step.text = rest;
            if (!rest.empty() && !skillNamed(rest))
                return fail("'race' takes nothing, or a skill (novice, average or expert), not '" + rest +
                            "'");
        } else if (verb == "quit") {
            step.kind = ScriptStep::Kind::Quit;
            if (!rest.empty()) return fail("'quit' takes nothing after it");
        } else if (verb == "seconds") {
            step.kind = ScriptStep::Kind::Seconds;
            char* end = nullptr;
            step.seconds = std::strtod(rest.c_str(), &end);
            // The range test is written as a negation so that "nan", which strtod accepts, is
            // refused as well: every comparison with it is false. The check on the end refuses
            // "2s".
            if (rest.empty() || *end != '\0' || !(step.seconds > 0 && step.seconds <= 3600))
                return fail("'seconds' needs a number of game seconds from 0 to 3600, not '" + rest + "'");
        } else {
            return fail("unknown step '" + verb +
                        "' (expected wait, press, type, expect, race, seconds or quit)");
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

// A file that can't be opened is reported through the same error field as a bad line, so callers
// have one thing to check.
CareerScript CareerScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        CareerScript script;
        script.file = path;
        script.error = path + ": can't read the script";
        return script;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// The script's error is not looked at here. A script that failed to parse has no steps and would
// end with status 0 once the scene has loaded, so callers must check the error first.
int runCareerScript(const SimOptions& options, const CareerScript& script) {
    return CareerRun(options, script).run();
}

}  // namespace ironlap
