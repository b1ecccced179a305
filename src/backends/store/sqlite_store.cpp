// [SECTION] What an error says about the file
// [SECTION] Checking a file and bringing it to our version
// [SECTION] Reading without writing
// [SECTION] Moving a damaged file aside
// [SECTION] Opening
// [SECTION] Reads and writes
//
// Pitfalls: until a file is known to be ours and sound, its connection must
// not checkpoint on close, or a damaged file's write-ahead log would be
// folded into it before it is moved aside. A moved file takes its -wal,
// -shm and -journal with it: a log left behind would be replayed onto the new
// store, and a journal is the other half of an unfinished commit. Never delete
// a -wal or a -journal: SQLite recovers them on the next read-write open.
#include "backends/store/sqlite_store.h"

#include "backends/timestamp.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/file_io.h"

namespace qw {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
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

// Version 2. Puzzles solved under version 1 come over with their time and
// hints unknown (NULL); the prefs table is not touched.
constexpr const char* kAddSolved =
    "CREATE TABLE solved ("
    " puzzle INTEGER PRIMARY KEY NOT NULL CHECK (puzzle BETWEEN 1 AND 999999999),"
    " solved_at TEXT,"
    " hints INTEGER CHECK (hints IS NULL OR hints BETWEEN 0 AND 2147483647));"
    "INSERT INTO solved (puzzle)"
    " SELECT CAST(substr(key, 13, length(key) - 23) AS INTEGER) FROM prefs"
    " WHERE type = 'int' AND int_value = 1 AND key GLOB 'PuzzleNumber[1-9]*IsCompleted'"
    " AND length(key) - 23 BETWEEN 1 AND 9 AND substr(key, 13, length(key) - 23) NOT GLOB '*[^0-9]*'";
constexpr const char* kExpectedSolvedColumns = "puzzle:INTEGER:1,solved_at:TEXT:0,hints:INTEGER:0";

// The steps from each store version to the next, run in order inside the one
// write transaction that also checks the version. Version 0 is a new, empty
// file. A new version adds its step here and raises kSchemaVersion.
struct Migration {
    int from;
    const char* sql;
};
constexpr Migration kMigrations[] = {
    {0, kCreateTable},
    {1, kAddSolved},
};
static_assert(sizeof kMigrations / sizeof kMigrations[0] == SqlitePreferenceStore::kSchemaVersion,
              "one step for each version");

std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string errorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// SQLite's integrity report spans lines; a log entry must not.
std::string oneLine(std::string text) {
    const std::string banner = "*** in database main ***";
    if (const size_t at = text.find(banner); at != std::string::npos) text.erase(at, banner.size());
    std::string out;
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
        if (auto* text = sqlite3_column_text(raw, 0))
            out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    const int finalRc = sqlite3_finalize(raw);
    if (rc == SQLITE_OK) rc = finalRc;
    return rc == SQLITE_OK;
}

bool queryInt(sqlite3* db, const char* sql, long long& out, int& rc) {
    std::string text;
    if (!queryText(db, sql, text, rc)) return false;
    out = text.empty() ? 0 : std::stoll(text);
    return true;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Waits until what `path` holds is on the disk: a file's bytes, or a
// folder's names (a file made, renamed or removed in it). A power cut keeps
// neither without it.
bool syncToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool syncFolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return syncToDisk(folder.empty() ? "." : folder);
}

bool nonEmptyFile(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

bool regularFile(const std::string& path) { return exists(path) && notARegularFile(path).empty(); }

// The store version in the file's header, read without opening the file for
// writing (which would make a -wal and a -shm beside a newer game's file); 0
// for a file that is missing, short or not SQLite's. A log beside the file
// may hold a later header, never an earlier version.
long long headerVersion(const std::string& path) {
    constexpr size_t kHeader = 100, kVersionAt = 60;
    OpenedFile file(path, UINT64_MAX);
    std::string header;
    if (!file || file.size() < kHeader || !file.read(header, kHeader) ||
        header.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        return 0;
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(header[kVersionAt + i]);
    return static_cast<int32_t>(v);
}

}  // namespace

// [SECTION] What an error says about the file

struct SqlitePreferenceStore::Outcome {
    enum Kind {
        Ok,       // ours (or a new, empty file) and sound
        Damaged,  // SQLite's verdict, or a layout that is not ours: to be moved aside
        Newer,    // written by a newer version of the game: read, never written
        Trouble,  // the storage failed; says nothing about the file
    };
    Kind kind = Ok;
    std::string reason;  // follows the path in a log line
    SaveTrouble trouble = SaveTrouble::None;
    long long version = 0;

    static Outcome troubled(SaveTrouble t, std::string why) { return {Trouble, std::move(why), t}; }
};

namespace {

using Outcome = SqlitePreferenceStore::Outcome;

// Only NOTADB and CORRUPT speak of the file itself. Full, read-only, I/O and
// lock errors speak of the storage around it, and leave the file alone.
Outcome classify(sqlite3* db, int rc) {
    const std::string message = oneLine(errorText(db, rc));
    const int sys = db ? sqlite3_system_errno(db) : 0;
    const bool full = sys == ENOSPC || sys == EDQUOT;
    const bool readOnly = sys == EROFS || sys == EACCES || sys == EPERM;
    switch (rc & 0xff) {
        case SQLITE_NOTADB: return {Outcome::Damaged, "is not an SQLite database"};
        case SQLITE_CORRUPT: return {Outcome::Damaged, "is damaged (" + message + ")"};
        case SQLITE_FULL: return Outcome::troubled(SaveTrouble::StorageFull, message);
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return Outcome::troubled(SaveTrouble::ReadOnly, message);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::troubled(SaveTrouble::Unavailable, "locked by another program: " + message);
        default: break;
    }
    std::string why = message;
    if (sys != 0) why += ": " + std::generic_category().message(sys);
    return Outcome::troubled(full ? SaveTrouble::StorageFull : readOnly ? SaveTrouble::ReadOnly : SaveTrouble::Unavailable,
                             why);
}

// A failure as the player is told of it.
std::string inWords(const Outcome& o) {
    if (o.trouble == SaveTrouble::StorageFull) return "there is no room on the disk (" + o.reason + ")";
    if (o.trouble == SaveTrouble::ReadOnly) return "the game may not write its data folder (" + o.reason + ")";
    return o.reason;
}

// [SECTION] Checking a file and bringing it to our version

// Reads only: the version, the layout and SQLite's quick check.
Outcome verify(sqlite3* db) {
    int rc = SQLITE_OK;
    long long version = 0, tables = 0;
    if (!queryInt(db, "PRAGMA user_version", version, rc)) return classify(db, rc);
    if (!queryInt(db, "SELECT count(*) FROM sqlite_master", tables, rc)) return classify(db, rc);
    if (version > SqlitePreferenceStore::kSchemaVersion) {
        Outcome newer{Outcome::Newer, "was saved by a newer version of the game (store version " +
                                          std::to_string(version) + ")"};
        newer.version = version;
        return newer;
    }
    if (version < 0) return {Outcome::Damaged, "has an unknown store version " + std::to_string(version)};
    if (version == 0) {
        if (tables == 0) return {};
        return {Outcome::Damaged, "holds tables but no store version"};
    }
    // Each table as the version that brought it in laid it out.
    struct Layout {
        int since;
        const char* query;
        const char* columns;
    };
    const Layout layouts[] = {
        {1, "SELECT group_concat(name || ':' || type || ':' || pk, ',')"
            " FROM (SELECT * FROM pragma_table_info('prefs') ORDER BY cid)", kExpectedColumns},
        {2, "SELECT group_concat(name || ':' || type || ':' || pk, ',')"
            " FROM (SELECT * FROM pragma_table_info('solved') ORDER BY cid)", kExpectedSolvedColumns},
    };
    for (const Layout& layout : layouts) {
        if (version < layout.since) continue;
        std::string columns;
        if (!queryText(db, layout.query, columns, rc)) return classify(db, rc);
        if (columns != layout.columns) return {Outcome::Damaged, "has an unknown table layout"};
    }
    std::string check;
    if (!queryText(db, "PRAGMA quick_check(1)", check, rc)) return classify(db, rc);
    if (check != "ok") return {Outcome::Damaged, "is damaged (quick check: " + oneLine(check) + ")"};
    Outcome ok;
    ok.version = version;
    return ok;
}

// Every step of a statement list, failing at the first error with its code.
int execAll(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// [SECTION] Reading without writing

// A URI for a path that may hold '?', '#' or '%'.
std::string uriFor(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

// Copies the file and its log or journal into a private folder, where SQLite
// may recover them without touching the originals.
struct Snapshot {
    std::string dir, path;
    ~Snapshot() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    bool make(const std::string& original) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "quizzlewick-prefs-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return false;
        dir = pattern;
        path = dir + "/" + SqlitePreferenceStore::kFileName;
        fs::copy_file(original, path, ec);
        if (ec) return false;
        for (const char* suffix : {"-wal", "-journal"}) {
            if (!regularFile(original + suffix)) continue;
            fs::copy_file(original + suffix, path + suffix, ec);
            if (ec) return false;
        }
        return true;
    }
};

// [SECTION] Moving a damaged file aside

bool taken(const std::string& name) {
    if (exists(name)) return true;
    for (const char* suffix : kCompanions)
        if (exists(name + suffix)) return true;
    return false;
}

// Renames the file and its companions to a fresh <path>.corrupt-<time> name.
// On failure `error` says what could not be moved. The companions go first
// and the file last: cut short anywhere (a crash, a power cut that keeps
// only some of the renames), no log is left beside a store that is not its
// own, and the file is still there to be moved aside at the next start.
bool moveAside(const std::string& path, std::string& movedTo, std::string& error) {
    const std::string base = path + ".corrupt-" + fileTimestamp();
    movedTo = base;
    for (int n = 2; taken(movedTo); ++n) movedTo = base + "-" + std::to_string(n);

    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (!exists(path + suffix)) continue;
        fs::rename(path + suffix, movedTo + suffix, ec);
        if (ec) {
            error = "could not be moved aside: its " + std::string(suffix) + " file cannot be moved (" + ec.message() + ")";
            return false;
        }
    }
    fs::rename(path, movedTo, ec);
    if (ec) {
        error = "could not be moved aside (" + ec.message() + "); its companions are in " + movedTo + "-*";
        return false;
    }
    syncFolderOf(path);
    return true;
}

// A -wal or -shm that an earlier session made without write permission (a
// read-only store, another user) would make every later save fail once the
// store itself is writable again. The -shm is only an index, rebuilt from the
// log; a -wal or -journal is rewritten as a writable copy, never dropped.
void makeCompanionsWritable(const std::string& path, Log& log) {
    if (::access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!exists(companion) || ::access(companion.c_str(), W_OK) == 0) continue;
        std::error_code ec;
        if (std::string(suffix) == "-shm") {
            fs::remove(companion, ec);
        } else {
            // A copy an earlier try left behind may be read-only itself. The
            // copy's bytes are on the disk before its name replaces the log's,
            // and the new name before SQLite writes commits into it.
            const std::string copy = companion + ".writable";
            fs::remove(copy, ec);
            fs::copy_file(companion, copy, ec);
            if (!ec) fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
            if (!ec && !syncToDisk(copy)) ec = std::make_error_code(std::errc::io_error);
            if (!ec) fs::rename(copy, companion, ec);
            if (!ec && !syncFolderOf(companion)) ec = std::make_error_code(std::errc::io_error);
            if (ec && exists(copy)) {
                std::error_code ignored;
                fs::remove(copy, ignored);
            }
        }
        if (!ec) log.info("prefs: made " + companion + " writable again");
    }
}

// A -wal, -shm or -journal that is not a regular file (a FIFO, a folder, a
// device) holds nothing of the store, and SQLite would open it without
// asking: a FIFO stalls its hot-journal check for ever. It is moved aside
// under a name of its own, never deleted; false, with `why`, when it cannot be.
bool moveAsideOddCompanions(const std::string& path, Log& log, std::string& why) {
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        const std::string what = notARegularFile(companion);
        if (what.empty()) continue;
        const std::string base = companion + ".not-a-file-" + fileTimestamp();
        std::string to = base;
        for (int n = 2; exists(to); ++n) to = base + "-" + std::to_string(n);
        std::error_code ec;
        fs::rename(companion, to, ec);
        if (ec) {
            why = "its " + std::string(suffix) + " is " + what + ", not a file, and cannot be moved aside (" +
                  ec.message() + ")";
            return false;
        }
        log.warning("prefs: " + companion + " was " + what + ", not a file of the store; moved it aside to " + to);
    }
    return true;
}

}  // namespace

void SqlitePreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePreferenceStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

// [SECTION] Opening

SqlitePreferenceStore::SqlitePreferenceStore(PassKey, Log& log, std::string dir)
    : log_(log), dir_(std::move(dir)), path_(joinPath(dir_, kFileName)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (unsaved() > 0 && !flush()) {
        std::string keys;
        for (const auto& [key, value] : pending_) keys += (keys.empty() ? "" : ", ") + key;
        for (const auto& [puzzle, record] : pendingSolves_)
            keys += (keys.empty() ? "" : ", ") + std::string("the solve of puzzle ") + std::to_string(puzzle);
        log_.error("prefs: " + std::to_string(unsaved()) + " change(s) could not be saved to " + path_ +
                   " before the game closed and are lost: " + keys);
    }
    close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& dir, Log& log) {
    auto store = std::make_unique<SqlitePreferenceStore>(PassKey{}, log, dir);
    std::error_code folderError;
    if (!dir.empty()) fs::create_directories(dir, folderError);
    if (store->lockFolder() == Lock::Taken) {
        store->refused_ = true;
        log.error("prefs: " + store->refusal_);
        return store;
    }
    store->start();
    return store;
}

SqlitePreferenceStore::Lock SqlitePreferenceStore::lockFolder() {
    const std::string lockPath = joinPath(dir_, kLockName);
    // Never through a symlink (that would make or lock a file outside the
    // folder) and never waiting on a FIFO under the name.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A read-only folder, or a folder under the name: it can be locked as it is.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR))
        fd = ::open(lockPath.c_str(), O_RDONLY | flags);
    // No lock, no writing: a second game could be writing beside this one.
    auto unavailable = [&](int error, const std::string& why) {
        lockTrouble_ = error == ENOSPC || error == EDQUOT ? SaveTrouble::StorageFull : SaveTrouble::ReadOnly;
        lockWhy_ = lockPath + " " + why;
        return Lock::Unavailable;
    };
    if (fd < 0) {
        const int error = errno;
        return unavailable(error, error == ELOOP ? "is a symbolic link"
                                                 : std::string("cannot be opened: ") + std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        ::close(fd);
        return unavailable(0, "is not a file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // A file system without locks: the game can only trust that one plays at a time there.
        if (error != EWOULDBLOCK) {
            lockTrouble_ = SaveTrouble::None;
            return Lock::Held;
        }
        refusal_ = "another Quizzlewick is already playing with the data folder " + (dir_.empty() ? "." : dir_) +
                   " (it holds " + lockPath + "); close it first, or give this one another --data-dir";
        return Lock::Taken;
    }
    lockFd_ = fd;
    lockTrouble_ = SaveTrouble::None;
    return Lock::Held;
}

bool SqlitePreferenceStore::haveLock() {
    if (lockFd_ >= 0 || lockTrouble_ == SaveTrouble::None) return true;
    if (lockFolder() == Lock::Taken) {
        lockTrouble_ = SaveTrouble::Unavailable;
        lockWhy_ = refusal_;
        refusal_.clear();
    }
    return lockTrouble_ == SaveTrouble::None;
}

void SqlitePreferenceStore::start() {
    const std::string inMemory = "; changes are kept in memory and saved when it can be written again";
    if (lockTrouble_ != SaveTrouble::None) {
        std::string how;
        const bool read = readOnlyLoad(how);
        trouble_ = lockTrouble_;
        reported_ = true;
        log_.error("prefs: cannot lock the data folder (" + lockWhy_ + "), so nothing is saved to " + path_ +
                   (read ? "; its progress is read " + how : "; its progress cannot be read either (" + how + ")") +
                   "; changes are kept in memory and saved once the folder can be locked");
        return;
    }
    Outcome o;
    if (const long long version = headerVersion(path_); version > kSchemaVersion) {
        o = {Outcome::Newer, "was saved by a newer version of the game (store version " + std::to_string(version) + ")"};
        o.version = version;
    } else {
        o = openForWriting();
    }
    if (o.kind == Outcome::Damaged) {
        close();
        std::string movedTo, moveError;
        if (!moveAside(path_, movedTo, moveError)) {
            log_.error("prefs: " + path_ + " " + o.reason + " and " + moveError + inMemory);
            trouble_ = SaveTrouble::ReadOnly;
            reported_ = true;
            return;
        }
        const std::string damage = "prefs: " + path_ + " " + o.reason + "; moved it aside to " + movedTo;
        o = openForWriting();
        if (o.kind == Outcome::Ok) {
            log_.error(damage + " and started with empty preferences");
            return;
        }
        log_.error(damage + ", but a new store cannot be made (" + o.reason + ")" + inMemory);
        close();
        trouble_ = o.kind == Outcome::Trouble ? o.trouble : SaveTrouble::Unavailable;
        reported_ = true;
        return;
    }
    if (o.kind == Outcome::Ok) {
        settleInterruptedImport();
        return;
    }

    close();
    std::string how;
    const bool read = readOnlyLoad(how);
    const std::string progress = read ? "; its progress is read " + how : "; its progress cannot be read either (" + how + ")";
    if (o.kind == Outcome::Newer) {
        trouble_ = SaveTrouble::NewerVersion;
        log_.error("prefs: " + path_ + " " + o.reason + progress +
                   "; the file is left untouched and nothing is saved in this session");
    } else {
        trouble_ = o.trouble;
        log_.error("prefs: cannot save to " + path_ + " just now (" + o.reason + ")" + progress + inMemory);
    }
    reported_ = true;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::openForWriting() {
    Outcome o = connect();
    if (o.kind == Outcome::Ok) o = migrate();
    if (o.kind == Outcome::Ok) o = prepareStatements();
    if (o.kind != Outcome::Ok) return o;
    std::map<std::string, Value> stored;
    if (!loadValues(db_.get(), stored)) return classify(db_.get(), sqlite3_errcode(db_.get()));
    std::map<int, SolveRecord> solves;
    if (!loadSolves(db_.get(), solves)) return classify(db_.get(), sqlite3_errcode(db_.get()));
    // What was set while the store could not be written wins over the file;
    // a solve the file already holds is the earlier one.
    for (auto& [key, value] : pending_) stored[key] = value;
    for (auto& [puzzle, record] : pendingSolves_) solves.emplace(puzzle, record);
    values_ = std::move(stored);
    solves_ = std::move(solves);
    // Ours and sound: its log may be folded in on close from now on.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return o;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::connect() {
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return {Outcome::Damaged, "is not a regular file"};
    if (std::string why; !moveAsideOddCompanions(path_, log_, why)) return Outcome::troubled(SaveTrouble::Unavailable, why);
    makeCompanionsWritable(path_, log_);

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) return classify(db_.get(), rc);
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return Outcome::troubled(SaveTrouble::ReadOnly, "the file is read-only");

    // The first read recovers a hot journal or a log: SQLite's own business.
    Outcome o = verify(db);
    if (o.kind != Outcome::Ok) return o;

    // A committed set must survive a power cut, not just a crash: WAL with
    // FULL syncs the log on every commit.
    std::string mode;
    int queryRc = SQLITE_OK;
    if (!queryText(db, "PRAGMA journal_mode=WAL", mode, queryRc)) return classify(db, queryRc);
    if (mode != "wal") return Outcome::troubled(SaveTrouble::Unavailable, "the folder does not allow a write-ahead log");
    if (const int syncRc = execAll(db, "PRAGMA synchronous=FULL"); syncRc != SQLITE_OK) return classify(db, syncRc);
#ifdef __APPLE__
    // fsync alone does not reach the platter on Apple systems.
    execAll(db, "PRAGMA fullfsync=ON; PRAGMA checkpoint_fullfsync=ON");
#endif
    return o;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::migrate() {
    sqlite3* db = db_.get();
    // The version is read again inside the write transaction, so two games
    // starting on one new file cannot both create the table.
    if (const int rc = execAll(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return classify(db, rc);
    auto fail = [&](Outcome o) {
        execAll(db, "ROLLBACK");
        return o;
    };
    Outcome o = verify(db);
    if (o.kind != Outcome::Ok) return fail(o);
    for (const Migration& step : kMigrations) {
        if (step.from < o.version) continue;
        if (const int rc = execAll(db, step.sql); rc != SQLITE_OK) {
            Outcome failed = classify(db, rc);
            // Rolled back whole: a file from an older game stays as that game left it.
            if (step.from > 0)
                failed.reason = "could not be brought from store version " + std::to_string(o.version) + " to " +
                                std::to_string(kSchemaVersion) + " (" + failed.reason +
                                "), so the file is left as it was";
            return fail(failed);
        }
    }
    if (o.version != kSchemaVersion) {
        const std::string bump = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (const int rc = execAll(db, bump); rc != SQLITE_OK) return fail(classify(db, rc));
    }
    if (const int rc = execAll(db, "COMMIT"); rc != SQLITE_OK) return fail(classify(db, rc));
    o.version = kSchemaVersion;
    return o;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::prepareStatements() {
    sqlite3* db = db_.get();
    auto prepare = [&](Stmt& stmt, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        stmt.reset(raw);
        return rc;
    };
    for (auto [stmt, sql] : {std::pair<Stmt*, const char*>{&upsert_,
                                                           "INSERT INTO prefs (key, type, int_value, text_value)"
                                                           " VALUES (?1, ?2, ?3, ?4)"
                                                           " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                                                           " int_value = excluded.int_value,"
                                                           " text_value = excluded.text_value"},
                             {&insertSolve_,
                              "INSERT INTO solved (puzzle, solved_at, hints) VALUES (?1, ?2, ?3)"
                              " ON CONFLICT (puzzle) DO NOTHING"},
                             {&begin_, "BEGIN IMMEDIATE"},
                             {&commit_, "COMMIT"},
                             {&rollback_, "ROLLBACK"}})
        if (const int rc = prepare(*stmt, sql); rc != SQLITE_OK) return classify(db, rc);
    return {};
}

bool SqlitePreferenceStore::readOnlyLoad(std::string& how) {
    if (!exists(path_)) {
        how = "as empty: there is no file yet";
        return true;
    }
    // SQLite would wait on a FIFO for ever.
    if (const std::string what = notARegularFile(path_); !what.empty()) {
        how = "it is " + what + ", not a file";
        return false;
    }
    // Least intrusive first. Without a log or journal beside it, the file is
    // the whole store and `immutable` reads it with no lock and no -shm; with
    // a log and its index, a read-only connection reads both; anything else
    // is recovered in a private copy.
    // A companion that is not a file (one that could not be moved aside) is no log or journal.
    const bool hotLog = regularFile(path_ + "-wal") && nonEmptyFile(path_ + "-wal");
    const bool hotJournal = regularFile(path_ + "-journal");
    struct Attempt {
        const char* how;
        bool applies;
        bool copy;
        const char* query;
    };
    const Attempt attempts[] = {
        {"as it is", !hotLog && !hotJournal, false, "immutable=1"},
        {"with its log", hotLog && !hotJournal && regularFile(path_ + "-shm"), false, "mode=ro"},
        {"from a private copy", true, true, "mode=rw"},
    };
    std::string lastError = "no way to read it";
    for (const Attempt& attempt : attempts) {
        if (!attempt.applies) continue;
        Snapshot snapshot;
        if (attempt.copy && !snapshot.make(path_)) {
            lastError = "it cannot be copied";
            continue;
        }
        const std::string uri = uriFor(attempt.copy ? snapshot.path : path_, attempt.query);
        sqlite3* raw = nullptr;
        const int flags = (attempt.copy ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) {
            lastError = errorText(db.get(), rc);
            continue;
        }
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        const Outcome o = verify(db.get());
        if (o.kind == Outcome::Damaged) {
            lastError = "it " + o.reason;
            break;  // every way of reading would agree
        }
        std::map<std::string, Value> stored;
        std::map<int, SolveRecord> solves;
        if (o.kind == Outcome::Trouble || !loadValues(db.get(), stored)) {
            lastError = o.kind == Outcome::Trouble ? o.reason : errorText(db.get(), sqlite3_errcode(db.get()));
            continue;
        }
        // The records are a nicety: a newer game's file may keep them otherwise.
        if (o.version >= 2 && !loadSolves(db.get(), solves)) solves.clear();
        for (auto& [key, value] : stored) values_.emplace(key, std::move(value));
        for (auto& [puzzle, record] : solves) solves_.emplace(puzzle, std::move(record));
        how = attempt.how;
        return true;
    }
    how = lastError;
    return false;
}

void SqlitePreferenceStore::close() {
    upsert_.reset(), insertSolve_.reset(), begin_.reset(), commit_.reset(), rollback_.reset();
    db_.reset();
}

bool SqlitePreferenceStore::loadValues(sqlite3* db, std::map<std::string, Value>& into) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Stmt stmt(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, column));
            return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(raw, column)));
        };
        const std::string type = text(1);
        Value value;  // a row of neither kind still answers hasKey
        if (type == "int" && sqlite3_column_type(raw, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(raw, 2);
            if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
        } else if (type == "string" && sqlite3_column_type(raw, 3) != SQLITE_NULL) {
            value = text(3);
        }
        into[text(0)] = std::move(value);
    }
    return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::loadSolves(sqlite3* db, std::map<int, SolveRecord>& into) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT puzzle, solved_at, hints FROM solved", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Stmt stmt(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        SolveRecord r;
        r.puzzle = sqlite3_column_int(raw, 0);
        if (const auto* text = sqlite3_column_text(raw, 1))
            r.solvedAt.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(raw, 1)));
        r.hints = sqlite3_column_type(raw, 2) == SQLITE_INTEGER ? sqlite3_column_int(raw, 2) : -1;
        into[r.puzzle] = std::move(r);
    }
    return rc == SQLITE_DONE;
}

