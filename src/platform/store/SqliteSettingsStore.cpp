#include "platform/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/engine/Diagnostics.h"
#include "platform/store/CorruptFileAside.h"
#include "platform/store/SettingsSchema.h"

namespace ironlap {

/// Why a file could not be opened, and whether the file itself is at fault (and so is moved
/// aside) or only the moment is (locked by another process, disk full, out of memory).
struct SqliteSettingsStore::OpenFailure {
    std::string reason;
    bool fileAtFault = true;
    bool readOnly = false;  ///< the file (or its folder) can be read but not written
};

namespace {

/// Resets a statement when the operation that stepped it returns, which also ends the read
/// transaction it held (an open read would keep the log from being checkpointed).
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementScope() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* statement_;
};

/// The file's path as a SQLite URI path ("%", "?" and "#" escaped).
std::string uriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

/// Binds text for the statement's next run; the bytes must outlive it (they do: every run is reset
/// before the operation returns). An empty view may carry no pointer, which would bind a null.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

std::string inQuotes(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.append(1, '"').append(text).append(1, '"');
    return result;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file, SqliteSettingsOptions options)
    : file_(std::move(file)), options_(options) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    OpenFailure failure;
    if (ec) {
        failure = {"can't create its folder: " + ec.message(), false};
    } else if (openFile(failure)) {
        persistent_ = true;
        return;
    }
    closeDatabase();
    recoverFrom(failure);
}

SqliteSettingsStore::~SqliteSettingsStore() {
    closeDatabase();
}

void SqliteSettingsStore::recoverFrom(const OpenFailure& failure) {
    std::error_code ec;
    const bool present =
        std::filesystem::symlink_status(file_, ec).type() != std::filesystem::file_type::not_found;
    if (!failure.fileAtFault) {
        // The file stays exactly as found; the session runs on the values it holds.
        const int read = present ? readIntoMemory() : (openMemory() ? 0 : -1);
        const std::string values = read > 0 ? "read " + std::to_string(read) + " settings from it; " : "";
        if (failure.readOnly)
            logWarning("Settings file " + inQuotes(file_.string()) + " is read-only; " + values +
                       "nothing will be saved this session");
        else
            logError("Can't open settings file " + inQuotes(file_.string()) + " (" + failure.reason + "); " +
                     values + "progress will not be saved this session");
        if (read < 0) logError("Can't set up the in-memory settings store; nothing will be kept");
        return;
    }
    if (present) {
        const std::filesystem::path aside = moveCorruptFileAside(file_, ec);
        if (!aside.empty()) {
            logError("Settings file " + inQuotes(file_.string()) + " is unusable (" + failure.reason +
                     "); moved it aside to " + inQuotes(aside.string()) + " and started on defaults");
            OpenFailure fresh;
            if (openFile(fresh)) {
                persistent_ = true;
                return;
            }
            closeDatabase();
            logError("Can't create a fresh settings file " + inQuotes(file_.string()) + " (" + fresh.reason +
                     "); progress will not be saved this session");
        } else {
            logError("Settings file " + inQuotes(file_.string()) + " is unusable (" + failure.reason +
                     ") and can't be moved aside (" + ec.message() +
                     "); progress will not be saved this session");
        }
    }
    if (!openMemory()) logError("Can't set up the in-memory settings store; nothing will be kept");
}

