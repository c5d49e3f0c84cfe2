// Both programs' options: every value is range-checked, a wrong one ends with one message naming
// the option and exit status 2, and --help is status 0.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace ironlap {
namespace {

// A command line that has to be refused. Some messages are long enough to pin the wording of the
// range and the quoted value, while others only check that the right option is blamed.
struct BadLine {
    std::vector<std::string> arguments;
    const char* message;  // a part of the error text
};

// The cases cover numbers that are not finite, values outside the range, characters left over
// after a number ("5 ", "12x"), empty text, a folder given as the settings file, options with
// nothing after them and a bare word. The value 1e-30 is positive and finite, yet still below the
// smallest frame time of 0.0005.
TEST(CommandLine, SimulatorRefusesValuesOutOfRangeWithStatus2) {
    const BadLine cases[] = {
        {{"--frame-time", "inf"},
         "--frame-time: expected a frame time in seconds from 0.0005 to 0.5, not 'inf'"},
        {{"--frame-time", "1e-30"}, "--frame-time: expected a frame time"},
        {{"--frame-time", "0"}, "--frame-time: expected a frame time"},
        {{"--seconds", "inf"}, "--seconds: expected a number of seconds from 0 to 86400, not 'inf'"},
        {{"--seconds", "nan"}, "--seconds: expected a number of seconds"},
        {{"--seconds", "-1"}, "--seconds: expected a number of seconds"},
        {{"--seconds", "5 "}, "--seconds: expected a number of seconds"},
        {{"--frames", "99999999999"}, "--frames: expected a whole number from 0 to 10000000"},
        {{"--frames", "12x"}, "--frames: expected a whole number"},
        {{"--race-limit", "nan"}, "--race-limit: expected a number of seconds from 1 to 86400"},
        {{"--race-limit", "inf"}, "--race-limit: expected a number of seconds"},
        {{"--seed", "-3"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
        {{"--scene", ""}, "--scene: expected a non-empty value"},
        {{"--settings", ""}, "--settings: expected a settings file, not an empty path"},
        {{"--settings", "."}, "--settings: expected a settings file, not the folder '.'"},
        {{"--scene"}, "--scene"},
        {{"--trace"}, "--trace"},
        {{"--loud"}, "--loud"},
        {{"Level1"}, "Level1"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Fresh options for each case, so nothing read from one line can carry over to the next.
        SimOptions options;
        const CommandLineOutcome outcome = readSimCommandLine(c.arguments, options);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.error.find(c.message), std::string::npos) << outcome.error;
        // rfind with position 0 can match only at the very start, so this checks that the error
        // begins with the program's name.
        EXPECT_EQ(outcome.error.rfind("ironlap-sim: ", 0), 0u) << outcome.error;
    }
}

// The limits differ from the simulator's: --frames starts at 1 here, so 0 is refused. The width 63
// is one below the smallest allowed, and a press needs both a name and a finite time that is not
// negative.
TEST(CommandLine, GameRefusesValuesOutOfRangeWithStatus2) {
    const BadLine cases[] = {
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 10000000, not '0'"},
        {{"--frames", "-1"}, "--frames: expected a whole number from 1"},
        {{"--size", "64x64junk"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 64 to 16384, not '64x64junk'"},
        {{"--size", "63x200"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "1280"}, "--size: expected WIDTHxHEIGHT"},
        {{"--at", "inf"}, "--at: expected a number of seconds from 0 to 86400"},
        {{"--screenshot"}, "--screenshot"},
        {{"--press", "PauseButton"},
         "--press: expected NAME@SECONDS, e.g. 'PlayButton@1.5', not 'PauseButton'"},
        {{"--press", "@2"}, "--press: expected NAME@SECONDS"},
        {{"--press", "PauseButton@"}, "--press: expected NAME@SECONDS"},
        {{"--press", "PauseButton@-1"}, "--press: expected NAME@SECONDS"},
        {{"--press", "PauseButton@nan"}, "--press: expected NAME@SECONDS"},
        {{"--press", "PauseButton@2s"}, "--press: expected NAME@SECONDS"},
    };
    for (const BadLine& c : cases) {
        // Several cases share the option --press, so the last argument, usually the value, tells
        // them apart in a failure report.
        SCOPED_TRACE(c.arguments.back());
        GameOptions options;
        const CommandLineOutcome outcome = readGameCommandLine(c.arguments, options);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.error.find(c.message), std::string::npos) << outcome.error;
    }
}

TEST(CommandLine, GoodValuesAreReadAndHelpEndsWithStatus0) {
    SimOptions sim;
    EXPECT_TRUE(readSimCommandLine({"--scene", "Level1", "--seed", "18446744073709551615", "--frames", "120",
                                    "--frame-time", "0.01", "--race-limit", "90", "--json", "--no-autopilot"},
                                   sim)
                    .run);
    EXPECT_EQ(sim.scene, "Level1");
    // This is 2^64 - 1, the largest unsigned 64-bit number. It has to arrive exactly, which a
    // reading through a signed 64-bit integer or a double could not manage.
    EXPECT_EQ(sim.seed, 18446744073709551615ull);
    EXPECT_EQ(sim.frames, 120);
    EXPECT_FLOAT_EQ(sim.frameTime, 0.01f);
    EXPECT_DOUBLE_EQ(sim.raceLimit, 90);
    EXPECT_TRUE(sim.json);
    // The --no- form switches its option off, so false is the value to expect, as for vsync below.
    EXPECT_FALSE(sim.autopilot);

    GameOptions game;
    // Both flags are checked before the line is read, so finding them true afterwards shows that
    // the options set them.
    EXPECT_FALSE(game.mute);
    EXPECT_FALSE(game.tuning);
    EXPECT_TRUE(
        readGameCommandLine({"--size", "800x600", "--no-vsync", "--frames", "5", "--mute", "--tuning"}, game)
            .run);
    EXPECT_TRUE(game.mute);
    EXPECT_TRUE(game.tuning);
    EXPECT_EQ(game.width, 800);
    EXPECT_EQ(game.height, 600);
    EXPECT_FALSE(game.vsync);
    EXPECT_EQ(game.frames, 5);

    // Presses keep their order on the line; a name may hold '@' and '/' (the last '@' counts).
    EXPECT_TRUE(
        readGameCommandLine({"--press", "UIPanel - Store/Next@2.5", "--press", "Mail@Box@0"}, game).run);
    // The same options object is read into again, and the earlier line held no presses, so exactly
    // these two are expected. Splitting "Mail@Box@0" at its first '@' would leave "Box@0" as the
    // time, which is no number; the last one gives the name "Mail@Box" and the time 0.
    ASSERT_EQ(game.presses.size(), 2u);
    EXPECT_EQ(game.presses[0].button, "UIPanel - Store/Next");
    EXPECT_DOUBLE_EQ(game.presses[0].at, 2.5);
    EXPECT_EQ(game.presses[1].button, "Mail@Box");
    EXPECT_DOUBLE_EQ(game.presses[1].at, 0);

    // Help does not start the game either, so run is false just as for an error. The exit code of
    // 0 sets it apart, and its text comes in output rather than in error.
    const CommandLineOutcome help = readGameCommandLine({"--help"}, game);
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--size"), std::string::npos);
    EXPECT_NE(help.output.find("exits with status 3"), std::string::npos);
}

}  // namespace
}  // namespace ironlap
