// The saved progress outlives the process: one store opening after another on the same file sees
// the first one's writes, a process killed with SIGKILL in the middle of a run loses nothing it had
// finished writing, and writes that belong together (a car's price and its ownership, a coin and
// its milestone) are never found half-made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "progression/PlayerProgress.h"

namespace ironlap {
namespace {

constexpr int kCarPrice = 30;

/// Operation i of the scripted career: a coin picked up, or every 40th step a car bought. Each
/// step is one operation, so that a kill between steps is a kill between groups of writes.
void careerStep(PlayerProgress& progress, int i) {
    if (i % 40 == 39)
        progress.buyCar("Car" + std::to_string(i / 40 + 2), kCarPrice);
    else
        progress.collectCoin();
}

/// What the store holds after the first `steps` operations of the career on a fresh file.
struct CareerState {
    int coins = 0;
    int leaderBoard = 0;
    int carsOwned = 0;
    int milestones = 0;
    bool operator==(const CareerState&) const = default;
};

CareerState stateOf(const SettingsStore& store) {
    CareerState s;
    s.coins = store.getInt("Coins");
    s.leaderBoard = store.getInt("LeaderBoardScores");
    for (int car = 2; car < 40; ++car) s.carsOwned += store.hasKey("InCollectionCar" + std::to_string(car));
    for (int n = 1; n <= 5; ++n) s.milestones += store.getInt("Ach" + std::to_string(n)) == 1;
    return s;
}

CareerState expectedAfter(int steps) {
    MemorySettingsStore memory;
    PlayerProgress progress{Settings(memory)};
    for (int i = 0; i < steps; ++i) careerStep(progress, i);
    return stateOf(memory);
}

class ProgressDurability : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ironlap-progress-" + std::to_string(getpid()));
    std::filesystem::path file = folder / "settings.db";

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// Forks a child that opens the file and runs `work`, which reports progress through the pipe
    /// it is given (one byte per finished step); once `work` returns the child blocks until it is
    /// killed. The parent reads `reports` bytes and then kills it with SIGKILL. Returns the number
    /// of reports read (fewer when the child ended early).
    template <class Work>
    int runAndKill(int reports, Work work) {
        int progressPipe[2], holdPipe[2];
        if (pipe(progressPipe) != 0 || pipe(holdPipe) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(progressPipe[0]);
            close(holdPipe[1]);
            {
                SqliteSettingsStore store(file);
                work(store, progressPipe[1]);
                char c;
                while (::read(holdPipe[0], &c, 1) != 0) {  // never written: waits for the kill
                }
            }
            _exit(0);
        }
        close(progressPipe[1]);
        close(holdPipe[0]);
        int seen = 0;
        char c;
        while (seen < reports && ::read(progressPipe[0], &c, 1) == 1) ++seen;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(progressPipe[0]);
        close(holdPipe[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return seen;
    }

    static void report(int fd) {
        const char c = 1;
        ASSERT_EQ(write(fd, &c, 1), 1);
    }
};

TEST_F(ProgressDurability, ASecondOpeningSeesTheFirstOnesWrites) {
    {
        SqliteSettingsStore store(file);
        ASSERT_TRUE(store.persistent());
        PlayerProgress progress{Settings(store)};
        for (int i = 0; i < 60; ++i) progress.collectCoin();
        progress.setPlayerName("Ada");
        EXPECT_EQ(progress.buyCar("Car2", 25), PlayerProgress::Purchase::Bought);
        EXPECT_TRUE(progress.selectCar(1, "Car2"));
    }
    SqliteSettingsStore store(file);
    PlayerProgress progress{Settings(store)};
    EXPECT_EQ(progress.coins(), 35);
    EXPECT_TRUE(progress.owns("Car2"));
    EXPECT_EQ(progress.selectedCar(), 1);
    EXPECT_EQ(progress.playerName(), "ADA");
    EXPECT_EQ(store.getInt("Ach1"), 1);
    EXPECT_EQ(progress.checkSavedProgress({{"Car1", "Car2"}}), 0);
}

TEST_F(ProgressDurability, AKillInsideAGroupKeepsNoneOfItsWrites) {
    {
        SqliteSettingsStore store(file);
        store.setInt("Coins", 100);
    }
    // The child is killed after the first write of a purchase and before the group ends.
    runAndKill(1, [](SettingsStore& store, int fd) {
        store.beginGroup();
        store.setInt("Coins", 70);
        report(fd);
    });
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.getInt("Coins"), 100);
    EXPECT_FALSE(store.hasKey("InCollectionCar2"));
}

TEST_F(ProgressDurability, AKilledRunLosesNothingItFinishedAndLeavesNothingHalfMade) {
    // Kills at a few moments of a career: the file holds at least every finished step, and
    // exactly the state after some whole number of steps (never a price without its car).
    for (const int reports : {1, 39, 40, 97, 160}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const int seen = runAndKill(reports, [](SettingsStore& store, int fd) {
            PlayerProgress progress{Settings(store)};
            for (int i = 0; i < 400; ++i) {
                careerStep(progress, i);
                report(fd);
            }
        });
        ASSERT_EQ(seen, reports);
        CareerState found;
        {
            SqliteSettingsStore store(file);
            ASSERT_TRUE(store.persistent());
            found = stateOf(store);
        }
        int steps = -1;
        for (int m = reports; m <= 400 && steps < 0; ++m)
            if (expectedAfter(m) == found) steps = m;
        EXPECT_GE(steps, reports) << "after " << reports << " reports the file holds coins " << found.coins
                                  << ", cars " << found.carsOwned << ", milestones " << found.milestones;

        // The next run goes on from there.
        SqliteSettingsStore store(file);
        PlayerProgress progress{Settings(store)};
        const int before = progress.coins();
        for (int i = 0; i < 10; ++i) progress.collectCoin();
        EXPECT_EQ(progress.coins(), before + 10);
    }
}

}  // namespace
}  // namespace ironlap
