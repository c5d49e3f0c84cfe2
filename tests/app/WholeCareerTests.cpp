// A whole career, played headless by pressing the game's buttons by name (ironlap-sim --script):
// from a fresh settings file the player is named, wins Level1, sees the coins in the garage,
// watches two rewarded videos and buys the second car, and wins Levels 2 to 4 with it; every key
// of the settings file is checked after each part. Then the same again with the process killed
// by SIGKILL after each part (instead of leaving by itself) and once in the middle of a race
// while its coins are being written: nothing written before a kill is lost, nothing is half-made.
//
// Each part is a process of its own that starts at the start-up scene, as a restarted game does.
// The simulator's autopilot drives, and wins at seed 1, Levels 1, 3 and 4; it does not brake, so
// Level2's hairpins are driven by the expert player model (sim/PlayerModel.h), which brakes for
// them and wins there. Levels 2 to 4 are raced with the second car.
#include <gtest/gtest.h>

#include "CareerSupport.h"

namespace ironlap {
namespace {

using career::i;
using career::Saved;

constexpr int kSecondCarPrice = 60;  // Car2 in the garage
constexpr int kVideoReward = 20;

/// From the main menu to the start of level `level` with the car shown first in the garage (the
/// selected one) or, with `nextCar`, the one after it.
std::string toLevel(int level, bool nextCar = false) {
    std::string s = "wait MainMenu\npress Menu/Play\nwait Store\n";
    if (nextCar) s += "press StoreMenu/Next\n";
    s += "press StoreMenu/Select\n";
    for (int n = 1; n < level; ++n) s += "press LevelMenu/N\n";
    return s + "press LevelMenu/StartRace\nwait Level" + std::to_string(level) + "\n";
}

class WholeCareer : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ironlap-whole-career-" + std::to_string(getpid()));
    std::filesystem::path settings = folder / "settings.db";
    Saved expected;  // the file as it must be after the parts so far

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// Plays one part; with `killAfter`, the process is killed with SIGKILL once it has printed
    /// its last step done instead of being left to quit.
    career::Run part(const std::string& script, bool killAfter) {
        const size_t steps = static_cast<size_t>(std::count(script.begin(), script.end(), '\n'));
        const std::string last = "step " + std::to_string(steps) + " done: ";
        career::Run run =
            career::play(folder, settings, "Startup", script + "quit\n",
                         [&](const std::string& line) { return killAfter && line.rfind(last, 0) == 0; });
        EXPECT_EQ(run.killed, killAfter);
        if (!killAfter) {
            EXPECT_EQ(run.status, 0);
        }
        EXPECT_TRUE(!run.lines.empty() && run.lines.back().rfind(last, 0) == 0)
            << "the part stopped at: " << (run.lines.empty() ? "(nothing)" : run.lines.back());
        return run;
    }

    /// The win of a race at `level`, started from the garage with car index `car`.
    void won(int level, int car, const career::Run& run) {
        career::payCoins(expected, run);
        expected["SelectedCar"] = i(car);
        expected["LevelNumber"] = i(std::min(level + 1, 4));
        expected["WinLevels"] = i(level);
        expected["PlayerHasWonLastRace"] = i(1);
        expected["FirstTimeTutorRun"] = i(0);
    }

    void playCareer(bool kill) {
        // Named on the first start: the car the game gives is owned.
        part(
            "wait MainMenu\ntype Naming/NameInput ada\ntype Naming/AgeInput 30\npress Naming/OK\nseconds 1\n",
            kill);
        expected = {{"FirstTimeRun", i(1)}, {"InCollectionCar1", "s:True"}, {"PlayerName", "s:ada"}};
        ASSERT_EQ(career::savedIn(settings), expected) << "after naming the player";

        won(1, 0, part(toLevel(1) + "race\n", kill));
        ASSERT_EQ(career::savedIn(settings), expected) << "after winning Level1";
        const int coins = std::stoi(expected.at("Coins").substr(2));
        ASSERT_GE(coins + 2 * kVideoReward, kSecondCarPrice) << "Level1 must pay enough for the second car";

        // The garage shows what the race paid; two videos and the price of the second car.
        const auto balance = [](int n) { return "expect TopBar/Coins/Balance " + std::to_string(n) + "\n"; };
        part("wait MainMenu\npress Menu/Play\nwait Store\n" + balance(coins) + "press StoreMenu/FreeCoins\n" +
                 balance(coins + kVideoReward) + "press StoreMenu/FreeCoins\n" +
                 balance(coins + 2 * kVideoReward) + "press StoreMenu/Next\npress StoreMenu/Select\n" +
                 balance(coins + 2 * kVideoReward - kSecondCarPrice),
             kill);
        expected["Coins"] = i(coins + 2 * kVideoReward - kSecondCarPrice);
        expected["InCollectionCar2"] = "s:True";
        ASSERT_EQ(career::savedIn(settings), expected) << "after buying the second car";

        if (kill) {
            // Killed in the middle of Level2, just after its fifth coin was written: the coins
            // so far are kept, each with its leaderboard score, and the race is run again.
            int seen = 0;
            const career::Run cut = career::play(
                folder, settings, "Startup", toLevel(2, true) + "race expert\nquit\n",
                [&](const std::string& line) { return line.rfind("coins ", 0) == 0 && ++seen == 5; });
            ASSERT_TRUE(cut.killed);
            Saved afterCut = career::savedIn(settings);
            Saved reported = expected;
            career::payCoins(reported, cut);
            reported["SelectedCar"] = i(1);
            reported["LevelNumber"] = i(2);  // stored when the race was started
            // A sixth coin's write may have been under way at the kill: all of it or none.
            if (afterCut.at("Coins") != reported.at("Coins")) {
                career::Run oneMore = cut;
                oneMore.lines.push_back("coins " +
                                        std::to_string(std::stoi(reported.at("Coins").substr(2)) + 1));
                career::payCoins(reported, oneMore);
            }
            ASSERT_EQ(afterCut, reported) << "after a kill in the middle of Level2";
            expected = afterCut;
        }
        // The garage opens on the selected car: the first one, unless the killed run selected the
        // second before its race.
        won(2, 1, part(toLevel(2, expected.at("SelectedCar") == i(0)) + "race expert\n", kill));
        ASSERT_EQ(career::savedIn(settings), expected) << "after winning Level2";

        for (int level = 3; level <= 4; ++level) {
            won(level, 1, part(toLevel(level) + "race\n", kill));
            ASSERT_EQ(career::savedIn(settings), expected) << "after winning Level" << level;
        }
    }
};

TEST_F(WholeCareer, FromAFreshInstallToTheLastLevelWon) {
    playCareer(false);
}

TEST_F(WholeCareer, KilledAfterEveryPartAndInTheMiddleOfARaceItLosesNothing) {
    playCareer(true);
}

}  // namespace
}  // namespace ironlap
