/*
 * Runs the SQLite preference store against real files in a temporary folder and checks what it
 * returns, what it logs and what it leaves on disk. A typical test prepares the folder, opens the
 * store with a Log, sets values, then reads them back through the same store, a reopened one or a
 * plain SQLite connection. The log is part of the result: an ordinary open must leave it empty,
 * while a damaged or unwritable store must add exactly one line. Closing matters throughout, so
 * stores are ended by a block, a reset() or a dropped temporary before their file is reopened,
 * read or overwritten.
 */
#include "backends/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "backends/preference_cases.h"
#include "backends/temp_dir.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using test::PrefCase;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::string storePath(const TempDir& dir) { return dir.file(SqlitePreferenceStore::kFileName); }

// Runs SQL on the file through a plain connection. With keepLog the
// connection leaves its write-ahead log un-checkpointed on close, as a crash would.
void execSql(const std::string& path, const std::string& sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    // ASSERT only returns from this helper, so a caller that must stop as well has to wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message and leaves the caller to free it; freeing null does nothing, so
    // success needs no branch.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of the first row. A file that cannot be opened, SQL that does not
// compile and a query without rows all give "(failed)", which then shows up in the comparison.
// Opening read-only keeps the check from creating a missing file.
std::string queryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "(failed)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The text belongs to the statement, so it has to be copied into result before this call.
        // Finalizing a null statement is harmless, which covers a failed prepare.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The moved-aside stores in the folder (not their -wal and -shm companions).
std::vector<std::string> movedAside(const TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The live prefs.sqlite3 and its companions fail it.
        if (name.rfind("prefs.sqlite3.corrupt-", 0) != 0) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
        found.push_back(entry.path().string());
    }
    return found;
}

