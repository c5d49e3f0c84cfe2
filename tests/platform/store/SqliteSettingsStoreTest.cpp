// The SQLite store: values persist across reopening, only bound values reach the file, hand-edited
// rows are survived, a file held by another process is never mistaken for a damaged one.

#include <gtest/gtest.h>

#include "RawDatabase.h"
#include "StoreTestSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

using test::StoredValue;

// The folder is declared first because `file` is built from it, and since members are destroyed in
// reverse order the folder is removed last. The capture is a member so that it is already running
// when a test opens its first store and outlives the stores in the test's body.
class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
    DiagnosticCapture diagnostics;
};

TEST_F(SqliteSettingsStoreTest, ValuesDeletionsAndTypeChangesSurviveReopening) {
    const std::vector<StoredValue> values = test::awkwardValues();
    {
        SqliteSettingsStore store(file);
        ASSERT_TRUE(store.persistent());
        for (const StoredValue& entry : values) test::writeValue(store, entry);
        store.setInt("Doomed", 1);
        store.deleteKey("Doomed");
        // awkwardValues() has already stored Coins as 0 and LevelNumber as the int 4, so these two
        // calls replace existing rows.
        store.setInt("Coins", 250);             // overwritten
        store.setString("LevelNumber", "two");  // changed type
    }
    SqliteSettingsStore store(file);
    EXPECT_FALSE(store.hasKey("Doomed"));
    EXPECT_EQ(store.getInt("Coins"), 250);
    // The fallback -1 differs from the old 4, so getting it back shows that no int is left under
    // the key once text has replaced it.
    EXPECT_EQ(store.getInt("LevelNumber", -1), -1);
    EXPECT_EQ(store.getString("LevelNumber"), "two");
    for (const StoredValue& entry : values) {
        if (entry.key != "Coins" && entry.key != "LevelNumber") test::expectHolds(store, entry);
    }
    EXPECT_TRUE(diagnostics.entries().empty());

    // The SQL-looking values were data, not statements: one row per key and the table intact.
    test::RawDatabase raw(file);
    // awkwardValues() has 25 entries; Doomed is gone again and the two rewritten keys reuse their
    // rows, so the count stays at 25.
    EXPECT_EQ(raw.text("SELECT count(*) FROM settings"), std::to_string(values.size()));
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
}

TEST_F(SqliteSettingsStoreTest, DeleteAllPersists) {
    {
        SqliteSettingsStore store(file);
        store.setInt("Coins", 3);
        store.setString("PlayerName", "ACE");
        store.deleteAll();
        // A write after the wipe has to survive as well: deleteAll() empties the store but leaves
        // it usable in the same session.
        store.setInt("WinLevels", 2);
    }
    SqliteSettingsStore store(file);
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_FALSE(store.hasKey("PlayerName"));
    EXPECT_EQ(store.getInt("WinLevels"), 2);
}

TEST_F(SqliteSettingsStoreTest, CreatesMissingFolders) {
    const std::filesystem::path nested = folder / "a" / "b" / "settings.db";
    SqliteSettingsStore store(nested);
    store.setInt("Coins", 1);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    EXPECT_TRUE(diagnostics.entries().empty());
}

TEST_F(SqliteSettingsStoreTest, HandEditedRowsOfTheWrongShapeReadAsDefaults) {
    { SqliteSettingsStore store(file); }
    {
        test::RawDatabase raw(file);
        // The second column is the kind: 1 is read by getInt, 2 by getFloat, 3 by getString. Each
        // value here is of another type than its kind, or, for 9000000000, above the int limit of
        // 2147483647.
        ASSERT_EQ(raw.exec("INSERT INTO settings VALUES ('TextAsInt', 1, 'abc'), ('Huge', 1, 9000000000),"
                           "('TextAsFloat', 2, 'x'), ('IntAsString', 3, 5), ('BlobAsString', 3, x'00ff')"),
                  SQLITE_OK);
    }
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.getInt("TextAsInt", 7), 7);
    EXPECT_EQ(store.getInt("Huge", 7), 7);
    EXPECT_EQ(store.getFloat("TextAsFloat", 7.0f), 7.0f);
    EXPECT_EQ(store.getString("IntAsString", "d"), "d");
    EXPECT_EQ(store.getString("BlobAsString", "d"), "d");
    // hasKey() asks whether the row exists, not whether its value can be read, so it is true where
    // getInt() fell back to 7.
    EXPECT_TRUE(store.hasKey("Huge"));
    EXPECT_TRUE(diagnostics.entries().empty());
}

TEST_F(SqliteSettingsStoreTest, AFileLockedByAnotherProcessIsNotMovedAside) {
    { SqliteSettingsStore(file).setInt("Coins", 40); }
    {
        test::RawDatabase other(file);
        // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; the exclusive
        // locking mode keeps readers out too.
        ASSERT_EQ(other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM settings;"),
                  SQLITE_OK);
        // With a timeout of 0 the lock fails the opening at once instead of being waited for.
        SqliteSettingsStore store(file, {.busyTimeoutMs = 0});
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(diagnostics.count(Severity::Error, file.string()), 1);
        EXPECT_TRUE(diagnostics.has(Severity::Error, "will not be saved"));
        store.setInt("Coins", 1);  // kept in memory for this session
        EXPECT_EQ(store.getInt("Coins"), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.corrupt-1"));
    diagnostics.clear();
    SqliteSettingsStore store(file);  // the other process has let go
    EXPECT_TRUE(store.persistent());
    // 40 was saved before the lock; the 1 set meanwhile lived in memory and went with that store.
    EXPECT_EQ(store.getInt("Coins"), 40);
    EXPECT_TRUE(diagnostics.entries().empty());
}

}  // namespace
}  // namespace ironlap
