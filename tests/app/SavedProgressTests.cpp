// The saved progress outlives the process: ironlap-sim races Level1 twice, one run after the
// other, on one settings file, and the second run goes on from what the first one wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CareerSupport.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

/// Runs the simulator with `arguments` (no shell) and its data folder (XDG_DATA_HOME) in `dataFolder`,
/// its report thrown away; returns its exit status.
int runSimulator(const std::vector<std::string>& arguments, const std::filesystem::path& dataFolder) {
    std::vector<std::string> line{IRONLAP_SIM};
    line.insert(line.end(), arguments.begin(), arguments.end());
    career::SpawnLine spawn(std::move(line), dataFolder);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, spawn.argv[0], &files, nullptr, spawn.argv.data(), spawn.env.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SavedProgress : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ironlap-saved-progress-" + std::to_string(getpid()));
    std::filesystem::path file = folder / "settings.db";

    void SetUp() override { std::filesystem::remove_all(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// Level1 at seed 1 until a few seconds after the player's finish (the player wins it).
    int raceLevel1() {
        return runSimulator(
            {"--scene", "Level1", "--seed", "1", "--seconds", "58", "--quiet", "--settings", file.string()},
            folder / "data");
    }
};

TEST_F(SavedProgress, ASecondRunGoesOnFromTheFirstRunsWrites) {
    ASSERT_EQ(raceLevel1(), 0);
    {
        SqliteSettingsStore store(file);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("PlayerHasWonLastRace", -1), 1);
        // The race stored the level it is (none was stored), and the win counted it and advanced
        // to the next.
        EXPECT_EQ(store.getInt("LevelNumber", -1), 2);
        EXPECT_EQ(store.getInt("WinLevels", -1), 1);
        store.setInt("WinLevels", 3);             // as if three levels were won in between
        store.setInt("PlayerHasWonLastRace", 7);  // the next race must overwrite what is in the file
    }
    ASSERT_EQ(raceLevel1(), 0);
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.getInt("PlayerHasWonLastRace", -1), 1);
    // The second run raced Level1 again on the first one's file: winning a level already won
    // opens nothing more (the levels won stay as the file had them), and the next level is 2.
    EXPECT_EQ(store.getInt("LevelNumber", -1), 2);
    EXPECT_EQ(store.getInt("WinLevels", -1), 3);
}

TEST_F(SavedProgress, WithoutSettingsFileTheSimulatorLeavesThePlayersFileAlone) {
    ASSERT_EQ(
        runSimulator({"--scene", "Level1", "--seed", "1", "--seconds", "58", "--quiet"}, folder / "data"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

}  // namespace
}  // namespace ironlap