// [SECTION] Reads and writes

namespace {

// Steps a statement that gives no rows and makes it ready for the next use.
int runOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

int SqlitePreferenceStore::write(const std::string& key, const Value& value) {
    sqlite3_stmt* stmt = upsert_.get();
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
    const int rc = runOnce(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

int SqlitePreferenceStore::writeSolve(const SolveRecord& record) {
    sqlite3_stmt* stmt = insertSolve_.get();
    sqlite3_bind_int(stmt, 1, record.puzzle);
    if (record.solvedAt.empty()) sqlite3_bind_null(stmt, 2);
    else sqlite3_bind_text(stmt, 2, record.solvedAt.data(), static_cast<int>(record.solvedAt.size()), SQLITE_STATIC);
    if (record.hints < 0) sqlite3_bind_null(stmt, 3);
    else sqlite3_bind_int(stmt, 3, record.hints);
    const int rc = runOnce(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Everything kept in memory, in one commit; what failed when it does not.
SqlitePreferenceStore::Outcome SqlitePreferenceStore::writePending() {
    auto failed = [&](int rc) {
        Outcome o = classify(db_.get(), rc);
        runOnce(rollback_.get());
        return o;
    };
    if (const int rc = runOnce(begin_.get()); rc != SQLITE_OK) return failed(rc);
    for (const auto& [key, value] : pending_)
        if (const int rc = write(key, value); rc != SQLITE_OK) return failed(rc);
    for (const auto& [puzzle, record] : pendingSolves_)
        if (const int rc = writeSolve(record); rc != SQLITE_OK) return failed(rc);
    if (const int rc = runOnce(commit_.get()); rc != SQLITE_OK) return failed(rc);
    return {};
}

// A store that could not be written at start-up (or since) is opened afresh
// for each retry: the folder may have become writable, the disk may have room.
bool SqlitePreferenceStore::reopen() {
    const Outcome o = openForWriting();
    if (o.kind == Outcome::Ok) return true;
    close();
    noteTrouble(o.kind == Outcome::Newer ? SaveTrouble::NewerVersion
                : o.kind == Outcome::Trouble ? o.trouble : SaveTrouble::Unavailable,
                o.reason);
    return false;
}

bool SqlitePreferenceStore::flush() {
    const bool nothing = pending_.empty() && pendingSolves_.empty();
    if (nothing || refused_ || trouble_ == SaveTrouble::NewerVersion) return nothing;
    if (!haveLock()) {
        noteTrouble(lockTrouble_, "the data folder cannot be locked: " + lockWhy_);
        return false;
    }
    if (!db_ && !reopen()) return false;
    if (const Outcome o = writePending(); o.kind != Outcome::Ok) {
        // A fresh connection for the next try; this one may hold a broken state.
        close();
        noteTrouble(o.kind == Outcome::Trouble ? o.trouble : SaveTrouble::Unavailable, o.reason);
        return false;
    }
    pending_.clear();
    pendingSolves_.clear();
    if (trouble_ != SaveTrouble::None) log_.info("prefs: saving to " + path_ + " works again");
    trouble_ = SaveTrouble::None;
    reported_ = false;
    return true;
}

void SqlitePreferenceStore::noteTrouble(SaveTrouble trouble, const std::string& why) {
    trouble_ = trouble;
    if (reported_) return;
    reported_ = true;
    log_.error("prefs: cannot save to " + path_ + " (" + why +
               "); changes are kept in memory and saved when the store works again");
}

void SqlitePreferenceStore::set(const std::string& key, Value value) {
    values_[key] = value;
    if (refused_ || trouble_ == SaveTrouble::NewerVersion) return;
    pending_[key] = std::move(value);
    flush();
}

int SqlitePreferenceStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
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

bool SqlitePreferenceStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

void SqlitePreferenceStore::recordSolve(const SolveRecord& record) {
    if (!solves_.emplace(record.puzzle, record).second) return;
    if (refused_ || trouble_ == SaveTrouble::NewerVersion) return;
    pendingSolves_[record.puzzle] = record;
    flush();
}

std::vector<SolveRecord> SqlitePreferenceStore::solveRecords() {
    std::vector<SolveRecord> all;
    for (const auto& [puzzle, record] : solves_) all.push_back(record);
    return all;
}

StoreContents SqlitePreferenceStore::contents() {
    StoreContents all;
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) all.values[key] = *i;
        else if (const std::string* t = std::get_if<std::string>(&value)) all.values[key] = *t;
    }
    all.solves = solveRecords();
    return all;
}

bool SqlitePreferenceStore::writeContents(const StoreContents& contents, std::string& error) {
    sqlite3* db = db_.get();
    auto failed = [&](int rc) {
        error = inWords(classify(db, rc));
        runOnce(rollback_.get());
        return false;
    };
    if (const int rc = runOnce(begin_.get()); rc != SQLITE_OK) return failed(rc);
    if (const int rc = execAll(db, "DELETE FROM prefs; DELETE FROM solved"); rc != SQLITE_OK) return failed(rc);
    for (const auto& [key, value] : contents.values) {
        const Value v = std::holds_alternative<int>(value) ? Value(std::get<int>(value)) : Value(std::get<std::string>(value));
        if (const int rc = write(key, v); rc != SQLITE_OK) return failed(rc);
    }
    for (const SolveRecord& r : contents.solves)
        if (const int rc = writeSolve(r); rc != SQLITE_OK) return failed(rc);
    if (const int rc = runOnce(commit_.get()); rc != SQLITE_OK) return failed(rc);
    values_.clear();
    for (const auto& [key, value] : contents.values)
        values_[key] = std::holds_alternative<int>(value) ? Value(std::get<int>(value)) : Value(std::get<std::string>(value));
    solves_.clear();
    for (const SolveRecord& r : contents.solves) solves_[r.puzzle] = r;
    return true;
}

bool SqlitePreferenceStore::canReplaceContents(std::string& why) {
    if (refused_ || trouble_ != SaveTrouble::None || lockTrouble_ != SaveTrouble::None || !db_) {
        const SaveTrouble t = lockTrouble_ != SaveTrouble::None ? lockTrouble_ : trouble_;
        why = refused_ ? "another game is playing with the same data folder"
              : t == SaveTrouble::StorageFull  ? "there is no room to save it"
              : t == SaveTrouble::ReadOnly     ? "the game may not write to its data folder"
              : t == SaveTrouble::NewerVersion ? "the progress here was saved by a newer version of the game, "
                                                 "which this one leaves alone"
              : lockTrouble_ == SaveTrouble::Unavailable ? "another game is playing with the same data folder"
                                                         : "the storage is not answering";
        return false;
    }
    if (unsaved() > 0) {
        why = "changes made in this session are not saved yet";
        return false;
    }
    // The copy kept aside is about the size of the file and its log, and the
    // import's commit at most as much again.
    std::error_code ec;
    uintmax_t used = fs::file_size(path_, ec);
    if (ec) used = 0;
    if (const uintmax_t log = fs::file_size(path_ + "-wal", ec); !ec) used += log;
    struct statvfs room {};
    if (::statvfs(dir_.empty() ? "." : dir_.c_str(), &room) == 0 &&
        static_cast<uintmax_t>(room.f_bavail) * room.f_frsize < 2 * used + 64 * 1024) {
        why = "there is no room to keep the progress here aside and save the code's";
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::replaceContents(const StoreContents& contents, std::string& error) {
    if (!canReplaceContents(error)) return false;
    // The copy is made under a name of its own and replaces the undo copy
    // only once the new progress is saved: a failure anywhere leaves the
    // store and the undo as they were.
    const std::string aside = path_ + kSetAsideSuffix, part = aside + ".part";
    if (exists(part) && ::unlink(part.c_str()) != 0) {
        error = "the progress here could not be kept aside (" + part + " cannot be replaced: " + std::strerror(errno) + ")";
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "VACUUM INTO ?1", -1, &raw, nullptr);
    Stmt vacuum(raw);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(raw, 1, part.c_str(), -1, SQLITE_TRANSIENT);
        rc = runOnce(raw);
    }
    vacuum.reset();
    // SQLite does not sync what VACUUM INTO writes.
    FileWrite synced;
    if (rc == SQLITE_OK) synced = syncFile(part);
    if (rc != SQLITE_OK || !synced) {
        const Outcome o = rc != SQLITE_OK ? classify(db_.get(), rc)
                                          : Outcome::troubled(synced.error == FileError::NoRoom ? SaveTrouble::StorageFull
                                                                                                : SaveTrouble::Unavailable,
                                                              synced.reason());
        error = "the progress here could not be kept aside: " + inWords(o);
        ::unlink(part.c_str());
        return false;
    }
    const StoreContents before = this->contents();
    if (!writeContents(contents, error)) {
        error = "the code's progress could not be saved: " + error;
        ::unlink(part.c_str());
        return false;
    }
    if (const FileWrite moved = renameDurably(part, aside); !moved) {
        // Without its undo the import is not done: the progress goes back.
        std::string undone;
        writeContents(before, undone);
        error = "the progress here could not be kept aside (" + aside + ": " + moved.reason() + ")";
        ::unlink(part.c_str());
        return false;
    }
    log_.info("prefs: progress replaced from a code; the earlier progress is kept in " + aside);
    return true;
}

bool SqlitePreferenceStore::readCopy(const std::string& file, StoreContents& out) {
    // A FIFO under the name would stall SQLite's read for ever.
    if (!regularFile(file)) return false;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uriFor(file, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db db(raw);
    std::map<std::string, Value> values;
    std::map<int, SolveRecord> solves;
    if (rc != SQLITE_OK || verify(db.get()).kind != Outcome::Ok || !loadValues(db.get(), values) ||
        !loadSolves(db.get(), solves))
        return false;
    out = {};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) out.values[key] = *i;
        else if (const std::string* t = std::get_if<std::string>(&value)) out.values[key] = *t;
    }
    for (const auto& [puzzle, record] : solves) out.solves.push_back(record);
    return true;
}

void SqlitePreferenceStore::settleInterruptedImport() {
    const std::string aside = path_ + kSetAsideSuffix, part = aside + ".part";
    if (!exists(part)) return;
    // The copy was whole and synced before the import was saved, so a copy
    // that differs from the store is the undo of an import that was saved.
    StoreContents copy;
    if (regularFile(part) && readCopy(part, copy) && !(copy == contents())) {
        if (renameDurably(part, aside)) {
            log_.info("prefs: an import that was cut off had been saved; its undo copy is now " + aside);
            return;
        }
    }
    ::unlink(part.c_str());
}

bool SqlitePreferenceStore::hasSetAside() { return regularFile(path_ + kSetAsideSuffix); }

bool SqlitePreferenceStore::restoreSetAside(std::string& error) {
    const std::string aside = path_ + kSetAsideSuffix;
    if (!exists(aside)) {
        error = "there is no earlier progress to bring back";
        return false;
    }
    if (const std::string what = notARegularFile(aside); !what.empty()) {
        error = aside + " is " + what + ", not the copy of the earlier progress";
        return false;
    }
    if (!canReplaceContents(error)) return false;
    StoreContents back;
    if (!readCopy(aside, back)) {
        error = "the earlier progress in " + aside + " cannot be read";
        return false;
    }
    if (!writeContents(back, error)) {
        error = "the earlier progress could not be saved: " + error;
        return false;
    }
    // The copy is spent: its removal reaches the disk before the undo is told
    // done, so a power cut cannot offer it again over what is played later.
    if (::unlink(aside.c_str()) != 0 && errno != ENOENT)
        log_.warning("prefs: the spent copy " + aside + " could not be removed: " + std::strerror(errno));
    else if (!syncFolderOf(aside))
        log_.warning("prefs: the removal of the spent copy " + aside + " may not have reached the disk");
    log_.info("prefs: the progress from before the code is back");
    return true;
}

}  // namespace qw
