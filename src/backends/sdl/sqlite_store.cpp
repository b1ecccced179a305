// [SECTION] Looking at an existing file without changing it
// [SECTION] Moving a damaged file aside
// [SECTION] Opening
// [SECTION] Reads and writes
//
// Pitfalls: the first look at a file goes through a read-only connection, as
// a read-write one would checkpoint a foreign write-ahead log into the file
// on close and so change what we meant to keep. A moved file takes its -wal
// and -shm with it; a -wal left behind would be replayed onto the new store.
#include "backends/sdl/sqlite_store.h"

#include "backends/timestamp.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace qw {

namespace fs = std::filesystem;

namespace {

// How long SQLite keeps retrying a locked file before it reports busy. A write made through set
// can block its caller for that long.
constexpr int kBusyTimeoutMs = 2000;
// taken and moveAside both walk this list, so a suffix added here is checked for and moved as
// well.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// The range check keeps a hand-edited file from handing the game a value
// that does not fit an int; the integrity check at start-up enforces it.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((type = 'int' AND int_value BETWEEN -2147483648 AND 2147483647 AND text_value IS NULL)"
    "     OR (type = 'string' AND text_value IS NOT NULL AND int_value IS NULL)))";
// name:type:pk of each column, in order, as pragma_table_info reports them.
constexpr const char* kExpectedColumns = "key:TEXT:1,type:TEXT:0,int_value:INTEGER:0,text_value:TEXT:0";

// An empty folder gives the bare name, which is relative to the working directory; "saves" and
// "saves/" give the same path.
std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Without a connection only the general text for the code is available. Call it before the next
// SQLite call on the same connection, which may replace the message.
std::string errorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// SQLite's integrity report spans lines; a log entry must not.
std::string oneLine(std::string text) {
    const std::string banner = "*** in database main ***";
    if (const size_t at = text.find(banner); at != std::string::npos) text.erase(at, banner.size());
    std::string out;
    // Control characters count as blanks, a run of blanks shrinks to one space, and blanks at
    // either end go: "\n a\n\nb " becomes "a b".
    for (char c : text) {
        const bool blank = static_cast<unsigned char>(c) <= ' ';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Runs a query that gives one value in its first row. False with rc set when
// it fails; a query without rows gives an empty text or zero.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(raw);
    out.clear();
    if (rc == SQLITE_ROW) {
        // An SQL NULL comes back as a null pointer and leaves the text empty, just as a query
        // without rows does.
        if (auto* text = sqlite3_column_text(raw, 0))
            out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    // The statement is finalized on failure too, because inspect closes its connection with
    // sqlite3_close, which refuses while a statement is still open. The first error wins over the
    // one finalize reports.
    const int finalRc = sqlite3_finalize(raw);
    if (rc == SQLITE_OK) rc = finalRc;
    return rc == SQLITE_OK;
}

// Reads the number through queryText, so NULL or no row counts as 0. Use it only for queries that
// give a whole number, since std::stoll throws on other text.
bool queryInt(sqlite3* db, const char* sql, long long& out, int& rc) {
    std::string text;
    if (!queryText(db, sql, text, rc)) return false;
    out = text.empty() ? 0 : std::stoll(text);
    return true;
}

// [SECTION] Looking at an existing file without changing it

enum class Verdict {
    Missing,  // no file yet: a new store is made
    Usable,   // an empty database or our own layout, checked
    Damaged,  // to be moved aside; reason says why
    InUse,    // locked by another program: left alone
};

// The reason is a phrase that open puts straight after the path in its log line, so a new one
// should start with a verb, as in "is not a regular file". It stays empty for Missing and Usable.
struct Inspection {
    Verdict verdict = Verdict::Missing;
    std::string reason;
};

Inspection failedWith(sqlite3* db, int rc) {
    const std::string message = errorText(db, rc);
    // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_NOTADB: return {Verdict::Damaged, "is not an SQLite database"};
        case SQLITE_CORRUPT: return {Verdict::Damaged, "is damaged (" + oneLine(message) + ")"};
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return {Verdict::InUse, "is locked by another program (" + message + ")"};
        // Running out of memory says nothing about the file, so it is treated like a lock and the
        // file stays where it is.
        case SQLITE_NOMEM: return {Verdict::InUse, "cannot be read just now (" + message + ")"};
        default: return {Verdict::Damaged, "cannot be read (" + message + ")"};
    }
}

// Goes from cheap checks to costly ones and stops at the first that settles the matter. The
// version comes before the layout, so that a newer store is reported as newer and not as an
// unknown layout; the integrity check, which reads through the database, comes last.
Inspection inspect(const std::string& path) {
    std::error_code ec;
    // fs::status follows symbolic links: a link to a regular file passes, and a dangling one
    // counts as missing.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {Verdict::Missing, {}};
    if (!fs::is_regular_file(status)) return {Verdict::Damaged, "is not a regular file"};

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a connection even when opening fails, so it is owned before rc is
    // looked at. The message is copied into the result before the connection closes.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (rc != SQLITE_OK) return failedWith(db.get(), rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    long long version = 0, tables = 0;
    // Opening does not yet read the file, so a file that is no database, or a locked one, first
    // shows up in these queries.
    if (!queryInt(db.get(), "PRAGMA user_version", version, rc)) return failedWith(db.get(), rc);
    if (!queryInt(db.get(), "SELECT count(*) FROM sqlite_master", tables, rc)) return failedWith(db.get(), rc);
    if (version > SqlitePreferenceStore::kSchemaVersion)
        return {Verdict::Damaged, "was written by a newer version of the game (store version " +
                                      std::to_string(version) + ")"};
    if (version < 0) return {Verdict::Damaged, "has an unknown store version " + std::to_string(version)};
    if (version == 0) {
        // A zero-byte file ends here: version 0 and no tables. createSchemaAndStatements later
        // sees the same version 0 and makes the table.
        if (tables == 0) return {Verdict::Usable, {}};
        return {Verdict::Damaged, "holds tables but no store version"};
    }

    // The layout is compared as one string, so a renamed, added or reordered column is enough to
    // fail it. If prefs does not exist, group_concat gives NULL, which queryText turns into an
    // empty text, and that differs too.
    std::string columns;
    if (!queryText(db.get(),
                   "SELECT group_concat(name || ':' || type || ':' || pk, ',')"
                   " FROM (SELECT * FROM pragma_table_info('prefs') ORDER BY cid)",
                   columns, rc))
        return failedWith(db.get(), rc);
    if (columns != kExpectedColumns) return {Verdict::Damaged, "has an unknown table layout"};

    // The argument 1 stops the check at the first problem, which is enough for a verdict and keeps
    // the log entry short. An intact database answers "ok".
    std::string check;
    if (!queryText(db.get(), "PRAGMA integrity_check(1)", check, rc)) return failedWith(db.get(), rc);
    if (check != "ok") return {Verdict::Damaged, "is damaged (integrity check: " + oneLine(check) + ")"};
    return {Verdict::Usable, {}};
}

// [SECTION] Moving a damaged file aside

bool taken(const std::string& name) {
    // symlink_status looks at the link itself, so even a dangling link counts as taken and is not
    // overwritten by the rename. The companion names must be free too, or an old -wal could end up
    // beside the moved database.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
    return false;
}

// Renames the file and its companions to a fresh <path>.corrupt-<time> name.
// On failure `error` says what could not be moved.
bool moveAside(const std::string& path, std::string& movedTo, std::string& error) {
    const std::string base = path + ".corrupt-" + fileTimestamp();
    movedTo = base;
    // The first choice is the plain base name; if that is taken, base-2, base-3 and so on are
    // tried.
    for (int n = 2; taken(movedTo); ++n) movedTo = base + "-" + std::to_string(n);

    std::error_code ec;
    // The main file goes first, so if this fails nothing has moved and the old set is still
    // complete.
    fs::rename(path, movedTo, ec);
    if (ec) {
        error = "could not be moved aside: " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        // Companions exist only in some journal states, so a missing one is normal and skipped.
        if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
        fs::rename(path + suffix, movedTo + suffix, ec);
        if (ec) {
            // Returning false here makes open stay in memory, so no new database is created next
            // to the companion left behind.
            error = "was moved to " + movedTo + " but its " + suffix + " file could not follow: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

// Unlike sqlite3_close, this accepts a connection that still has statements and frees it when the
// last one is finalized, so the order of release cannot leak it.
void SqlitePreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePreferenceStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

// [SECTION] Opening

SqlitePreferenceStore::SqlitePreferenceStore(PassKey, Log& log, std::string path)
    : log_(log), path_(std::move(path)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

// Returns a store in each case: when the file cannot be used, the reason is logged and the store
// works from memory. The inspection's read-only connection is already closed when a file is moved
// or opened for writing.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& dir, Log& log) {
    auto store = std::make_unique<SqlitePreferenceStore>(PassKey{}, log, joinPath(dir, kFileName));
    const std::string& path = store->path_;
    const std::string inMemory = "; preferences are kept in memory for this session";
    std::error_code folderError;
    // A failure here is only remembered, not acted on; it becomes the logged reason if opening the
    // database then fails as well.
    if (!dir.empty()) fs::create_directories(dir, folderError);

    const Inspection look = inspect(path);
    std::string whyNot;
    switch (look.verdict) {
        case Verdict::InUse:
            log.error("prefs: " + path + " " + look.reason + inMemory);
            // Nothing is copied from a file in use, as it could not be read a moment ago, so the
            // session starts empty.
            store->openInMemory(false);
            break;
        case Verdict::Damaged: {
            std::string movedTo, moveError;
            if (!moveAside(path, movedTo, moveError)) {
                log.error("prefs: " + path + " " + look.reason + " and " + moveError + inMemory);
                store->openInMemory(false);
            } else if (!store->openDurable(whyNot)) {
                log.error("prefs: " + path + " " + look.reason + "; moved it aside to " + movedTo +
                          ", but a new store cannot be made (" + whyNot + ")" + inMemory);
                store->openInMemory(false);
            } else {
                log.error("prefs: " + path + " " + look.reason + "; moved it aside to " + movedTo +
                          " and started with empty preferences");
            }
            break;
        }
        case Verdict::Missing:
        case Verdict::Usable:
            if (!store->openDurable(whyNot)) {
                if (folderError) whyNot = "cannot make the folder: " + folderError.message();
                log.error("prefs: cannot save preferences to " + path + " (" + whyNot + ")" + inMemory);
                // Values are copied only if the inspection accepted the file; a missing file has
                // none to offer.
                store->openInMemory(look.verdict == Verdict::Usable);
            }
            break;
    }
    return store;
}

bool SqlitePreferenceStore::openDurable(std::string& whyNot) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    // Callers pass the message as a std::string, so it is copied before close destroys the
    // connection it came from. close also drops statements prepared before the failure.
    auto fail = [&](std::string why) {
        whyNot = std::move(why);
        close();
        return false;
    };
    if (rc != SQLITE_OK) return fail(errorText(db_.get(), rc));
    // For a write-protected file SQLite falls back to read-only access and still reports success,
    // so this has to be asked separately.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) return fail("the file is read-only");
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

    // A committed set must survive a power cut, not just a crash: WAL with
    // FULL syncs the log on every commit.
    std::string mode;
    int queryRc = SQLITE_OK;
    if (!queryText(db_.get(), "PRAGMA journal_mode=WAL", mode, queryRc))
        return fail("cannot use a write-ahead log: " + errorText(db_.get(), queryRc));
    if (mode != "wal") return fail("the folder does not allow a write-ahead log");
    if (sqlite3_exec(db_.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db_.get()));
#ifdef __APPLE__
    // fsync alone does not reach the platter on Apple systems.
    sqlite3_exec(db_.get(), "PRAGMA fullfsync=ON; PRAGMA checkpoint_fullfsync=ON", nullptr, nullptr, nullptr);
#endif
    if (!createSchemaAndStatements(whyNot)) return fail(whyNot);
    // Set last, because set tries to save only when this is true.
    persistent_ = true;
    return true;
}

// Opens no database in memory: it drops the connection and lets values_ serve alone. With
// persistent_ false, set stops after updating that map.
void SqlitePreferenceStore::openInMemory(bool copyFromFile) {
    persistent_ = false;
    close();
    if (!copyFromFile) return;
    // Keep what the player has so far visible even though it cannot be saved.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db source(raw);
    // A failed load is not reported; rows read before the failure remain available.
    if (rc == SQLITE_OK) loadValues(source.get());
}

void SqlitePreferenceStore::close() {
    // Statements belong to the connection, so they go first. values_ and pending_ are left alone.
    upsert_.reset(), begin_.reset(), commit_.reset(), rollback_.reset();
    db_.reset();
}

// Brings a new file to the current layout, loads the stored values, then prepares the statements
// for writing. On false, whyNot is filled in and openDurable closes whatever was set up.
bool SqlitePreferenceStore::createSchemaAndStatements(std::string& whyNot) {
    sqlite3* db = db_.get();
    int rc = SQLITE_OK;
    long long version = 0;
    if (!queryInt(db, "PRAGMA user_version", version, rc)) {
        whyNot = errorText(db, rc);
        return false;
    }
    if (version == 0) {
        // Table and version in one commit, so a crash leaves either nothing or both.
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; PRAGMA user_version = " +
                                std::to_string(kSchemaVersion) + "; COMMIT";
        // sqlite3_exec stops at the first failing statement, which can leave the transaction open,
        // hence the rollback. The message is taken first, because the rollback would replace it.
        // If BEGIN itself failed, the rollback fails harmlessly.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            whyNot = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (!loadValues(db)) {
        whyNot = sqlite3_errmsg(db);
        return false;
    }
    auto prepare = [&](Stmt& stmt, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused, as these
        // are until close.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            whyNot = sqlite3_errmsg(db);
            sqlite3_finalize(raw);
            return false;
        }
        stmt.reset(raw);
        return true;
    };
    // An existing key has all three value columns replaced. When a key changes from int to string,
    // int_value must become NULL, or the table's CHECK would reject the row. The && chain stops at
    // the first failure, which keeps its message in whyNot.
    return prepare(upsert_,
                   "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
                   " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                   " int_value = excluded.int_value, text_value = excluded.text_value") &&
           prepare(begin_, "BEGIN IMMEDIATE") && prepare(commit_, "COMMIT") && prepare(rollback_, "ROLLBACK");
}

bool SqlitePreferenceStore::loadValues(sqlite3* db) {
    // Cleared before the query, so a failed prepare leaves no values at all.
    values_.clear();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Stmt stmt(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto text = [&](int column) {
            // Taken by pointer and length, so a zero byte inside a text does not cut it short.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, column));
            return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(raw, column)));
        };
        const std::string type = text(1);
        Value value;  // a row of neither kind still answers hasKey
        // An SQLite column does not force its type on a value, so the stored type is checked too,
        // and then the range before narrowing: 2147483648 would leave the value without a kind.
        if (type == "int" && sqlite3_column_type(raw, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(raw, 2);
            if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
        } else if (type == "string" && sqlite3_column_type(raw, 3) != SQLITE_NULL) {
            value = text(3);
        }
        values_[text(0)] = std::move(value);
    }
    // The loop also ends on a read error; then the result is false and values_ holds only the rows
    // read so far.
    return rc == SQLITE_DONE;
}

// [SECTION] Reads and writes

namespace {

// Steps a statement that gives no rows and makes it ready for the next use.
bool runOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // SQLite refuses new bindings on a statement that was stepped and not reset, so the reset is
    // needed before the next write.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

// Saves one row, either as its own commit or inside the transaction writePending has begun.
bool SqlitePreferenceStore::write(const std::string& key, const Value& value) {
    if (!upsert_) return false;
    sqlite3_stmt* stmt = upsert_.get();
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying. That holds because key
    // and value outlive the step, and the bindings are cleared before returning.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, *i);
        sqlite3_bind_null(stmt, 4);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(stmt, 2, "string", 6, SQLITE_STATIC);
        sqlite3_bind_null(stmt, 3);
        sqlite3_bind_text(stmt, 4, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    }
    const bool ok = runOnce(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

// Saves the whole queue or none of it. BEGIN IMMEDIATE takes the write lock up front, so another
// writer is met before any row is written. pending_ is not changed here; set clears it after
// success.
bool SqlitePreferenceStore::writePending() {
    if (!begin_ || !runOnce(begin_.get())) return false;
    for (const auto& [key, value] : pending_) {
        if (!write(key, value)) {
            // Without the rollback the transaction would stay open and the next BEGIN would fail.
            runOnce(rollback_.get());
            return false;
        }
    }
    if (!runOnce(commit_.get())) {
        runOnce(rollback_.get());
        return false;
    }
    return true;
}

void SqlitePreferenceStore::set(const std::string& key, Value value) {
    // The map changes first, so reads see the new value even if saving fails.
    values_[key] = value;
    if (!persistent_) return;
    bool saved;
    if (pending_.empty()) {
        saved = write(key, value);
        if (!saved) pending_.emplace(key, std::move(value));
    } else {
        // After a failure, later changes join the queue and are saved together. If a=1 failed and
        // a=2 follows, the queue holds only a=2, so the old value cannot overwrite the new one. A
        // retry happens only when set is called again.
        pending_[key] = std::move(value);
        saved = writePending();
        if (saved) pending_.clear();
    }
    // failing_ marks an outage, so recovery is logged once and not on each good save.
    if (saved && failing_) {
        failing_ = false;
        log_.info("prefs: saving to " + path_ + " works again");
    } else if (!saved) {
        reportWriteFailure();
    }
}

void SqlitePreferenceStore::reportWriteFailure() {
    // One error per outage: further failures stay quiet until set has saved something and cleared
    // the flag.
    if (failing_) return;
    failing_ = true;
    const std::string why = db_ ? sqlite3_errmsg(db_.get()) : "the store is closed";
    log_.error("prefs: cannot save to " + path_ + " (" + why +
               "); changes are kept in memory and saved when the store works again");
}

int SqlitePreferenceStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key of the other kind gives the default, not a conversion: with the string "5" stored,
    // getInt(key, 3) returns 3.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string SqlitePreferenceStore::getString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void SqlitePreferenceStore::setInt(const std::string& key, int value) { set(key, value); }
void SqlitePreferenceStore::setString(const std::string& key, const std::string& value) { set(key, value); }

// True for a key of either kind, so the getter of the other kind can still return its default.
bool SqlitePreferenceStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

}  // namespace qw
