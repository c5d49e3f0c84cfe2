// A writer killed with SIGKILL at an arbitrary moment leaves an intact file holding every write it
// had acknowledged. The child reports each finished write through a pipe; the parent kills it
// after a set number of reports, so the kill lands in the middle of whatever came next (a write,
// a commit, a checkpoint of the log, or the opening of the file).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "RawDatabase.h"
#include "StoreTestSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

std::string nameFor(int i) {
    return "Player 'No. " + std::to_string(i) + "'; --";
}

/// In the child: writes round after round from `first` on, reporting each finished round.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int first, int reportFd) {
    SqliteSettingsStore store(file);
    for (int i = first; i < first + 1000000; ++i) {
        store.setString("Name" + std::to_string(i), nameFor(i));
        store.setInt("Counter", i);
        store.setFloat("Volume", static_cast<float>(i) * 0.5f);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(0);
}

/// Runs a writer from `first`, kills it after `reports` acknowledgements and returns the last
/// round it acknowledged (first - 1 when none).
int writeThenKill(const std::filesystem::path& file, int first, int reports) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        writeUntilKilled(file, first, pipeFds[1]);
    }
    close(pipeFds[1]);
    int last = first - 1, received = 0, round = 0;
    while (received < reports && read(pipeFds[0], &round, sizeof round) == sizeof round)
        last = round, ++received;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports already in the pipe were acknowledged before the kill.
    while (read(pipeFds[0], &round, sizeof round) == sizeof round) last = round;
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    return last;
}

/// Reopens the file and checks that it is sound and holds every acknowledged round from
/// `firstToCheck` on (all of them by default).
void expectIntact(const std::filesystem::path& file, int lastAcknowledged, int firstToCheck = 1) {
    {
        test::RawDatabase raw(file);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
    }
    DiagnosticCapture diagnostics;
    SqliteSettingsStore store(file);
    EXPECT_TRUE(diagnostics.entries().empty()) << diagnostics.entries().front().text;
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
    if (lastAcknowledged < 1) return;
    const int counter = store.getInt("Counter");
    EXPECT_TRUE(counter == lastAcknowledged || counter == lastAcknowledged + 1) << counter;
    EXPECT_GE(store.getFloat("Volume"), static_cast<float>(lastAcknowledged) * 0.5f);
    int missing = 0;
    for (int i = std::max(1, firstToCheck); i <= lastAcknowledged; ++i)
        if (store.getString("Name" + std::to_string(i)) != nameFor(i)) ++missing;
    EXPECT_EQ(missing, 0) << "of " << lastAcknowledged << " acknowledged rounds";
}

TEST(SqliteDurability, KilledWriterLosesNoAcknowledgedWrite) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    int last = 0;
    // Each kill resumes on the same file; the longer runs cross several checkpoints of the log.
    for (int reports : {1, 2, 25, 150, 600, 1500}) {
        SCOPED_TRACE("killed after " + std::to_string(reports) + " reports");
        const int got = writeThenKill(file, last + 1, reports);
        ASSERT_GE(got, last + reports);
        last = got;
        expectIntact(file, last);
        // The next writer starts after whatever the killed one had in flight.
        last = std::max(last, SqliteSettingsStore(file).getInt("Counter"));
    }
}

TEST(SqliteDurability, WriterKilledAtRandomMomentsLosesNothing) {
    // Kills after a random number of acknowledged rounds (none included: during the opening),
    // from a fixed seed. IRONLAP_STORE_KILLS sets how many (scripts/store-crash.sh runs 1,000).
    const char* asked = std::getenv("IRONLAP_STORE_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : 36;
    std::mt19937 random(15);
    test::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    int last = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const int reports = static_cast<int>(random() % 120);
        SCOPED_TRACE("kill " + std::to_string(kill) + ", after " + std::to_string(reports) + " reports");
        const int got = writeThenKill(file, last + 1, reports);
        ASSERT_GE(got, last + reports);
        // This writer's rounds every time; every round since the start now and then.
        expectIntact(file, got, kill % 12 == 0 || kill == kills ? 1 : last + 1);
        if (::testing::Test::HasFailure()) return;
        last = std::max(got, SqliteSettingsStore(file).getInt("Counter"));
    }
}

TEST(SqliteDurability, WriterKilledWhileCreatingTheFileLeavesAUsableFile) {
    // Killed before its first report: during the start-up, the creation of the table or the
    // first writes. Whatever is on disk then must open without being taken for damage.
    for (int attempt = 0; attempt < 8; ++attempt) {
        test::TempFolder folder;
        const std::filesystem::path file = folder / "settings.db";
        const int got = writeThenKill(file, 1, 0);
        expectIntact(file, got);
    }
}

}  // namespace
}  // namespace ironlap
