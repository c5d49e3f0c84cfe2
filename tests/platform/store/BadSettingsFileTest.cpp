// A settings file that can't be used is moved aside, never deleted, with one error naming it; the
// game starts on defaults in a fresh file that works and persists.

#include <gtest/gtest.h>

#include <functional>

#include "RawDatabase.h"
#include "StoreTestSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

// One way to spoil a settings file. The path given to make doesn't exist yet, and the name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadFile& value, std::ostream* out) {
    *out << value.name;
}

// Repeatable noise: the bytes start 7, 138, 13 and so on, which is not the header of a SQLite
// file.
void makeGarbage(const std::filesystem::path& file) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
    test::writeFile(file, bytes);
}

// A perfectly valid database, but with tables that are not the store's.
void makeForeignDatabase(const std::filesystem::path& file) {
    test::RawDatabase raw(file);
    raw.exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);");
}

/// A file of ours, written by the store, then changed by hand.
std::function<void(const std::filesystem::path&)> oursThen(std::string sql) {
    // The statement is captured by value because the returned function runs long after the
    // parameter is gone.
    return [sql](const std::filesystem::path& file) {
        { SqliteSettingsStore(file).setInt("Coins", 10); }
        // The store above was a temporary in its own block, so it is closed before a second
        // connection changes the file.
        test::RawDatabase(file).exec(sql);
    };
}

void makeTruncated(const std::filesystem::path& file) {
    {
        SqliteSettingsStore store(file);
        // 400 values of 200 characters are 80,000 bytes, enough to spread over many database
        // pages, so that cutting the file in half loses real content.
        for (int i = 0; i < 400; ++i) store.setString("Key" + std::to_string(i), std::string(200, 'v'));
    }
    // Read only after the block has closed the store, so the bytes are those of a finished file.
    const std::string bytes = test::readFile(file);
    test::writeFile(file, bytes.substr(0, bytes.size() / 2));
}

/// The start of a database without tables and without an application id: SQLite reads any such
/// prefix as an empty database, though it is a damaged file, not a new one.
std::function<void(const std::filesystem::path&)> emptyDatabaseCutTo(size_t bytes) {
    return [bytes](const std::filesystem::path& file) {
        // Built under a neighbouring name and removed again, so that only the cut copy is found at
        // the tested path. Creating and dropping a table makes SQLite really write the file; a
        // database that is merely opened stays at zero bytes.
        const std::filesystem::path whole = file.string() + ".whole";
        { test::RawDatabase(whole).exec("CREATE TABLE t (x); DROP TABLE t;"); }
        const std::string all = test::readFile(whole);
        std::filesystem::remove(whole);
        // A limit above the file's size keeps it whole: 100000 gives the uncut empty database,
        // while 108 and 200 end inside its first page.
        test::writeFile(file, all.substr(0, std::min(bytes, all.size())));
    };
}