// Repeatable noise: the same size and seed give the same bytes. The unsigned arithmetic wraps at
// 32 bits and the top byte of each state is the output. Seed 7 becomes 1025555898, whose top byte
// is 61, so that file starts with '=' and not with the 'S' of SQLite's header.
std::vector<char> garbage(size_t size, uint32_t seed) {
    std::vector<char> bytes(size);
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// [SECTION] The shared table of reads and writes, in one run and across runs

class SqliteStoreCase : public testing::TestWithParam<PrefCase> {};

TEST_P(SqliteStoreCase, ReadsFollowSets) {
    TempDir dir;
    Log log;
    auto store = SqlitePreferenceStore::open(dir.path(), log);
    test::applySets(*store, GetParam());
    test::expectReads(*store, GetParam());
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(SqliteStoreCase, ReadsSurviveReopening) {
    TempDir dir;
    Log log;
    // The store is a temporary that is destroyed at the end of this statement, so it is closed
    // before the next line opens the file again.
    test::applySets(*SqlitePreferenceStore::open(dir.path(), log), GetParam());
    auto reopened = SqlitePreferenceStore::open(dir.path(), log);
    test::expectReads(*reopened, GetParam());
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SqliteStoreCase, testing::ValuesIn(test::preferenceCases()), test::caseName);

// [SECTION] The file itself

TEST(SqliteStore, NewStoreIsAVersionedWriteAheadLogFile) {
    TempDir dir;
    Log log;
    // Neither folder exists yet, so open() has to create both levels.
    auto store = SqlitePreferenceStore::open(dir.file("nested/folder"), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines().empty());
    const std::string path = dir.file("nested/folder/prefs.sqlite3");
    EXPECT_EQ(store->path(), path);
    EXPECT_EQ(queryText(path, "PRAGMA user_version"), std::to_string(SqlitePreferenceStore::kSchemaVersion));
    // Write-ahead logging is recorded in the database file itself, which is why a separate
    // connection can see the mode the store chose.
    EXPECT_EQ(queryText(path, "PRAGMA journal_mode"), "wal");
}

TEST(SqliteStore, EachSetIsCommittedWhenItReturns) {
    TempDir dir;
    Log log;
    auto store = SqlitePreferenceStore::open(dir.path(), log);
    store->setInt("HintKey", 4);
    store->setString("SoundIs", "OFF");
    // Another connection sees both while the store is still open.
    EXPECT_EQ(queryText(storePath(dir), "SELECT int_value FROM prefs WHERE key = 'HintKey'"), "4");
    EXPECT_EQ(queryText(storePath(dir), "SELECT text_value FROM prefs WHERE key = 'SoundIs'"), "OFF");
}

// [SECTION] Surviving a killed process

// The child: sets keys as fast as it can and reports each one on the pipe
// once its set has returned, until it is killed.
[[noreturn]] void setKeysUntilKilled(const std::string& dir, int round, int reportFd) {
    Log log;
    auto store = SqlitePreferenceStore::open(dir, log);
    for (int i = 0;; ++i) {
        // The round number keeps keys apart between rounds that share one file, and the parity of
        // i picks the type. The check at the end recovers both from the key alone, so the two
        // places must change together.
        const std::string key = "r" + std::to_string(round) + "k" + std::to_string(i);
        if (i % 2) store->setString(key, "v" + std::to_string(i));
        else store->setInt(key, i);
        const std::string line = key + "\n";
        // The report follows the set, so a key on the pipe is one whose set had returned; a key
        // set but not yet reported is simply not checked. _exit ends the child without unwinding
        // into the parent's test code, and its normal exit status makes the parent's signal check
        // fail.
        if (::write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
    }
}

// Kills and reaps the child if an ASSERT leaves the test early. A pid of 0 disarms it, and the
// test for a positive pid matters because kill() with 0 would signal the whole process group of
// the test.
struct KillOnExit {
    pid_t pid;
    ~KillOnExit() {
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
};

TEST(SqliteStoreDurability, EveryReportedSetSurvivesKillMinusNine) {
    TempDir dir;
    std::vector<std::string> reported;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            setKeysUntilKilled(dir.path(), round, fds[1]);
        }
        // Closing the parent's write end next is what lets the read loop finish: read() reports
        // the end of the pipe only once no process holds that end open.
        KillOnExit guard{pid};
        ::close(fds[1]);

        // Kill somewhere in the middle of a run of commits, at a different
        // count each round; keep reading what was reported before it died.
        const size_t killAt = reported.size() + 40 + 70 * round;
        std::string partial;
        bool killed = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            partial.append(buffer, static_cast<size_t>(n));
            // A read may end in the middle of a line, so only text up to a newline becomes a key
            // and the rest waits in partial for the next read.
            for (size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1))
                reported.push_back(partial.substr(0, nl));
            if (!killed && reported.size() >= killAt) killed = ::kill(pid, SIGKILL) == 0;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The child has been reaped and its pid may be reused, so the guard must not signal it any
        // more.
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
    }

    Log log;
    auto store = SqlitePreferenceStore::open(dir.path(), log);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_GE(reported.size(), 40u + 110u + 180u);
    for (const std::string& key : reported) {
        // For "r2k15" the digits after 'k' give 15, which is odd, so the stored value must be the
        // string "v15"; "r2k16" must hold the integer 16.
        const int i = std::stoi(key.substr(key.find('k') + 1));
        if (i % 2) {
            EXPECT_EQ(store->getString(key, "missing"), "v" + std::to_string(i)) << key;
        } else {
            EXPECT_EQ(store->getInt(key, -1), i) << key;
        }
    }
}

// [SECTION] Damaged stores

struct DamagedCase {
    std::string name;
    std::function<void(const TempDir&)> make;
    std::string reason;  // part of the error line
    // False when a folder stands at the store's path; the test then compares the file inside it
    // instead of the bytes at the path.
    bool regularFile = true;
    bool withLog = false;  // the damaged store has a -wal file of its own
};

// GoogleTest picks this up by overload; without it a failing case would be printed as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

std::vector<DamagedCase> damagedCases() {
    return {
        {"Garbage", [](const TempDir& d) { writeBytes(storePath(d), garbage(5000, 7)); }, "is not an SQLite database"},
        {"DamagedPage",
         [](const TempDir& d) {
             {
                 // The inner block closes the store before the file is read, because SQLite folds
                 // its write-ahead log into the main file when the last connection closes.
                 Log log;
                 auto store = SqlitePreferenceStore::open(d.path(), log);
                 for (int i = 0; i < 400; ++i) store->setString("Key" + std::to_string(i), std::string(200, 'a'));
             }
             std::vector<char> bytes = readBytes(storePath(d));
             ASSERT_GT(bytes.size(), 4096u * 8);
             const std::vector<char> noise = garbage(4096, 11);
             // Overwrites bytes 16384 to 20479. The header at the start stays intact, so the file
             // still passes for SQLite and the damage has to be found further in. The size check
             // above keeps the copy within the vector.
             std::copy(noise.begin(), noise.end(), bytes.begin() + 4096 * 4);
             writeBytes(storePath(d), bytes);
         },
         "is damaged"},
        {"TablesWithoutVersion",
         [](const TempDir& d) {
             // A new SQLite file has user_version 0, and nothing here changes it.
             execSql(storePath(d), "CREATE TABLE settings (name TEXT, value TEXT);"
                                   "INSERT INTO settings VALUES ('SoundIs', 'OFF')");
         },
         "holds tables but no store version"},
        {"UnknownLayout",
         [](const TempDir& d) {
             // Setting the version gets this file past the missing-version case, leaving only the
             // wrong columns to object to.
             execSql(storePath(d), "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
                                   "INSERT INTO prefs VALUES ('SoundIs', 'OFF'); PRAGMA user_version = 1");
         },
         "has an unknown table layout"},
        {"GarbageWithItsOwnLog",
         [](const TempDir& d) {
             writeBytes(storePath(d), garbage(5000, 3));
             // SQLite pairs a log with a database by name, so a log left behind would end up
             // beside the fresh store.
             writeBytes(storePath(d) + "-wal", garbage(4128, 4));
         },
         "is not an SQLite database", true, true},
        {"NotAFile",
         [](const TempDir& d) {
             fs::create_directory(storePath(d));
             writeBytes(storePath(d) + "/inside", {'k', 'e', 'p', 't'});
         },
         "is not a regular file", false},
    };
}

class DamagedStore : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStore, IsMovedAsideUntouchedAndAFreshStoreStarts) {
    const DamagedCase& c = GetParam();
    TempDir dir;
    // The cases use ASSERT inside their own functions; this stops the test too if one could not
    // build its damaged store.
    ASSERT_NO_FATAL_FAILURE(c.make(dir));
    const std::string path = storePath(dir);
    const std::vector<char> bytes = c.regularFile ? readBytes(path) : std::vector<char>{};
    const std::vector<char> log = c.withLog ? readBytes(path + "-wal") : std::vector<char>{};
    if (c.withLog) {
        // readBytes() gives an empty vector for a missing file, and two empty vectors would later
        // compare equal without proving anything.
        ASSERT_FALSE(log.empty()) << "the damaged store should come with its own log";
    }

