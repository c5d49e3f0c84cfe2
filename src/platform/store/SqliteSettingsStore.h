#pragma once
// The settings store kept in one SQLite file (the player's settings.db).
//
// Durability: the file runs in write-ahead-log mode with full syncs, and every write is its own
// transaction, committed before the call returns. A process killed at any moment loses at most
// the write in flight; the file is never left damaged (docs/settings-store.md).
//
// A file that is damaged (SQLite reports it not a database or corrupt, quick_check fails, it reads
// as empty though it is not a new file) or not ours (another program's database, another layout)
// is renamed to "<name>.corrupt-<n>", its -wal and -shm companions with it, one error naming the
// file is logged, and the store starts on defaults in a fresh file. It is never deleted.
//
// Any other failure (an I/O error, a full disk, a lock held by another copy of the game, a
// read-only file or folder, no permission) is the moment's, not the file's: the file is left
// exactly as found, the values it holds are read into memory where possible, and the session runs
// on them without saving (one error, or for a read-only file one warning).

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ironlap {

/// How a SqliteSettingsStore opens its file.
struct SqliteSettingsOptions {
    /// How long to wait for another process that holds the file locked, in milliseconds.
    int busyTimeoutMs = 1000;
};

class SqliteSettingsStore final : public SettingsStore {
public:
    /// Opens (or creates) the settings file, creating its folder when missing.
    explicit SqliteSettingsStore(std::filesystem::path file, SqliteSettingsOptions options = {});
    ~SqliteSettingsStore() override;

    int getInt(std::string_view key, int fallback = 0) const override;
    void setInt(std::string_view key, int value) override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    void setFloat(std::string_view key, float value) override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::vector<std::string> keysStartingWith(std::string_view prefix) const override;
    void beginGroup() override;
    void endGroup() override;

    /// The settings file this store was asked to use.
    const std::filesystem::path& file() const { return file_; }
    /// True when writes reach the file; false when the store fell back to memory.
    bool persistent() const { return persistent_; }

    /// The application id written in the file header, telling our settings files from others.
    static constexpr int32_t kApplicationId = 0x494c4150;
    /// The layout version of the file (its user_version); another version is not ours to read.
    static constexpr int kFormatVersion = 1;

private:
    struct OpenFailure;
    enum class Kind : int { Int = 1, Float = 2, String = 3 };

    bool openFile(OpenFailure& failure);
    bool openMemory();
    /// Opens the memory store and copies the file's settings into it, opening the file read-only.
    /// Returns the number of settings read, or -1 when not even the memory store could be made.
    int readIntoMemory();
    int copyRows(sqlite3* source);
    bool prepareStatements();
    void closeDatabase();
    void recoverFrom(const OpenFailure& failure);

    /// Steps a read of `key`; leaves `get_` on its row, or returns false when there is none.
    bool readRow(std::string_view key, Kind expected) const;
    /// Runs a prepared write that has its parameters bound; logs a failure.
    void runWrite(sqlite3_stmt* statement, std::string_view key, std::string_view what);
    void bindKey(sqlite3_stmt* statement, std::string_view key) const;
    std::string describe() const;

    std::filesystem::path file_;
    SqliteSettingsOptions options_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* prefixed_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int groupDepth_ = 0;  ///< groups open (SettingsStore::beginGroup); the outermost owns the transaction
};

}  // namespace ironlap