bool SqliteSettingsStore::openFile(OpenFailure& failure) {
    const auto fail = [&](int code, std::string reason) {
        failure = {std::move(reason), fileAtFault(code), (code & 0xff) == SQLITE_READONLY};
        return false;
    };
    const FileLook look = lookAtSettingsFile(file_);
    if (!look.problem.empty()) {
        failure = {look.problem, look.fileAtFault};
        return false;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    // Until the file proves to be ours, closing it must not fold its log into it or delete the
    // log: a file moved aside keeps its companions as they were.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Look before changing anything: another program's database must be left exactly as it was.
    const SchemaCheck check = checkSettingsSchema(db_, kApplicationId, kFormatVersion, look.fresh);
    if (check.state == SchemaState::Failed) return fail(check.code, check.problem);
    if (check.state == SchemaState::Unusable) {
        failure = {check.problem, true};
        return false;
    }

    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    // A new file gets its table in one rollback-journal transaction before it switches to the
    // log: killed half-way, the journal rolls it back to zero bytes, which is new again, never to
    // a database without tables (which would be a damaged file).
    if (check.state == SchemaState::Empty) {
        rc = createSettingsSchema(db_, kApplicationId, kFormatVersion);
        if (rc != SQLITE_OK)
            return fail(rc, std::string("can't create the settings table: ") + sqlite3_errstr(rc));
    }
    std::string journal;
    rc = settingsQueryText(db_, "PRAGMA journal_mode = WAL", journal);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (journal != "wal")
        logWarning("Settings file " + inQuotes(file_.string()) +
                   " can't use a write-ahead log (journal mode " + journal +
                   "); writes stay safe but slower");
    if (!prepareStatements()) return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

int SqliteSettingsStore::readIntoMemory() {
    if (!openMemory()) return -1;
    // Read-only first; a file whose log index can't be made (no space, a read-only folder) is
    // read once more as immutable, which needs no index and no locks but ignores its log.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3* source = nullptr;
        const std::string uri = "file:" + uriPath(file_) + "?" + mode;
        int copied = -1;
        if (sqlite3_open_v2(uri.c_str(), &source,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            sqlite3_db_config(source, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(source, options_.busyTimeoutMs);
            const SchemaCheck check = checkSettingsSchema(source, kApplicationId, kFormatVersion, false);
            if (check.state == SchemaState::Ours) copied = copyRows(source);
            if (check.state == SchemaState::Unusable) copied = 0;
        }
        sqlite3_close(source);
        if (copied >= 0) return copied;
    }
    return 0;
}

int SqliteSettingsStore::copyRows(sqlite3* source) {
    sqlite3_stmt* rows = nullptr;
    int copied = 0;
    if (sqlite3_prepare_v2(source, "SELECT key, kind, value FROM settings", -1, &rows, nullptr) != SQLITE_OK)
        return -1;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        StatementScope scope(put_);
        const auto* key = sqlite3_column_text(rows, 0);
        sqlite3_bind_text64(
            put_, 1, reinterpret_cast<const char*>(key ? key : reinterpret_cast<const unsigned char*>("")),
            static_cast<sqlite3_uint64>(sqlite3_column_bytes(rows, 0)), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_value(put_, 2, sqlite3_column_value(rows, 1));
        sqlite3_bind_value(put_, 3, sqlite3_column_value(rows, 2));
        if (sqlite3_step(put_) == SQLITE_DONE) ++copied;
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE ? copied : -1;
}

bool SqliteSettingsStore::openMemory() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        createSettingsSchema(db_, kApplicationId, kFormatVersion) != SQLITE_OK || !prepareStatements()) {
        closeDatabase();
        return false;
    }
    return true;
}

bool SqliteSettingsStore::prepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT kind, value FROM settings WHERE key = ?1", get_) &&
           prepare(
               "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               put_) &&
           prepare("SELECT 1 FROM settings WHERE key = ?1", has_) &&
           prepare("DELETE FROM settings WHERE key = ?1", remove_) &&
           prepare("DELETE FROM settings", clear_) &&
           // substr and length count characters of text alike; = compares bytes (case-sensitive).
           prepare("SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key",
                   prefixed_) &&
           prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
}

void SqliteSettingsStore::closeDatabase() {
    if (groupDepth_ > 0 && rollback_) sqlite3_step(rollback_);  // a group never ended is not saved
    groupDepth_ = 0;
    for (sqlite3_stmt** statement :
         {&get_, &put_, &has_, &remove_, &clear_, &prefixed_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // The last connection to close checkpoints the log into the file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string SqliteSettingsStore::describe() const {
    return persistent_ ? inQuotes(file_.string()) : std::string("memory");
}

void SqliteSettingsStore::bindKey(sqlite3_stmt* statement, std::string_view key) const {
    bindText(statement, 1, key);
}

bool SqliteSettingsStore::readRow(std::string_view key, Kind expected) const {
    if (!get_) return false;
    bindKey(get_, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return sqlite3_column_int(get_, 0) == static_cast<int>(expected);
    if (rc != SQLITE_DONE)
        logError("Can't read setting " + inQuotes(key) + " from " + describe() + ": " + sqlite3_errmsg(db_));
    return false;
}

int SqliteSettingsStore::getInt(std::string_view key, int fallback) const {
    if (!get_) return fallback;
    StatementScope scope(get_);
    if (!readRow(key, Kind::Int) || sqlite3_column_type(get_, 1) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(value);
}

float SqliteSettingsStore::getFloat(std::string_view key, float fallback) const {
    if (!get_) return fallback;
    StatementScope scope(get_);
    if (!readRow(key, Kind::Float)) return fallback;
    switch (sqlite3_column_type(get_, 1)) {
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(get_, 1));
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();  // the database keeps NaN as null
        default:
            return fallback;
    }
}

std::string SqliteSettingsStore::getString(std::string_view key, std::string_view fallback) const {
    if (!get_) return std::string(fallback);
    StatementScope scope(get_);
    if (!readRow(key, Kind::String) || sqlite3_column_type(get_, 1) != SQLITE_TEXT)
        return std::string(fallback);
    // The text accessor gives UTF-8 whatever the file's own text encoding (a file may keep UTF-16).
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(get_, 1)));
}

bool SqliteSettingsStore::hasKey(std::string_view key) const {
    if (!has_) return false;
    StatementScope scope(has_);
    bindKey(has_, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        logError("Can't read setting " + inQuotes(key) + " from " + describe() + ": " + sqlite3_errmsg(db_));
    return rc == SQLITE_ROW;
}

void SqliteSettingsStore::runWrite(sqlite3_stmt* statement, std::string_view key, std::string_view what) {
    StatementScope scope(statement);
    if (sqlite3_step(statement) != SQLITE_DONE)
        logError("Can't " + std::string(what) + " setting " + inQuotes(key) + " in " + describe() + ": " +
                 sqlite3_errmsg(db_));
}

void SqliteSettingsStore::setInt(std::string_view key, int value) {
    if (!put_) return;
    bindKey(put_, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int64(put_, 3, value);
    runWrite(put_, key, "save");
}

void SqliteSettingsStore::setFloat(std::string_view key, float value) {
    if (!put_) return;
    bindKey(put_, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Float));
    if (std::isnan(value))
        sqlite3_bind_null(put_, 3);
    else
        sqlite3_bind_double(put_, 3, static_cast<double>(value));
    runWrite(put_, key, "save");
}

void SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    if (!put_) return;
    bindKey(put_, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(Kind::String));
    bindText(put_, 3, value);
    runWrite(put_, key, "save");
}

void SqliteSettingsStore::deleteKey(std::string_view key) {
    if (!remove_) return;
    bindKey(remove_, key);
    runWrite(remove_, key, "delete");
}

void SqliteSettingsStore::deleteAll() {
    if (!clear_) return;
    StatementScope scope(clear_);
    if (sqlite3_step(clear_) != SQLITE_DONE)
        logError("Can't delete the settings in " + describe() + ": " + sqlite3_errmsg(db_));
}

std::vector<std::string> SqliteSettingsStore::keysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (!prefixed_) return keys;
    StatementScope scope(prefixed_);
    bindText(prefixed_, 1, prefix);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(prefixed_)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prefixed_, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(prefixed_, 0)));
    }
    if (rc != SQLITE_DONE)
        logError("Can't list the settings starting with " + inQuotes(prefix) + " in " + describe() + ": " +
                 sqlite3_errmsg(db_));
    return keys;
}

void SqliteSettingsStore::beginGroup() {
    if (!begin_ || groupDepth_++ > 0) return;
    StatementScope scope(begin_);
    if (sqlite3_step(begin_) != SQLITE_DONE)
        logError("Can't start a group of settings writes in " + describe() + ": " + sqlite3_errmsg(db_) +
                 "; its writes are saved one by one");
}

void SqliteSettingsStore::endGroup() {
    if (!commit_ || groupDepth_ == 0 || --groupDepth_ > 0) return;
    if (sqlite3_get_autocommit(db_)) return;  // the group never got its transaction
    StatementScope scope(commit_);
    if (sqlite3_step(commit_) == SQLITE_DONE) return;
    logError("Can't save a group of settings writes in " + describe() + ": " + sqlite3_errmsg(db_) +
             "; none of them was kept");
    StatementScope undo(rollback_);
    sqlite3_step(rollback_);
}

}  // namespace ironlap
