/*
 * Decides whether a file can serve as the settings database and lays out a new one.
 * lookAtSettingsFile judges by file type and first bytes, without SQLite; its `fresh` result is
 * meant for checkSettingsSchema, which queries the opened database and stops at the first
 * mismatch. An Empty result calls for createSettingsSchema, which stamps the same two header
 * numbers that the check compares.
 */
#include "platform/store/SettingsSchema.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace ironlap {
namespace {

/// Runs `sql` and collects the first column of every row as text. Returns a SQLite code.
int queryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A failed prepare skips the loop, and each row sets the code back to SQLITE_OK so that the
    // next step runs. Only SQLITE_DONE counts as a complete read; rows gathered before an error
    // stay in `rows`.
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        rows.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Runs a query that gives one integer. Returns a SQLite code.
int queryInt(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    out = 0;
    // Only the first row is read. A query without rows leaves 0 in `out` and still succeeds.
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        out = sqlite3_column_int64(statement, 0);
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SchemaCheck failed(sqlite3* db, int code) {
    // SQLite may overwrite its message on the next call on this connection, so the text is copied
    // into the result here.
    return {SchemaState::Failed, code, sqlite3_errmsg(db)};
}
SchemaCheck unusable(std::string problem) {
    return {SchemaState::Unusable, SQLITE_OK, std::move(problem)};
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

FileLook lookAtSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // This follows links, so a link whose target is missing counts as a missing file.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {true, {}, true};
    if (status.type() == std::filesystem::file_type::directory) return {false, "it is a folder", true};
    if (status.type() != std::filesystem::file_type::regular)
        return {false, "it is not a regular file", true};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {false, "it can't be read (no permission, or an I/O error)", false};
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    // No bytes can mean an empty file or a failed read. Telling them apart keeps an I/O error from
    // passing for a new file.
    if (in.gcount() == 0) {
        if (in.bad()) return {false, "it can't be read (an I/O error)", false};
        return {true, {}, true};
    }
    // The count comes first: a 10-byte file is refused even if those bytes match.
    if (in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0)
        return {false, "not a database", true};
    return {};
}

bool fileAtFault(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

int settingsQueryText(sqlite3* db, const char* sql, std::string& out) {
    std::vector<std::string> rows;
    const int rc = queryColumn(db, sql, 0, rows);
    out = rows.empty() ? std::string() : rows.front();
    return rc;
}

SchemaCheck checkSettingsSchema(sqlite3* db, int32_t applicationId, int formatVersion, bool fresh) {
    long long id = 0, version = 0, objects = 0;
    // The first read of the header is where a file that is no database at all shows.
    if (int rc = queryInt(db, "PRAGMA application_id", id); rc != SQLITE_OK) return failed(db, rc);
    if (int rc = queryInt(db, "PRAGMA user_version", version); rc != SQLITE_OK) return failed(db, rc);
    if (int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects); rc != SQLITE_OK)
        return failed(db, rc);
    // All three must be zero. A database with tables but no application id is not empty and goes
    // on to the id comparison.
    if (id == 0 && version == 0 && objects == 0) {
        if (fresh) return {SchemaState::Empty, SQLITE_OK, {}};
        return unusable("it reads as empty (no tables, no application id) though it is not a new file");
    }

    if (id != applicationId)
        return unusable("a database of another program: application id " + std::to_string(id) + ", " +
                        std::to_string(objects) + " tables and indexes");
    // The version means something only once the id matches. Older and newer layouts are both
    // refused; nothing is converted.
    if (version != formatVersion)
        return unusable("settings layout version " + std::to_string(version) + ", this game reads version " +
                        std::to_string(formatVersion));

    std::vector<std::string> columns;
    if (int rc = queryColumn(db, "PRAGMA table_info(settings)", 1, columns); rc != SQLITE_OK)
        return failed(db, rc);
    const std::vector<std::string> expected = {"key", "kind", "value"};
    if (columns.empty()) return unusable("no table \"settings\"");
    // Names, count and order must all match, so an extra column is refused too.
    if (columns != expected)
        return unusable("table \"settings\" has columns (" + joined(columns) + "), expected (" +
                        joined(expected) + ")");

    std::vector<std::string> findings;
    // This comes last because it reads through the database's pages, unlike the short queries
    // above. An undamaged database gives the single row "ok"; otherwise the first finding goes
    // into the message.
    if (int rc = queryColumn(db, "PRAGMA quick_check", 0, findings); rc != SQLITE_OK) return failed(db, rc);
    if (findings.size() != 1 || findings.front() != "ok")
        return unusable("damaged: " +
                        (findings.empty() ? std::string("no integrity report") : findings.front()));
    return {SchemaState::Ours, SQLITE_OK, {}};
}

int createSettingsSchema(sqlite3* db, int32_t applicationId, int formatVersion) {
    // Pragmas take no bound parameters; these two numbers are our own constants.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS settings ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
        "  value"
        ") WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(applicationId) +
        ";"
        "PRAGMA user_version = " +
        std::to_string(formatVersion) +
        ";"
        "COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // sqlite3_exec stops at the first statement that fails, which can leave the transaction open.
    // Autocommit is off only then; if BEGIN itself failed there is nothing to roll back. The
    // caller gets the first error, not the rollback's result.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace ironlap
