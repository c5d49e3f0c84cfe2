// The game played by script, headless, as ironlap-sim plays it (app/CareerScript.h): the steps a
// script may hold and the faults it is refused for, a step that can't be done, and a race won and
// the next level opened by the result window's button. WholeCareerTests.cpp plays a whole career.
#include <gtest/gtest.h>

#include "CareerSupport.h"
#include "app/CareerScript.h"

namespace ironlap {
namespace {

using career::i;

TEST(CareerScriptTest, StepsAreReadOneALineAndAFaultNamesTheFileAndTheLine) {
    const CareerScript script = CareerScript::parse(
        "# a comment\n\nwait MainMenu\n  type Naming/NameInput Ada Lovelace  \npress OK\nrace "
        "expert\nseconds "
        "2.5\nquit\n",
        "career.txt");
    ASSERT_EQ(script.error, "");
    // Eight lines give six steps, as the comment and the blank line yield none.
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[0].target, "MainMenu");
    EXPECT_EQ(script.steps[1].kind, ScriptStep::Kind::Type);
    EXPECT_EQ(script.steps[1].target, "Naming/NameInput");
    // The text is the rest of the line after the name: its inner space stays, while the spaces
    // around the whole line are dropped.
    EXPECT_EQ(script.steps[1].text, "Ada Lovelace");
    EXPECT_EQ(script.steps[1].line, 4);
    EXPECT_EQ(script.steps[2].kind, ScriptStep::Kind::Press);
    EXPECT_EQ(script.steps[3].kind, ScriptStep::Kind::Race);
    EXPECT_EQ(script.steps[3].text, "expert");
    EXPECT_DOUBLE_EQ(script.steps[4].seconds, 2.5);
    EXPECT_EQ(script.steps[5].kind, ScriptStep::Kind::Quit);

    const std::pair<const char*, const char*> faults[] = {
        {"race\njump Play\n",
         "career.txt:2: unknown step 'jump' (expected wait, press, type, expect, race, seconds or quit)"},
        {"press\n", "career.txt:1: 'press' needs a name"},
        {"press Play Now\n", "career.txt:1: 'press' takes one name, not 'Play Now'"},
        {"type NameInput\n", "career.txt:1: 'type' needs a text after the name"},
        {"expect Coins\n", "career.txt:1: 'expect' needs a text after the name"},
        {"race fast\n",
         "career.txt:1: 'race' takes nothing, or a skill (novice, average or expert), not 'fast'"},
        {"quit now\n", "career.txt:1: 'quit' takes nothing after it"},
        {"seconds -1\n", "career.txt:1: 'seconds' needs a number of game seconds from 0 to 3600, not '-1'"},
        {"seconds 2s\n", "career.txt:1: 'seconds' needs a number of game seconds from 0 to 3600, not '2s'"},
    };
    for (const auto& [text, error] : faults) {
        const CareerScript bad = CareerScript::parse(text, "career.txt");
        EXPECT_EQ(bad.error, error) << text;
        // The first script has a good step before its faulty line, so this also checks that a
        // fault discards the steps already read.
        EXPECT_TRUE(bad.steps.empty()) << text;
    }
}

class CareerRunTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ironlap-career-" + std::to_string(getpid()));
    // Has to stay declared after folder, because members are initialised in declaration order and
    // this one reads it.
    std::filesystem::path settings = folder / "settings.db";

    // Also removes what an earlier process with the same id may have left, so each test starts
    // without saved settings.
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

// Status 1 means that the process exited by itself, as a killed one would leave -1. Only standard
// output is captured, and it has to hold just the step that was completed.
TEST_F(CareerRunTest, AButtonThatNeverShowsEndsTheRunNamingTheLine) {
    const career::Run run = career::play(folder, settings, "Level1", "seconds 1\npress NoSuchButton\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, std::vector<std::string>{"step 1 done: seconds 1"});
}

TEST_F(CareerRunTest, AWonRaceOpensTheNextLevelByTheResultWindowsButton) {
    const career::Run run =
        career::play(folder, settings, "Level1", "race\npress Result/Next\nwait Level2\nquit\n");
    ASSERT_EQ(run.status, 0);
    // The quit step prints no such line, so the third step's report is the last one.
    EXPECT_EQ(run.lines.back(), "step 3 done: wait Level2");
    // The payout is not fixed here: the balance last reported is what the saved file has to hold.
    // The fallback of 0, for a run that reported no coins, fails the next check.
    const int coins = run.lastCoins(0);
    EXPECT_GT(coins, 0);
    // (The first race turns the tutorial off.)
    const career::Saved expected{
        {"Coins", i(coins)},   {"FirstTimeTutorRun", i(0)},    {"LeaderBoardScores", i(coins)},
        {"LevelNumber", i(2)}, {"PlayerHasWonLastRace", i(1)}, {"WinLevels", i(1)}};
    // Whole tables are compared, so an unexpected extra key fails the test just as a missing one
    // does.
    EXPECT_EQ(career::savedIn(settings), expected);
}

}  // namespace
}  // namespace ironlap
