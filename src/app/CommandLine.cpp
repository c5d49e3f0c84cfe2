/*
 * Reads the command lines of the simulator and the game into their option structs. Each reader
 * declares its options on a CLI11 parser bound to the struct's fields, with a check on most
 * values, and passes it to a shared parse step that turns the result into an outcome: go on, or
 * stop with a status and a text to print. Rules that involve several options, and values that need
 * converting, are handled after the parse and only if it succeeded. Nothing is printed here and
 * the process is not ended; both are left to the caller.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace ironlap {
namespace {

// The longest run either program may be asked for: a day of game time, ten million frames.
constexpr double kLongestRun = 86400;
constexpr long kMostFrames = 10000000;

// Gives limits in their short form for messages: 86400 becomes "86400" and 0.0005 becomes
// "0.0005", where std::to_string would write "86400.000000" and "0.000500".
std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

/// A finite number from `least` to `most` (from_chars: no spaces, no trailing text).
CLI::Validator numberFrom(double least, double most, const std::string& what) {
    // CLI11 takes an empty string from a check as approval and any other text as the error. The
    // limits and the description are captured by value because the check runs long after this
    // function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            // from_chars does not depend on the locale, so the decimal sign is a point everywhere.
            // It stops at the first character it can't use: "5s" ends before the 's' and is
            // refused, while "1e3" is read whole as 1000.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
                value >= least && value <= most)
                return {};
            return "expected " + what + " from " + shortNumber(least) + " to " + shortNumber(most) +
                   ", not '" + text + "'";
        },
        "", "");
}

/// A whole number from `least` to `most`.
template <class T>
CLI::Validator wholeFrom(T least, T most) {
    // The type decides what can be read at all. For an unsigned type from_chars takes no minus
    // sign, so "-1" is refused instead of wrapping to a huge seed, and a number too large for the
    // type gives an error instead of a cut-off value. "1.5" stops at the point and is refused too.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            T value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= least && value <= most)
                return {};
            return "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
                   ", not '" + text + "'";
        },
        "", "");
}

// An empty text in the options stands for "not given" in the tests further down, so an empty
// value, say from an unset shell variable in quotes, is refused here instead of being ignored
// silently.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        return text.empty() ? "expected a non-empty value" : std::string();
    },
    "", "");

/// A settings file: a path that is not empty and not a folder (the store would take a folder for a
/// damaged file and move it aside).
const CLI::Validator kSettingsFile(
    [](std::string& text) -> std::string {
        if (text.empty()) return "expected a settings file, not an empty path";
        // With the error code is_directory does not throw. A path that does not exist yet is
        // simply no folder and passes, which lets --settings name a file still to be made.
        std::error_code error;
        if (std::filesystem::is_directory(text, error))
            return "expected a settings file, not the folder '" + text + "'";
        return {};
    },
    "", "");

/// Runs the parser and turns its verdict into an outcome: help is status 0, any fault status 2.
CommandLineOutcome parse(CLI::App& app, const char* program, const std::vector<std::string>& arguments) {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());  // CLI11 takes them last first
    // A successful parse leaves this at its defaults, which the readers take as leave to run.
    CommandLineOutcome outcome;
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        outcome = {false, 0, app.help(), {}};
    } catch (const CLI::ParseError& e) {
        // Options handled before the fault may already be in the caller's struct, so its values
        // mean something only when the outcome says to run.
        outcome = {false, 2, {}, std::string(program) + ": " + e.what() + " (see --help)\n"};
    }
    return outcome;
}

}  // namespace

std::vector<std::string> argumentsOf(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

// An option that is not given leaves its field as the caller passed it in. The defaults therefore
// live in the struct, and those named in the help texts are plain words that have to be changed
// along with it.
CommandLineOutcome readSimCommandLine(const std::vector<std::string>& arguments, SimOptions& o) {
    CLI::App app(
        "Runs Ironlap without a window or sound, with a fixed frame time, as fast as the CPU allows.",
        "ironlap-sim");
    app.add_option("--scene", o.scene, "scene to load first (default: Startup, which opens the main menu)")
        ->type_name("NAME")
        ->check(kNotEmpty);
    app.add_option("--seed", o.seed,
                   "seed of the game's random generator (default 1); the same seed, the same run")
        ->type_name("N")
        ->check(wholeFrom<uint64_t>(0, UINT64_MAX));
    app.add_option("--frames", o.frames, "stop after N frames")
        ->type_name("N")
        ->check(wholeFrom<long>(0, kMostFrames));
    app.add_option("--seconds", o.seconds, "stop after S seconds of game time")
        ->type_name("S")
        ->check(numberFrom(0, kLongestRun, "a number of seconds"));
    app.add_option(
           "--race-limit", o.raceLimit,
           "in a race, stop S game seconds after the scene loaded even if cars are still racing (default "
           "300); a race otherwise ends when every car has finished")
        ->type_name("S")
        ->check(numberFrom(1, kLongestRun, "a number of seconds"));
    // A callback, because the option switches off a field that is on by default; a plain flag
    // could only set it to true.
    app.add_flag_callback(
        "--no-autopilot", [&o] { o.autopilot = false; },
        "leave the player's tilt at 0 (by default an autopilot steers the player's car by looking at the "
        "road "
        "ahead, through the same tilt input a phone gives)");
    app.add_option("--trace", o.trace, "write every car's position and speed at each frame as CSV")
        ->type_name("FILE")
        ->check(kNotEmpty);
    app.add_option("--plot", o.plot, "draw the track and the cars' paths from above (PNG)")
        ->type_name("FILE.png")
        ->check(kNotEmpty);
    // The limits allow from 2000 frames down to 2 frames for a second of game time.
    app.add_option("--frame-time", o.frameTime, "length of one frame in seconds (default 1/60)")
        ->type_name("S")
        ->check(numberFrom(0.0005, 0.5, "a frame time in seconds"));
    app.add_option("--settings", o.settings,
                   "read and write the saved progress in FILE (a settings database, made when missing; by "
                   "default the settings stay in memory and are gone at exit)")
        ->type_name("FILE")
        ->check(kSettingsFile);
    // The match is exact, capitals included: "expert" is accepted and "Expert" is not.
    app.add_option("--skill", o.skill,
                   "drive the player's car as a novice, average or expert player would (reaction time, a "
                   "wandering line, a shaky hand, reading hairpins); by default the plain autopilot drives")
        ->type_name("SKILL")
        ->check(CLI::IsMember({"novice", "average", "expert"}));
    app.add_option("--grid-slot", o.gridSlot, "start the player's car on grid slot N (1 = pole)")
        ->type_name("N")
        ->check(wholeFrom<int>(1, 6));
    // At least 1 when given, which leaves 0 free to mean that --races was not used; the checks
    // after the parse depend on that.
    app.add_option(
           "--races", o.races,
           "race N times, seeds --seed to --seed + N - 1, each in a process of its own, and report the "
           "balance (--summary); without --skill and --grid-slot the skills and slots take turns")
        ->type_name("N")
        ->check(wholeFrom<int>(1, 100000));
    app.add_option("--jobs", o.jobs, "races at a time with --races (default: one per core)")
        ->type_name("N")
        ->check(wholeFrom<int>(1, 256));
    app.add_flag("--summary", o.summary,
                 "with --races, print the balancing report (the default with --races)");
    app.add_option("--summary-plot", o.summaryPlot, "with --races, draw the balancing report's charts (PNG)")
        ->type_name("FILE.png")
        ->check(kNotEmpty);
    app.add_option(
           "--timeline", o.timeline,
           "draw each car's place over the race with kills, respawns and the rubber band's help (PNG)")
        ->type_name("FILE.png")
        ->check(kNotEmpty);
    app.add_option("--script", o.script,
                   "play the game from --scene by the steps in FILE (wait SCENE, press BUTTON, type INPUT "
                   "TEXT, race, seconds S, quit; docs/simulator.md), printing each step as it is done")
        ->type_name("FILE")
        ->check(kNotEmpty);
    app.add_flag("--json", o.json, "print the result as one JSON object");
    app.add_flag("--quiet", o.quiet, "print no diagnostics of the game (errors still go to standard error)");
    app.footer(
        "Without a race in the scene, it runs --frames or --seconds (default 10 s) and prints the frames, "
        "physics\n"
        "steps, game seconds, wall seconds and the real-time factor. With a race it also lists every car:\n"
        "nickname, player or not, finished, finish order, place at its finish, finish time after \"GO!\", "
        "top and\n"
        "average speed in km/h and seconds off the road. Exit status: 0 done, 1 the scene failed to load or "
        "an\n"
        "output could not be written, 2 a wrong option.");
    CommandLineOutcome outcome = parse(app, "ironlap-sim", arguments);
    // Many races in parallel on one settings file would write it from every process at once.
    if (outcome.run && o.races > 0 && !o.settings.empty())
        outcome = {false, 2, {}, "ironlap-sim: --settings can't be used with --races (see --help)\n"};
    // Each of these checks asks again whether the outcome still says to run, so a help text or an
    // earlier error is never replaced and only the first conflict is reported.
    if (outcome.run && o.races > 0 && (!o.trace.empty() || !o.plot.empty() || !o.timeline.empty()))
        outcome = {false,
                   2,
                   {},
                   "ironlap-sim: --trace, --plot and --timeline draw one race, not --races (see --help)\n"};
    // Refused rather than ignored, since a single race has no balancing report to print or draw.
    // With --races alone the report comes anyway, so the flag is not required there.
    if (outcome.run && o.races == 0 && (o.summary || !o.summaryPlot.empty()))
        outcome = {false, 2, {}, "ironlap-sim: --summary and --summary-plot need --races (see --help)\n"};
    return outcome;
}

// Works like the simulator's reader, but --size and --press are first collected as text in local
// variables and converted into the struct once the whole line has been accepted.
CommandLineOutcome readGameCommandLine(const std::vector<std::string>& arguments, GameOptions& o) {
    CLI::App app(
        "Plays Ironlap in a window. Steer with the left/right arrow keys or A/D (the phone's steer buttons), "
        "Q/E or\n"
        "a gamepad stick (the phone's tilt), or touch the on-screen buttons; hold Space to fire the gun.\n"
        "R (gamepad X) launches a missile, Left Shift (gamepad Y) holds the nitro, and F (gamepad A) or\n"
        "a tap on your car chips the ice off a frozen car.\n"
        "F11 or Alt+Enter toggles fullscreen, L takes a screenshot, Escape pauses.",
        "ironlap");
    app.add_option("--scene", o.scene, "scene to open (default: Startup, which opens the main menu)")
        ->type_name("NAME")
        ->check(kNotEmpty);
    app.add_option("--seed", o.seed, "seed of the game's random generator (default: from the clock)")
        ->type_name("N")
        ->check(wholeFrom<uint64_t>(0, UINT64_MAX));
    // The parser keeps a reference to this string, so it has to live until parse has run. It stays
    // empty when --size is not given.
    std::string size;
    app.add_option("--size", size, "window size in pixels (default 1280x720)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int width = 0, height = 0;
                const char* end = text.data() + text.size();
                const auto w = std::from_chars(text.data(), end, width);
                // For "1280x720" the first number stops at the 'x' and the second is read from
                // just after it up to the end. The test against the end comes before the character
                // is looked at, as "1280" alone leaves nothing there to read. A capital 'X' is
                // refused.
                if (w.ec == std::errc() && w.ptr != end && *w.ptr == 'x') {
                    const auto h = std::from_chars(w.ptr + 1, end, height);
                    if (h.ec == std::errc() && h.ptr == end && width >= 64 && height >= 64 &&
                        width <= 16384 && height <= 16384)
                        return {};
                }
                return "expected WIDTHxHEIGHT in pixels, each from 64 to 16384, not '" + text + "'";
            },
            "", ""));
    app.add_flag("--fullscreen", o.fullscreen, "start fullscreen");
    // A callback for the same reason as --no-autopilot: vsync is on unless this turns it off.
    app.add_flag_callback(
        "--no-vsync", [&o] { o.vsync = false; }, "do not wait for the display's refresh");
    app.add_option(
           "--screenshot", o.screenshot,
           "write the frame drawn --at seconds after the start (pauses included) to FILE (PNG), then quit")
        ->type_name("FILE")
        ->check(kNotEmpty);
    app.add_option("--at", o.at, "seconds from the start to the screenshot (default 8)")
        ->type_name("SECONDS")
        ->check(numberFrom(0, kLongestRun, "a number of seconds"));
    // Must be at least 1 here, while the simulator also takes 0.
    app.add_option("--frames", o.frames, "quit after N frames and print the frames per second")
        ->type_name("N")
        ->check(wholeFrom<long>(1, kMostFrames));
    app.add_option("--settings", o.settings,
                   "read and write the saved progress in FILE instead of the player's own settings file")
        ->type_name("FILE")
        ->check(kSettingsFile);
    app.add_flag_callback(
        "--no-ads", [&o] { o.ads = false; },
        "show no placeholder adverts (for pictures of the windows; no advert is ever ready)");
    app.add_flag("--autopilot", o.autopilot,
                 "let the simulator's autopilot steer the player's car (for pictures of a whole race)");
    app.add_flag("--mute", o.mute, "start silent: music and effects at 0 until a volume slider moves");
    app.add_flag(
        "--tuning", o.tuning,
        "show the handling tuning panel on the player's car (sliders that change it while it drives)");
    // Every --press adds to this one list, and the check below runs on each value by itself.
    std::vector<std::string> presses;
    app.add_option("--press", presses,
                   "press the button named NAME (a scene object's name or path) SECONDS after the start "
                   "(pauses included), as a "
                   "click would; may be given many times (pictures of the menus)")
        ->type_name("NAME@SECONDS")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Only tests the form; the parsed press is thrown away and made again after the
                // parse.
                if (parseButtonPress(text)) return "";
                return "expected NAME@SECONDS, e.g. 'PlayButton@1.5', not '" + text + "'";
            },
            "", ""));
    app.footer("Without a display it exits with status 3 (scripts/play.sh then runs the race headless).");
    CommandLineOutcome outcome = parse(app, "ironlap", arguments);
    // The dereference holds because only texts that passed the same parser in the check get this
    // far. The presses are added behind those already in the struct, in command line order;
    // sorting them by time is left to ButtonPresses.
    if (outcome.run)
        for (const std::string& text : presses) o.presses.push_back(*parseButtonPress(text));
    // Without --size the width and height keep their defaults. The check has already made sure of
    // one 'x' between two numbers of at most 16384, so find succeeds and stoi can't throw:
    // "1280x720" splits at position 4 into 1280 and 720.
    if (outcome.run && !size.empty()) {
        const size_t x = size.find('x');
        o.width = std::stoi(size.substr(0, x));
        o.height = std::stoi(size.substr(x + 1));
    }
    return outcome;
}

}  // namespace ironlap
