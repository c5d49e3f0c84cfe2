#pragma once
// The layout of a settings file and the checks made before one is trusted. Used by
// SqliteSettingsStore only.
//
//   settings(key TEXT PRIMARY KEY, kind INTEGER 1 int | 2 float | 3 string, value)
//
// The value column has no declared type, so SQLite keeps each value exactly as it was bound.
// The header's application id marks the file as ours; its user_version is the layout version.

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace ironlap {

/// What a freshly opened database holds.
enum class SchemaState {
    Empty,     ///< a missing or zero-length file: the settings table is still to be made
    Ours,      ///< a settings file of this game, in the layout this code reads, undamaged
    Unusable,  ///< a database that is not ours, in another layout, or damaged
    Failed,    ///< the database could not be read at all (see code)
};

/// The outcome of checkSettingsSchema.
struct SchemaCheck {
    SchemaState state = SchemaState::Failed;
    int code = 0;         ///< SQLite result code when the state is Failed
    std::string problem;  ///< what is wrong, for the error naming the file
};

/// What a look at the file found before SQLite is let near it (SQLite would delete the log and
/// index beside a file it can't read).
struct FileLook {
    bool fresh = false;       ///< missing or zero bytes long: the only kind of file that starts a new store
    std::string problem;      ///< what is wrong: a folder, bytes that don't begin a database, unreadable
    bool fileAtFault = true;  ///< false when only the moment is wrong (no permission to read it)
};
FileLook lookAtSettingsFile(const std::filesystem::path& file);

/// Reads the header, the table list, the settings table's columns and a quick integrity check.
/// Changes nothing in the file. A database without tables and application id is Empty only when
/// `fresh` (see FileLook); otherwise it is a damaged file that merely reads as empty.
SchemaCheck checkSettingsSchema(sqlite3* db, int32_t applicationId, int formatVersion, bool fresh);

/// True for the SQLite result codes that say the file itself is damaged (not a database,
/// corrupt); every other failure (I/O, full, locked, read-only, permission) is the moment's.
bool fileAtFault(int code);

/// Creates the settings table and stamps the header, in one transaction. Returns a SQLite code.
int createSettingsSchema(sqlite3* db, int32_t applicationId, int formatVersion);

/// Runs a query that gives one text value (such as a pragma). Returns a SQLite code.
int settingsQueryText(sqlite3* db, const char* sql, std::string& out);

}  // namespace ironlap