    Log messages;
    {
        auto store = SqlitePreferenceStore::open(dir.path(), messages);
        ASSERT_EQ(messages.lines().size(), 1u);
        const std::string& line = messages.lines()[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;

        const std::vector<std::string> moved = movedAside(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(line.find(moved[0]), std::string::npos) << line;
        if (c.regularFile) {
            EXPECT_TRUE(readBytes(moved[0]) == bytes) << "the moved file was changed";
        } else {
            EXPECT_TRUE(readBytes(moved[0] + "/inside") == std::vector<char>({'k', 'e', 'p', 't'}));
        }
        if (c.withLog) {
            EXPECT_TRUE(readBytes(moved[0] + "-wal") == log) << "the moved log was changed";
        }

        EXPECT_TRUE(store->persistent());
        // SoundIs and Key1 are keys the damaged cases wrote, so finding either would mean old
        // content reached the fresh store.
        EXPECT_FALSE(store->hasKey("SoundIs"));
        EXPECT_FALSE(store->hasKey("Key1"));
        store->setString("SoundIs", "ON");
    }
    Log again;
    auto reopened = SqlitePreferenceStore::open(dir.path(), again);
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(reopened->getString("SoundIs", "missing"), "ON");
    EXPECT_EQ(movedAside(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedStore, testing::ValuesIn(damagedCases()),
                         [](const testing::TestParamInfo<DamagedCase>& tp) { return tp.param.name; });

TEST(SqliteStore, ASecondDamagedStoreDoesNotReplaceTheFirst) {
    TempDir dir;
    Log log;
    const std::vector<char> first = garbage(3000, 1), second = garbage(3000, 2);
    writeBytes(storePath(dir), first);
    // The returned store is dropped at once, which closes the fresh file before the next line
    // overwrites it with the second garbage.
    SqlitePreferenceStore::open(dir.path(), log);
    writeBytes(storePath(dir), second);
    SqlitePreferenceStore::open(dir.path(), log);

    EXPECT_EQ(log.lines().size(), 2u);
    const std::vector<std::string> moved = movedAside(dir);
    ASSERT_EQ(moved.size(), 2u);
    // Folder listings come in no fixed order, so the test first finds out which entry holds the
    // first garbage and expects the second in the other.
    const bool inOrder = readBytes(moved[0]) == first;
    EXPECT_TRUE(readBytes(moved[inOrder ? 0 : 1]) == first);
    EXPECT_TRUE(readBytes(moved[inOrder ? 1 : 0]) == second);
}

// [SECTION] When nothing can be written

TEST(SqliteStore, UnwritableFolderKeepsPreferencesInMemory) {
    TempDir dir;
    writeBytes(dir.file("blocker"), {'x'});  // a file where the folder should be
    Log log;
    // A folder cannot be created below a regular file, whatever the user's rights, so this fails
    // even when the tests run as root.
    auto store = SqlitePreferenceStore::open(dir.file("blocker/prefs"), log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(dir.file("blocker/prefs/prefs.sqlite3")), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("kept in memory"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(store->persistent());

    for (const PrefCase& c : test::preferenceCases()) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps values of one case out of the next. These opens share
        // the log, so its single line is checked before the loop.
        auto fresh = SqlitePreferenceStore::open(dir.file("blocker/prefs"), log);
        test::applySets(*fresh, c);
        test::expectReads(*fresh, c);
    }
}

TEST(SqliteStore, WritesBlockedByAnotherProgramAreKeptAndSavedLater) {
    TempDir dir;
    Log log;
    auto store = SqlitePreferenceStore::open(dir.path(), log);
    store->setInt("PuzzleNumber", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath(dir).c_str(), &other), SQLITE_OK);
    // Takes the write lock and holds it until the COMMIT below, so the store's next set cannot
    // reach the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("HintKey", 7);  // waits out the lock, then fails
    EXPECT_EQ(store->getInt("HintKey", 2), 7);
    EXPECT_TRUE(store->hasKey("HintKey"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot save"), std::string::npos) << log.lines()[0];

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // One successful set has to write SoundIs and also the HintKey value held back earlier; the
    // reopened store checks both.
    store->setString("SoundIs", "OFF");
    EXPECT_TRUE(log.contains("works again"));
    store.reset();

    Log again;
    auto reopened = SqlitePreferenceStore::open(dir.path(), again);
    // Each default differs from the value expected, so a lost key cannot pass for a saved one.
    EXPECT_EQ(reopened->getInt("PuzzleNumber", 1), 3);
    EXPECT_EQ(reopened->getInt("HintKey", 2), 7);
    EXPECT_EQ(reopened->getString("SoundIs", "ON"), "OFF");
}

}  // namespace
}  // namespace qw