const BadFile kBadFiles[] = {
    {"EmptyDatabaseThatIsNotNew", emptyDatabaseCutTo(100000)},
    {"HeaderOf108Bytes", emptyDatabaseCutTo(108)},
    {"First200Bytes", emptyDatabaseCutTo(200)},
    {"GarbageBytes", makeGarbage},
    {"ForeignSchema", makeForeignDatabase},
    {"NewerLayoutVersion", oursThen("PRAGMA user_version = 2")},
    {"SettingsTableWithOtherColumns",
     oursThen("DROP TABLE settings; CREATE TABLE settings (name TEXT PRIMARY KEY, data)")},
    {"SettingsTableMissing", oursThen("DROP TABLE settings")},
    {"Truncated", makeTruncated},
    {"FolderInItsPlace", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
};

// The folder must be declared before the two paths, which are built from it. It is new for each
// case, so the first number, 1, is free for the file moved aside.
class BadSettingsFile : public ::testing::TestWithParam<BadFile> {
protected:
    test::TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
    std::filesystem::path aside = folder / "settings.db.corrupt-1";
};

TEST_P(BadSettingsFile, IsMovedAsideAndTheStoreStartsOnDefaults) {
    GetParam().make(file);
    // Both facts are recorded before the store opens, because opening moves the original away. A
    // folder has no bytes to compare, so only its kind is checked later.
    const bool wasFolder = std::filesystem::is_directory(file);
    const std::string original = wasFolder ? std::string() : test::readFile(file);
    {
        DiagnosticCapture diagnostics;
        SqliteSettingsStore store(file);
        // Asserted because the lines below index the first entry. The single error must name both
        // the old path and the new one.
        ASSERT_EQ(diagnostics.entries().size(), 1u);
        EXPECT_EQ(diagnostics.entries()[0].severity, Severity::Error);
        EXPECT_NE(diagnostics.entries()[0].text.find(file.string()), std::string::npos)
            << diagnostics.entries()[0].text;
        EXPECT_NE(diagnostics.entries()[0].text.find(aside.string()), std::string::npos)
            << diagnostics.entries()[0].text;
        EXPECT_TRUE(store.persistent());
        // Some cases stored Coins as 10 or wrote Key1 before the damage, so these defaults show
        // that nothing was carried over from the bad file.
        EXPECT_EQ(store.getInt("Coins"), 0);
        EXPECT_FALSE(store.hasKey("Key1"));
        // 5 is neither the default 0 nor the earlier 10, so reading it after the reopen proves
        // that the fresh file kept it.
        store.setInt("Coins", 5);
    }
    if (wasFolder)
        EXPECT_TRUE(std::filesystem::is_directory(aside));
    else
        EXPECT_EQ(test::readFile(aside), original);  // kept byte for byte

    // The first store is closed by now. A second open must accept the new file silently, without
    // moving anything again.
    DiagnosticCapture diagnostics;
    SqliteSettingsStore reopened(file);
    EXPECT_TRUE(diagnostics.entries().empty());
    EXPECT_EQ(reopened.getInt("Coins"), 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadSettingsFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A number counts as free only if neither the database nor its companions use it. Here 1 is taken
// by a main file and 2 by a log alone, so the move goes to 3.
TEST(BadSettingsFileAside, TakesTheCompanionsAlongAndTheFirstFreeNumber) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    test::writeFile(folder / "settings.db.corrupt-1", "an earlier casualty");
    test::writeFile(folder / "settings.db.corrupt-2-wal", "the log of another");
    makeGarbage(file);
    test::writeFile(folder / "settings.db-wal", "stale log");
    test::writeFile(folder / "settings.db-shm", "stale index");

    DiagnosticCapture diagnostics;
    SqliteSettingsStore store(file);
    EXPECT_TRUE(diagnostics.has(Severity::Error, (folder / "settings.db.corrupt-3").string()));
    EXPECT_EQ(test::readFile(folder / "settings.db.corrupt-1"), "an earlier casualty");
    EXPECT_EQ(test::readFile(folder / "settings.db.corrupt-2-wal"), "the log of another");
    // Had the file gone to 2, SQLite would have paired it with a log belonging to another
    // database.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.corrupt-2"));
    EXPECT_EQ(test::readFile(folder / "settings.db.corrupt-3-wal"), "stale log");
    EXPECT_EQ(test::readFile(folder / "settings.db.corrupt-3-shm"), "stale index");
    store.setInt("Coins", 1);
    EXPECT_EQ(store.getInt("Coins"), 1);
}

// The newest row exists only in the log, so the store must move both files unchanged, even though
// it looks into the database to find out whose it is.
TEST(BadSettingsFileAside, ADatabaseWhoseNewestRowsAreInItsLogKeepsThemWhenMoved) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    {
        // Snapshot another program's database while its log still holds the newest rows, as a
        // crash would leave it.
        test::RawDatabase live(folder / "live.db");
        // With automatic checkpoints off, the row stays in the log and isn't copied into the main
        // file.
        live.exec(
            "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
            "CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES ('ann');");
        // Both copies are made while the connection is open, because closing the last one would
        // fold the log into the database and delete it.
        std::filesystem::copy_file(folder / "live.db", file);
        std::filesystem::copy_file(folder / "live.db-wal", folder / "settings.db-wal");
    }
    const std::string mainBytes = test::readFile(file);
    const std::string logBytes = test::readFile(folder / "settings.db-wal");
    // Without a filled log the rest of the test would prove nothing.
    ASSERT_FALSE(logBytes.empty());

    DiagnosticCapture diagnostics;
    { SqliteSettingsStore store(file); }
    EXPECT_EQ(diagnostics.count(Severity::Error, "another program"), 1);
    // The bytes are compared before the moved database is opened below, since opening and closing
    // it can fold in the log and change both files.
    EXPECT_EQ(test::readFile(folder / "settings.db.corrupt-1"), mainBytes);
    EXPECT_EQ(test::readFile(folder / "settings.db.corrupt-1-wal"), logBytes);
    test::RawDatabase moved(folder / "settings.db.corrupt-1");
    // SQLite finds the log by the database's name plus "-wal", so the row appears only if both
    // were renamed alike.
    EXPECT_EQ(moved.text("SELECT name FROM scores"), "ann");
}

}  // namespace
}  // namespace ironlap
