// A failure that is not the file's fault (a full disk, a read-only mount, a lock, a failing drive,
// no permission) leaves a sound settings file exactly as found: it is never moved aside, the
// session runs on the values that could be read, and one diagnostic says progress isn't saved.

#include <gtest/gtest.h>

#include "FaultyVfs.h"
#include "RawDatabase.h"
#include "StoreTestSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

using test::Fault;

struct FaultCase {
    const char* name;
    Fault fault;
    int coinsRead;          ///< what the session sees of the file's Coins = 10 (0: nothing could be read)
    int diagnosticsAtOpen;  ///< 0 when the file opens and only the writes fail
    Severity severity;
    const char* text;
};

void PrintTo(const FaultCase& value, std::ostream* out) {
    *out << value.name;
}

const FaultCase kFaults[] = {
    {"DiskFull", Fault::DiskFull, 10, 0, Severity::Error, "Can't save setting \"Coins\""},
    {"NoRoomForTheLogIndex", Fault::NoLogIndex, 10, 1, Severity::Error,
     "read 2 settings from it; progress will not be saved"},
    {"ReadOnly", Fault::ReadOnly, 10, 1, Severity::Warning,
     "is read-only; read 2 settings from it; nothing will be saved"},
    {"LockedByAnotherProcess", Fault::Locked, 10, 1, Severity::Error, "progress will not be saved"},
    {"ReadErrors", Fault::ReadErrors, 0, 1, Severity::Error, "progress will not be saved"},
    {"NoPermission", Fault::NoPermission, 0, 1, Severity::Error, "progress will not be saved"},
};

class StoreFault : public ::testing::TestWithParam<FaultCase> {
protected:
    test::TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
};

TEST_P(StoreFault, LeavesTheFileAsFoundAndRunsOnWhatItCouldRead) {
    const FaultCase& c = GetParam();
    {
        SqliteSettingsStore store(file);
        store.setInt("Coins", 10);
        store.setString("PlayerName", "Ann");
    }
    const std::string original = test::readFile(file);
    {
        test::FaultyVfs vfs(c.fault);
        DiagnosticCapture diagnostics;
        SqliteSettingsStore store(file, {.busyTimeoutMs = 0});
        ASSERT_EQ(static_cast<int>(diagnostics.entries().size()), c.diagnosticsAtOpen)
            << (diagnostics.entries().empty() ? "" : diagnostics.entries()[0].text);
        EXPECT_EQ(store.getInt("Coins"), c.coinsRead);
        EXPECT_EQ(store.getString("PlayerName"), c.coinsRead ? "Ann" : "");
        store.setInt("Coins", 99);
        store.setInt("Level", 2);
        // Warned once: the writes of the session add nothing when it already runs in memory.
        EXPECT_EQ(diagnostics.entries().size(), c.diagnosticsAtOpen ? 1u : 2u);
        ASSERT_FALSE(diagnostics.entries().empty());
        EXPECT_EQ(diagnostics.entries()[0].severity, c.severity);
        EXPECT_NE(diagnostics.entries()[0].text.find(file.string()), std::string::npos)
            << diagnostics.entries()[0].text;
        EXPECT_NE(diagnostics.entries()[0].text.find(c.text), std::string::npos)
            << diagnostics.entries()[0].text;
    }
    EXPECT_EQ(test::readFile(file), original);
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.corrupt-1"));

    // With the fault gone, the next start finds everything the player had.
    DiagnosticCapture diagnostics;
    SqliteSettingsStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("Coins"), 10);
    EXPECT_EQ(store.getString("PlayerName"), "Ann");
    EXPECT_TRUE(diagnostics.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreFault, ::testing::ValuesIn(kFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StoreGroup, AGroupThatCantBeSavedIsUndoneWhole) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    {
        SqliteSettingsStore store(file);
        store.setInt("Coins", 10);
    }
    {
        test::FaultyVfs vfs(Fault::DiskFull);
        DiagnosticCapture diagnostics;
        SqliteSettingsStore store(file, {.busyTimeoutMs = 0});
        {
            SettingsWriteGroup together(store);
            store.setInt("Coins", 0);
            store.setString("InCollectionCar2", "True");
        }
        // Neither the price nor the car: the session goes on with what it had.
        EXPECT_EQ(store.getInt("Coins"), 10);
        EXPECT_FALSE(store.hasKey("InCollectionCar2"));
        ASSERT_EQ(diagnostics.count(Severity::Error, "Can't save a group of settings writes in \"" +
                                                         file.string() + "\": database or disk is full"),
                  1);
    }
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.getInt("Coins"), 10);
    EXPECT_FALSE(store.hasKey("InCollectionCar2"));
}

TEST(StoreText, TextOfAFileKeptInUtf16ReadsAsUtf8) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    {
        test::RawDatabase raw(file);
        ASSERT_EQ(
            raw.exec(
                "PRAGMA encoding = 'UTF-16le';"
                "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN "
                "(1, 2, 3)), value) WITHOUT ROWID;"
                "PRAGMA application_id = " +
                std::to_string(SqliteSettingsStore::kApplicationId) +
                "; PRAGMA user_version = 1;"
                "INSERT INTO settings VALUES ('PlayerName', 3, 'BOB'), ('Town', 3, 'Zoë');"),
            SQLITE_OK);
        ASSERT_EQ(raw.text("PRAGMA encoding"), "UTF-16le");
    }
    DiagnosticCapture diagnostics;
    SqliteSettingsStore store(file);
    EXPECT_TRUE(diagnostics.entries().empty());
    EXPECT_EQ(store.getString("PlayerName"), "BOB");
    EXPECT_EQ(store.getString("Town"), "Zoë");
    store.setString("Nick", "Łukasz");
    EXPECT_EQ(store.getString("Nick"), "Łukasz");
}

}  // namespace
}  // namespace ironlap
