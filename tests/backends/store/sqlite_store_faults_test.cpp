// The store under trouble that says nothing about the file: a full disk, a
// failing write, a read-only folder or file, a hot journal, something that is
// not a file beside the store, a newer game's store, a second game on the same
// folder or a lock that cannot be had, an import that fails, a power cut at
// every sync.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "backends/store/fault_vfs.h"
#include "backends/store/sqlite_store.h"
#include "backends/temp_dir.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Tests use this to reach the store's file behind its back, and add -journal, -wal or -shm to it
// for SQLite's side files.
std::string storePath(const std::string& dir) { return dir + "/" + SqlitePreferenceStore::kFileName; }

// Looks at names directly inside `dir`, not in subfolders, and matches the marker anywhere in the
// name, so a side file set aside under such a name counts too.
bool anyMovedAside(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// A store with some progress in it, closed cleanly.
void makeProgress(const std::string& dir) {
    // The log is declared before the store so that it is destroyed after it: closing a store can
    // still write log lines.
    Log log;
    auto store = SqlitePreferenceStore::open(dir, log);
    // Each value checked later differs from the fallback progressMissing passes (12 against 1, 9
    // against 2, OFF against ON), so a lost key cannot pass for a saved one.
    store->setInt("PuzzleNumber", 12);
    store->setInt("HintKey", 9);
    for (int n = 1; n <= 12; ++n) store->setInt("PuzzleNumber" + std::to_string(n) + "IsUnlocked", 1);
    store->setString("SoundIs", "OFF");
}

// Empty when the progress of makeProgress reads back.
std::string progressMissing(SqlitePreferenceStore& store) {
    // Each missing name is added with a space before it, so two losses read " PuzzleNumber
    // HintKey". The full file system test depends on this spacing.
    std::string missing;
    if (store.getInt("PuzzleNumber", 1) != 12) missing += " PuzzleNumber";
    if (store.getInt("HintKey", 2) != 9) missing += " HintKey";
    if (store.getInt("PuzzleNumber12IsUnlocked", 0) != 1) missing += " PuzzleNumber12IsUnlocked";
    if (store.getString("SoundIs", "ON") != "OFF") missing += " SoundIs";
    return missing;
}

// Works through plain SQLite, bypassing the store, to build files the store would not write
// itself. It returns void because ASSERT_EQ leaves the function with a bare return; a failed open
// therefore ends this helper but not the calling test.
void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Runs `body` as an ordinary user, where file permissions bind: as root in a
// child that has given up root (its own folder made over to it), otherwise
// here. The body returns what went wrong, or "" when nothing did.
std::string asOrdinaryUser(const std::string& dir, const std::function<std::string()>& body) {
    // Without root the permissions already bind, so no child is needed and the body runs in this
    // process.
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    // The folder and everything in it must change hands before the fork's child drops root, since
    // afterwards it could no longer give files away.
    if (::chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot give the folder to nobody";
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot give " + entry.path().string() + " to nobody";
    // The child has its own copy of memory, so its result can only come back through a pipe. An
    // empty result writes nothing, and the parent then reads end of file and returns "".
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        // The group goes first: once the user id is no longer root, setgid would be refused. The
        // body does not run at all unless both changes succeed.
        std::string result = (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) ? body() : "cannot become nobody";
        [[maybe_unused]] const ssize_t n = ::write(fds[1], result.data(), result.size());
        // _exit skips the destructors and exit handlers of the copied test process, which are the
        // parent's to run. The body's own locals are already gone by now, so stores it opened have
        // been closed.
        _exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[512];
    // Reads until end of file, which comes only when no write end is open; that is why the parent
    // closed its own first. Reading before waitpid also matters: a message larger than the pipe
    // holds would otherwise leave the child blocked in write and the parent blocked in wait.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal may have sent nothing, which would look like success, so its exit
    // is checked before the text is believed.
    if (!WIFEXITED(status)) return "the ordinary user's run died";
    return result;
}

// [SECTION] A full or failing disk keeps the file and the progress

TEST(SqliteStoreFaults, AnIndexThatCannotGrowAsOnAFullDiskKeepsTheStoreAndItsProgress) {
    TempDir dir;
    makeProgress(dir.path());
    // Taken after a clean close and before any fault, as the exact bytes the troubled session must
    // leave alone.
    const std::vector<char> before = readBytes(storePath(dir.path()));
    Log log;
    {
        // The fault VFS has to exist before the store opens, to be the default then, and has to
        // outlive it, because the open connection keeps calling into it. The block's order of
        // declaration gives both.
        FaultVfs vfs;
        // The -shm file is the index of SQLite's write-ahead log. With no mapping of it the log
        // cannot be used in the normal way, though the main file is intact and readable.
        vfs.failShm(true);
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        EXPECT_EQ(progressMissing(*store), "");
        EXPECT_EQ(store->saveTrouble(), SaveTrouble::StorageFull);
        // An ASSERT, because the next check reads the first line and must not run on an empty log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cannot save to " + storePath(dir.path()) + " just now"), std::string::npos)
            << log.lines()[0];
        EXPECT_FALSE(anyMovedAside(dir.path()));
        EXPECT_TRUE(readBytes(storePath(dir.path())) == before) << "the file was changed";

        store->setInt("HintKey", 8);
        EXPECT_EQ(store->getInt("HintKey", 2), 8);
        // The set is kept in memory and counted as waiting: it reads back as 8 while the file
        // still holds 9.
        EXPECT_EQ(store->unsaved(), 1u);
        EXPECT_EQ(log.lines().size(), 1u) << "told once";

        vfs.failShm(false);  // room again
        // Setting a different key is what triggers the retry. The count falling from 1 to 0 shows
        // that the waiting HintKey went out along with the new key.
        store->setInt("PuzzleNumber13IsUnlocked", 1);
        EXPECT_EQ(store->unsaved(), 0u);
        EXPECT_EQ(store->saveTrouble(), SaveTrouble::None);
        EXPECT_TRUE(log.contains("works again"));
    }
    // A fresh store on the ordinary VFS proves the values are in the file and not just in the
    // first store's memory.
    Log again;
    auto reopened = SqlitePreferenceStore::open(dir.path(), again);
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(reopened->getInt("HintKey", 2), 8);
    EXPECT_EQ(reopened->getInt("PuzzleNumber13IsUnlocked", 0), 1);
    EXPECT_EQ(reopened->getInt("PuzzleNumber", 1), 12);
}

// One kind of disk trouble: the result code SQLite gets from the write, the errno behind it, and
// the trouble the store should report to the game.
struct WriteFault {
    const char* name;
    int code, sysErrno;
    SaveTrouble trouble;
};

// The two cases differ in what the player can do: a full disk must be told apart from a device
// that fails.
const WriteFault kWriteFaults[] = {
    {"EIO", SQLITE_IOERR_WRITE, EIO, SaveTrouble::Unavailable},
    {"ENOSPC", SQLITE_FULL, ENOSPC, SaveTrouble::StorageFull},
};

// One failed write anywhere in a session (its first write, a middle one, its
// last): nothing is set aside, and every set is in the file afterwards.
TEST(SqliteStoreFaults, OneFailedWriteAnywhereLosesNothing) {
    // Shared by the counting run and the faulty runs. Both start from makeProgress and make the
    // same sets, so write number `at` falls at the same point in each.
    auto session = [](SqlitePreferenceStore& store) {
        store.setInt("PuzzleNumber12IsCompleted", 1);
        store.setInt("PuzzleNumber13IsUnlocked", 1);
        store.setInt("HintKey", 8);
        store.setInt("PuzzleNumber", 13);
    };
    int writes = 0;
    {
        TempDir dir;
        makeProgress(dir.path());
        FaultVfs counter;
        Log log;
        // The temporary store lives to the end of this statement, so it has closed, with whatever
        // writes closing makes, before the counter is read.
        session(*SqlitePreferenceStore::open(dir.path(), log));
        writes = counter.writes();
    }
    // One write for each of the four sets is the least to expect; a count of zero would let the
    // loops below pass without testing anything.
    ASSERT_GE(writes, 4);
    for (const WriteFault& fault : kWriteFaults) {
        // Each write gets its own run on a fresh folder. With 10 writes and two kinds of fault,
        // for example, that makes 20 runs.
        for (int at = 1; at <= writes; ++at) {
            SCOPED_TRACE(std::string(fault.name) + " at write " + std::to_string(at));
            TempDir dir;
            makeProgress(dir.path());
            Log log;
            {
                FaultVfs vfs;
                // Armed before the open, so faults during opening are covered as well. Just one
                // write fails, which leaves the store room to succeed on a later try.
                vfs.failWrites(at, 1, fault.code, fault.sysErrno);
                session(*SqlitePreferenceStore::open(dir.path(), log));
                // Shows that the fault was really hit; otherwise the checks below would pass on an
                // undisturbed session.
                EXPECT_EQ(vfs.failedWrites(), 1);
            }
            EXPECT_FALSE(anyMovedAside(dir.path()));
            Log again;
            auto reopened = SqlitePreferenceStore::open(dir.path(), again);
            EXPECT_TRUE(again.lines().empty());
            EXPECT_EQ(reopened->getInt("HintKey", 2), 8);
            EXPECT_EQ(reopened->getInt("PuzzleNumber", 1), 13);
            EXPECT_EQ(reopened->getInt("PuzzleNumber12IsCompleted", 0), 1);
            EXPECT_EQ(reopened->getInt("PuzzleNumber13IsUnlocked", 0), 1);
            // This key comes from makeProgress and the session never sets it, so it shows that
            // older progress survives as well.
            EXPECT_EQ(reopened->getInt("PuzzleNumber12IsUnlocked", 0), 1);
        }
    }
}

TEST(SqliteStoreFaults, AFailureOnTheLastSetIsToldAndRetriedWhenTheStoreCloses) {
    for (const WriteFault& fault : kWriteFaults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        makeProgress(dir.path());
        Log log;
        {
            FaultVfs vfs;
            auto store = SqlitePreferenceStore::open(dir.path(), log);
            // Armed after the open, since opening may write too. If it made 3 writes, number 4
            // fails, which is the first one of the set below.
            vfs.failWrites(vfs.writes() + 1, 1, fault.code, fault.sysErrno);
            store->setInt("PuzzleNumber12IsCompleted", 1);
            EXPECT_EQ(store->saveTrouble(), fault.trouble) << "the game is told";
            EXPECT_EQ(store->unsaved(), 1u);
        }
        Log again;
        // No further set followed the failed one, so only the retry at closing can have brought
        // the value into the file.
        EXPECT_EQ(SqlitePreferenceStore::open(dir.path(), again)->getInt("PuzzleNumber12IsCompleted", 0), 1);
    }
}

TEST(SqliteStoreFaults, WhatCannotBeSavedBeforeTheGameClosesIsNamed) {
    TempDir dir;
    makeProgress(dir.path());
    Log log;
    {
        FaultVfs vfs;
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        // The count is far more than a session needs, so every write from here on fails, including
        // those of the last try when the store closes.
        vfs.failWrites(vfs.writes() + 1, 1000000, SQLITE_FULL, ENOSPC);
        store->setInt("PuzzleNumber12IsCompleted", 1);
    }
    // Checked after the block because the message is written while the store closes. It has to
    // name the key, so that the player's loss can be identified.
    EXPECT_TRUE(log.contains("could not be saved")) << log.lines().back();
    EXPECT_TRUE(log.contains("PuzzleNumber12IsCompleted")) << log.lines().back();
    Log again;
    // The new value is lost, but the failed writes must not have harmed what was saved earlier.
    EXPECT_EQ(progressMissing(*SqlitePreferenceStore::open(dir.path(), again)), "");
}

// A real full file system: a small tmpfs, filled up.
TEST(SqliteStoreFaults, AFullFileSystemKeepsTheStoreAndSavesOnceThereIsRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    TempDir dir;
    const std::string mountPoint = dir.file("disk");
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Unmounts on every way out, including a failed ASSERT. Being declared after `dir`, it runs
    // before the temporary folder's own destructor, and MNT_DETACH lets it succeed even if
    // something on the mount is still in use.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string data = mountPoint + "/data";
    makeProgress(data);
    const std::vector<char> before = readBytes(storePath(data));
    {
        // Fill every last block.
        std::FILE* filler = std::fopen((mountPoint + "/filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(4096, 'x');
        // Flushing after each block pushes it to the file system at once, so a full disk ends the
        // loop here instead of showing up later in the stream's buffer.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
        // The first file stops when a whole 4096-byte block no longer fits; this one takes up any
        // smaller remainder byte by byte. It may fail to open on the full disk, and then there is
        // nothing left to fill.
        std::FILE* bytes = std::fopen((mountPoint + "/filler2").c_str(), "wb");
        if (bytes) {
            while (std::fputc('x', bytes) != EOF && std::fflush(bytes) == 0) {
            }
            std::fclose(bytes);
        }
    }
    Log log;
    {
        auto store = SqlitePreferenceStore::open(data, log);
        EXPECT_EQ(progressMissing(*store), "");
        EXPECT_FALSE(anyMovedAside(data));
        store->setInt("HintKey", 8);
        EXPECT_EQ(store->saveTrouble(), SaveTrouble::StorageFull);
        EXPECT_EQ(store->getInt("HintKey", 2), 8);
        EXPECT_EQ(log.lines().size(), 1u) << "told once";
        // Neither opening nor the failed set may have altered the main file, even partly.
        EXPECT_TRUE(readBytes(storePath(data)) == before);

        fs::remove(mountPoint + "/filler");
        fs::remove(mountPoint + "/filler2");
        // With the fillers gone, this set is the occasion for the store to try again and to write
        // the waiting HintKey too.
        store->setInt("PuzzleNumber13IsUnlocked", 1);
        EXPECT_EQ(store->saveTrouble(), SaveTrouble::None);
    }
    Log again;
    auto reopened = SqlitePreferenceStore::open(data, again);
    // HintKey is now 8, so progressMissing reports it for certain, and an empty result cannot be
    // expected. A lost PuzzleNumber would give " PuzzleNumber HintKey", where the name is followed
    // by a space; PuzzleNumber12IsUnlocked does not match this search.
    EXPECT_EQ(progressMissing(*reopened).find("PuzzleNumber "), std::string::npos);
    EXPECT_EQ(reopened->getInt("HintKey", 2), 8);
    EXPECT_EQ(reopened->getInt("PuzzleNumber13IsUnlocked", 0), 1);
}

// [SECTION] Recovery is SQLite's: a hot journal is rolled back, not set aside

// A child that dies inside a large rollback-mode transaction whose pages have
// already spilled into the file leaves a hot journal beside it.
void leaveHotJournal(const std::string& path) {
    // The work is done in a child because it must end without closing its connection. The child
    // opens its own connection, since SQLite does not allow one to be carried across a fork.
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // DELETE mode leaves the write-ahead log for a rollback journal. A cache of two pages
        // cannot hold 3000 rows of about 200 bytes, so changed pages go into the main file before
        // any commit. If they were not rolled back, HintKey would read 1 instead of 9 and the
        // Spill rows would appear.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                     " INSERT INTO prefs SELECT 'Spill' || i, 'string', NULL, printf('%.200c', 'z') FROM n;"
                     "UPDATE prefs SET int_value = 1 WHERE key = 'HintKey';",
                     nullptr, nullptr, nullptr);
        _exit(0);  // no commit, no rollback
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(SqliteStoreFaults, AHotJournalIsRolledBackAndTheProgressKept) {
    TempDir dir;
    makeProgress(dir.path());
    const std::string path = storePath(dir.path());
    leaveHotJournal(path);
    // Without the journal there would be nothing to recover, and the rest of the test would prove
    // nothing.
    ASSERT_TRUE(fs::exists(path + "-journal")) << "the child should leave a hot journal";
    Log log;
    auto store = SqlitePreferenceStore::open(dir.path(), log);
    // A rollback is ordinary recovery and not trouble, so the player is told nothing.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(progressMissing(*store), "");
    // Spill1 was part of the transaction that never committed, so its absence shows the rollback
    // was done.
    EXPECT_FALSE(store->hasKey("Spill1"));
    EXPECT_FALSE(anyMovedAside(dir.path()));
    store->setInt("HintKey", 7);
    EXPECT_EQ(store->unsaved(), 0u);
}

TEST(SqliteStoreFaults, AHotJournalThatCannotBeRolledBackJustNowIsReadFromACopy) {
    TempDir dir;
    makeProgress(dir.path());
    const std::string path = storePath(dir.path());
    leaveHotJournal(path);
    const std::vector<char> journal = readBytes(path + "-journal");
    ASSERT_FALSE(journal.empty());
    Log log;
    {
        FaultVfs vfs;
        // The journal is played back when the store first reads the file, so write number 1
        // belongs to the recovery, before any set.
        vfs.failWrites(1, 1, SQLITE_IOERR_WRITE, EIO);  // the rollback's first write
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        EXPECT_EQ(progressMissing(*store), "");
        EXPECT_FALSE(anyMovedAside(dir.path()));
        // The main file holds half of an unfinished transaction, and the journal is the only way
        // back from it. Removing or changing it after a failed rollback would make the damage
        // permanent.
        EXPECT_TRUE(readBytes(path + "-journal") == journal) << "the journal must stay for the next open";
    }
    Log again;
    // With writes working again, SQLite finishes the rollback from the kept journal and the store
    // can save as usual.
    auto reopened = SqlitePreferenceStore::open(dir.path(), again);
    EXPECT_TRUE(reopened->persistent());
    EXPECT_EQ(progressMissing(*reopened), "");
}

// Something that is not a file under the name of the store's log, index or
// journal (a FIFO would stall SQLite's hot-journal check for ever): it holds
// nothing of the store, so it is moved aside, kept, and the game plays and
// saves as ever.
TEST(SqliteStoreFaults, WhatIsNotAFileBesideTheStoreIsMovedAsideAndHoldsNothingUp) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const bool folder : {false, true}) {
            SCOPED_TRACE(std::string(suffix) + (folder ? " folder" : " FIFO"));
            TempDir dir;
            makeProgress(dir.path());
            const std::string odd = storePath(dir.path()) + suffix;
            std::optional<test::FifoGuard> fifo;
            if (folder) fs::create_directories(odd + "/inside");
            else fifo.emplace(odd);
            Log log;
            {
                auto store = SqlitePreferenceStore::open(dir.path(), log);
                EXPECT_EQ(progressMissing(*store), "");
                EXPECT_TRUE(store->persistent()) << (log.lines().empty() ? "" : log.lines().back());
                store->setInt("HintKey", 4);
                EXPECT_EQ(store->unsaved(), 0u);
            }
            EXPECT_TRUE(log.contains("moved it aside")) << (log.lines().empty() ? "no line" : log.lines()[0]);
            bool kept = false;
            for (const auto& e : fs::directory_iterator(dir.path()))
                kept |= e.path().filename().string().rfind(std::string(SqlitePreferenceStore::kFileName) + suffix +
                                                               ".not-a-file-", 0) == 0;
            EXPECT_TRUE(kept) << "what was there is gone";
            if (fifo) {
                EXPECT_FALSE(fifo->freed()) << "the store waited on the FIFO";
            }
            EXPECT_FALSE(anyMovedAside(dir.path())) << "the store itself was set aside";
            Log again;
            EXPECT_EQ(SqlitePreferenceStore::open(dir.path(), again)->getInt("HintKey", 2), 4);
        }
    }
}

// [SECTION] Read-only folders and files

// A data folder of an ordinary user's (see asOrdinaryUser), with progress in it.
class OrdinaryUserStore : public testing::Test {
protected:
    // The folder is made before play runs, so asOrdinaryUser hands it over together with `dir`,
    // and the user can then create the store in it.
    OrdinaryUserStore() { fs::create_directory(data); }
    // The body may run in a forked child, where a failed EXPECT would not reach the parent's test.
    // Bodies therefore collect their complaints in a string, and "" means all went well. The
    // progress is made inside too, so its files belong to the same user.
    void play(const std::function<std::string()>& body) {
        EXPECT_EQ(asOrdinaryUser(dir.path(), [&] {
                      makeProgress(data);
                      return body();
                  }),
                  "");
    }
    // What is wrong with a store opened where it cannot be written.
    static std::string readOnlyProblems(SqlitePreferenceStore& store, const Log& log) {
        std::string wrong;
        if (const std::string m = progressMissing(store); !m.empty()) wrong += "read-only: missing" + m + "; ";
        if (store.saveTrouble() != SaveTrouble::ReadOnly) wrong += "not reported as read-only; ";
        if (log.lines().size() != 1) wrong += "not one line; ";
        return wrong;
    }

    // Opens the store where it cannot be written, adds what is wrong with
    // how it says so to `wrong`, and sets a hint count it cannot save yet.
    std::unique_ptr<SqlitePreferenceStore> openUnwritable(Log& log, std::string& wrong) const {
        // The store is returned still open and may write to `log` later, so the caller's log has
        // to outlive it.
        auto store = SqlitePreferenceStore::open(data, log);
        wrong += readOnlyProblems(*store, log);
        store->setInt("HintKey", 8);
        return store;
    }

    // The order of these three members matters: `data` is built from `dir` and `path` from `data`,
    // and members are initialised in the order they are declared.
    TempDir dir;
    const std::string data = dir.file("data");
    const std::string path = storePath(data);
};

TEST_F(OrdinaryUserStore, AReadOnlyFolderShowsTheProgressAndSavesOnceWritable) {
    play([&]() -> std::string {
        ::chmod(data.c_str(), 0555);
        // The folder is now closed to new files while the store's own file keeps its write
        // permission. SQLite needs to create side files next to it, so that is enough to stop
        // saving.
        std::string wrong;
        {
            Log log;
            auto store = openUnwritable(log, wrong);
            if (store->getInt("HintKey", 2) != 8) wrong += "a set is not kept in memory; ";
            ::chmod(data.c_str(), 0755);
            // Sets a second key so that the store tries again; both this one and the waiting hint
            // count must then reach the file.
            store->setInt("PuzzleNumber13IsUnlocked", 1);
            if (store->unsaved() != 0) wrong += "not saved once writable; ";
        }
        Log again;
        auto reopened = SqlitePreferenceStore::open(data, again);
        if (reopened->getInt("HintKey", 2) != 8 || reopened->getInt("PuzzleNumber13IsUnlocked", 0) != 1)
            wrong += "the changes did not reach the file; ";
        if (anyMovedAside(data)) wrong += "something was moved aside; ";
        return wrong;
    });
}

TEST_F(OrdinaryUserStore, AReadOnlySessionLeavesNothingThatStopsLaterSaves) {
    play([&]() -> std::string {
        ::chmod(path.c_str(), 0444);
        std::string wrong;
        {
            Log log;
            // The returned store is not kept, so it closes at the end of this statement, while the
            // file is still read-only and the hint count still unsaved.
            openUnwritable(log, wrong);
        }
        ::chmod(path.c_str(), 0644);
        {
            Log log;
            // A new session on the same folder, now writable: anything the read-only session left
            // behind that blocks saving would show up here.
            auto store = SqlitePreferenceStore::open(data, log);
            store->setInt("HintKey", 7);
            if (!store->persistent() || store->unsaved() != 0) wrong += "cannot save once writable again; ";
        }
        Log again;
        if (SqlitePreferenceStore::open(data, again)->getInt("HintKey", 2) != 7) wrong += "the set was lost; ";
        return wrong;
    });
}

TEST_F(OrdinaryUserStore, ReadOnlyLeftoversOfAnEarlierSessionAreMadeWritable) {
    play([&]() -> std::string {
        // A log with the last commit still in it, and its index, both read-only.
        const pid_t pid = ::fork();
        // The child commits through plain SQLite and exits without closing, so the log is not
        // folded into the main file. That file still says 9 while the log says 11.
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, "UPDATE prefs SET int_value = 11 WHERE key = 'HintKey'", nullptr, nullptr, nullptr);
            _exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::string wrong;
        if (!fs::exists(path + "-wal") || !fs::exists(path + "-shm")) wrong += "no log left behind; ";
        ::chmod((path + "-wal").c_str(), 0444);
        ::chmod((path + "-shm").c_str(), 0444);
        {
            Log log;
            auto store = SqlitePreferenceStore::open(data, log);
            // Reading 9 here would mean the log had been ignored, and with it a committed change.
            if (store->getInt("HintKey", 2) != 11) wrong += "the log's commit was not read; ";
            // Saving needs both side files writable again. Their owner is the user running this,
            // who may change their permissions.
            store->setInt("PuzzleNumber", 13);
            if (!store->persistent() || store->unsaved() != 0) wrong += "cannot save: " + log.lines().front() + "; ";
        }
        Log again;
        auto reopened = SqlitePreferenceStore::open(data, again);
        if (reopened->getInt("PuzzleNumber", 1) != 13 || reopened->getInt("HintKey", 2) != 11) wrong += "lost; ";
        return wrong;
    });
}

// [SECTION] A store from a newer version

TEST(SqliteStoreFaults, ANewerStoreIsReadButNeverWritten) {
    struct Case {
        const char* name;
        const char* sql;
        bool readable;
    };
    const Case cases[] = {
        {"OurTableAndMore",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, text_value TEXT);"
         "CREATE TABLE achievements (name TEXT);"
         "INSERT INTO prefs VALUES ('HintKey', 'int', 30, NULL); PRAGMA user_version = 3",
         true},
        {"AnotherLayout", "CREATE TABLE prefs2 (key TEXT, value); PRAGMA user_version = 7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = storePath(dir.path());
        execSql(path, std::string("PRAGMA journal_mode=WAL;") + c.sql);
        const std::vector<char> before = readBytes(path);
        Log log;
        {
            auto store = SqlitePreferenceStore::open(dir.path(), log);
            EXPECT_EQ(store->saveTrouble(), SaveTrouble::NewerVersion);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains("saved by a newer version of the game")) << log.lines()[0];
            EXPECT_EQ(store->getInt("HintKey", 2), c.readable ? 30 : 2);
            store->setInt("HintKey", 4);
            EXPECT_EQ(store->getInt("HintKey", 2), 4);
        }
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(readBytes(path) == before) << "the newer store was written";
        EXPECT_FALSE(fs::exists(path + "-wal")) << "a log was made beside the newer store";
        EXPECT_FALSE(fs::exists(path + "-shm")) << "an index was made beside the newer store";
        EXPECT_FALSE(anyMovedAside(dir.path()));
    }
}

// [SECTION] One game per data folder

TEST(SqliteStoreFaults, ASecondGameOnTheSameFolderIsRefusedBeforeTouchingTheStore) {
    TempDir dir;
    Log log;
    auto first = SqlitePreferenceStore::open(dir.path(), log);
    first->setInt("HintKey", 1);
    Log second;
    auto other = SqlitePreferenceStore::open(dir.path(), second);
    EXPECT_TRUE(other->refused());
    EXPECT_NE(other->refusal().find("another Quizzlewick is already playing with the data folder " + dir.path()),
              std::string::npos)
        << other->refusal();
    EXPECT_FALSE(other->hasKey("HintKey")) << "nothing is read";
    // A set on the refused store must go nowhere: if it reached the file, the last check of
    // HintKey would find 0 instead of 1.
    other->setInt("HintKey", 0);
    // The refused store closes while the first is still playing, and the first must be able to
    // save after that.
    other.reset();
    first->setInt("PuzzleNumber", 2);
    first.reset();
    Log again;
    auto reopened = SqlitePreferenceStore::open(dir.path(), again);
    EXPECT_FALSE(reopened->refused()) << "the lock goes with the game";
    EXPECT_EQ(reopened->getInt("HintKey", 2), 1);
    EXPECT_EQ(reopened->getInt("PuzzleNumber", 1), 2);
}

// A lock file that cannot be opened (a link to nowhere, a link out of the
// folder, which would lock a file elsewhere): no lock, no writing. Each game
// plays from what it read, says it cannot save, and a second game beside it
// writes nothing either.
TEST(SqliteStoreFaults, WithoutItsLockAGameReadsButNeverWrites) {
    TempDir outside;
    const std::string elsewhere = outside.file("their.lock");
    writeBytes(elsewhere, {'x'});
    struct Case {
        const char* name;
        std::string target;
    };
    for (const Case& c : {Case{"a link to nowhere", outside.file("gone/prefs.lock")}, Case{"a link out of the folder", elsewhere}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeProgress(dir.path());
        const std::string lock = dir.file(SqlitePreferenceStore::kLockName);
        fs::remove(lock);
        fs::create_symlink(c.target, lock);
        const std::vector<char> before = readBytes(storePath(dir.path()));
        {
            Log log, second;
            auto first = SqlitePreferenceStore::open(dir.path(), log);
            EXPECT_FALSE(first->refused());
            EXPECT_EQ(progressMissing(*first), "");
            EXPECT_EQ(first->saveTrouble(), SaveTrouble::ReadOnly);
            EXPECT_TRUE(log.contains("cannot lock the data folder")) << (log.lines().empty() ? "" : log.lines()[0]);
            first->setInt("HintKey", 1);
            EXPECT_EQ(first->getInt("HintKey", 2), 1) << "played on from memory";
            auto other = SqlitePreferenceStore::open(dir.path(), second);
            other->setInt("PuzzleNumber", 3);
            EXPECT_EQ(other->unsaved(), 1u);
        }
        EXPECT_TRUE(readBytes(storePath(dir.path())) == before) << "a game wrote without its lock";
        EXPECT_TRUE(fs::is_symlink(lock));
        EXPECT_FALSE(fs::exists(outside.file("gone")));
        EXPECT_TRUE(readBytes(elsewhere) == std::vector<char>{'x'});
        // Once the lock can be had again, what was kept is saved.
        fs::remove(lock);
        Log log;
        auto again = SqlitePreferenceStore::open(dir.path(), log);
        EXPECT_TRUE(again->persistent());
        EXPECT_EQ(progressMissing(*again), "");
    }
}

// Pairs of games started at the same moment on an empty folder: each either
// saves everything it set or is refused; none fails, nothing is set aside.
TEST(SqliteStoreFaults, GamesStartedTogetherOnAnEmptyFolderNeverLoseASave) {
    // Which game wins depends on timing, so the race is repeated on fresh folders to meet
    // different orders.
    constexpr int kPairs = 12;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        TempDir dir;
        // A starting gate: each child blocks reading this pipe until no write end is left open.
        // For that, each child closes its own copy, and the parent closes the last one once both
        // are running.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t pids[2];
        for (int g = 0; g < 2; ++g) {
            pids[g] = ::fork();
            ASSERT_GE(pids[g], 0);
            if (pids[g] == 0) {
                ::close(go[1]);
                char c;
                [[maybe_unused]] const ssize_t n = ::read(go[0], &c, 1);  // start together
                Log log;
                auto store = SqlitePreferenceStore::open(dir.path(), log);
                // The exit status carries the outcome to the parent: 3 for refused, 0 for
                // everything saved without a log line, 1 for a failure.
                if (store->refused()) _exit(3);
                for (int i = 0; i < 5; ++i) store->setInt("G" + std::to_string(g) + "K" + std::to_string(i), i);
                // Reads what is stored and takes one off, so two games that both save, one after
                // the other, must go from 2 to 1 to 0.
                store->setInt("HintKey", store->getInt("HintKey", 2) - 1);
                // _exit does not run the store's destructor, so nothing is rescued by closing:
                // each set must already be in the file when it returns.
                _exit(store->unsaved() == 0 && log.lines().empty() ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);  // both start now
        int saved = 0;
        std::set<int> savedGames;
        for (int g = 0; g < 2; ++g) {
            int status = 0;
            ASSERT_EQ(::waitpid(pids[g], &status, 0), pids[g]);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_NE(WEXITSTATUS(status), 1) << "game " << g << " failed to save";
            if (WEXITSTATUS(status) == 0) ++saved, savedGames.insert(g);
        }
        // Being refused is fine for one game, but not for both, as then nobody could play.
        EXPECT_GE(saved, 1);
        Log log;
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(anyMovedAside(dir.path()));
        // A refused game saved nothing, so only the winners' keys are checked. The fallback is -1
        // because 0 is one of the values set.
        for (int g : savedGames)
            for (int i = 0; i < 5; ++i) EXPECT_EQ(store->getInt("G" + std::to_string(g) + "K" + std::to_string(i), -1), i);
        // One winner leaves 1 and two leave 0. If the second had worked from an old value, two
        // winners would leave 1.
        EXPECT_EQ(store->getInt("HintKey", 2), 2 - saved) << "each hint spent counts";
    }
}

// [SECTION] Taking in a code keeps the undo

// What a code brings, twice over: a first import, then a second.
StoreContents codeHolding(int puzzle, int hints) {
    StoreContents c;
    c.values["PuzzleNumber"] = puzzle;
    c.values["HintKey"] = hints;
    for (int n = 1; n <= puzzle; ++n) c.values["PuzzleNumber" + std::to_string(n) + "IsUnlocked"] = 1;
    return c;
}

// A second import that fails for lack of room, at any of its writes or with
// the disk full from its first: nothing changes, and Undo still brings back
// the progress from before the first import.
TEST(SqliteStoreFaults, AFailedImportKeepsTheProgressAndItsUndo) {
    const StoreContents first = codeHolding(20, 5), second = codeHolding(30, 1);
    int writes = 0;
    {
        TempDir dir;
        makeProgress(dir.path());
        FaultVfs counter;
        Log log;
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        std::string error;
        ASSERT_TRUE(store->replaceContents(first, error)) << error;
        const int before = counter.writes();
        ASSERT_TRUE(store->replaceContents(second, error)) << error;
        writes = counter.writes() - before;
    }
    ASSERT_GE(writes, 2);
    struct Fault {
        int at, count;
    };
    std::vector<Fault> faults{{1, 1000000}};  // the disk full from the start
    for (int at = 1; at <= writes; ++at) faults.push_back({at, 1});
    for (const Fault& fault : faults) {
        SCOPED_TRACE("write " + std::to_string(fault.at) + (fault.count > 1 ? " on" : " alone") + " of " +
                     std::to_string(writes));
        TempDir dir;
        makeProgress(dir.path());
        Log log;
        std::string error;
        {
            FaultVfs vfs;
            auto store = SqlitePreferenceStore::open(dir.path(), log);
            ASSERT_TRUE(store->replaceContents(first, error)) << error;
            vfs.failWrites(vfs.writes() + fault.at, fault.count, SQLITE_FULL, ENOSPC);
            EXPECT_FALSE(store->replaceContents(second, error));
            EXPECT_NE(error.find("no room"), std::string::npos) << error;
            EXPECT_EQ(store->getInt("PuzzleNumber", 1), 20) << "the first import's progress is still played";
        }
        Log again;
        auto reopened = SqlitePreferenceStore::open(dir.path(), again);
        EXPECT_EQ(reopened->getInt("PuzzleNumber", 1), 20);
        EXPECT_EQ(reopened->getInt("HintKey", 2), 5);
        ASSERT_TRUE(reopened->hasSetAside()) << "the undo copy is gone";
        ASSERT_TRUE(reopened->restoreSetAside(error)) << error;
        EXPECT_EQ(progressMissing(*reopened), "") << "undo brought back something else";
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
    }
}

// An import cut off between keeping its copy and putting it in the undo's
// place: at the next start the copy is the undo if the import was saved, and
// goes if it was not.
TEST(SqliteStoreFaults, AnImportCutOffAfterItsCopyIsSettledAtTheNextStart) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "the import was saved" : "the import was not saved");
        TempDir dir;
        makeProgress(dir.path());
        const std::string path = storePath(dir.path());
        const std::string part = path + SqlitePreferenceStore::kSetAsideSuffix + ".part";
        {
            Log log;
            std::string error;
            ASSERT_TRUE(SqlitePreferenceStore::open(dir.path(), log)->replaceContents(codeHolding(20, 5), error)) << error;
        }
        execSql(path, "VACUUM INTO '" + part + "'");  // the second import's copy of the first's progress
        if (saved) execSql(path, "UPDATE prefs SET int_value = 30 WHERE key = 'PuzzleNumber'");
        Log log;
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        EXPECT_FALSE(fs::exists(part));
        EXPECT_EQ(store->getInt("PuzzleNumber", 1), saved ? 30 : 20);
        std::string error;
        ASSERT_TRUE(store->restoreSetAside(error)) << error;
        if (saved) EXPECT_EQ(store->getInt("PuzzleNumber", 1), 20) << "undo of the second import";
        else EXPECT_EQ(progressMissing(*store), "") << "undo of the first import";
    }
}

// Something that is not a copy under the undo copy's name (a FIFO would
// stall SQLite's read of it for ever) is no undo: it is not offered, Undo
// says what it is at once, and the next import puts a real copy there.
TEST(SqliteStoreFaults, AnUndoCopyThatIsNotAFileIsNoUndo) {
    TempDir dir;
    makeProgress(dir.path());
    test::FifoGuard fifo(storePath(dir.path()) + SqlitePreferenceStore::kSetAsideSuffix);
    Log log;
    auto store = SqlitePreferenceStore::open(dir.path(), log);
    EXPECT_FALSE(store->hasSetAside());
    std::string error;
    EXPECT_FALSE(store->restoreSetAside(error));
    EXPECT_NE(error.find("is a FIFO"), std::string::npos) << error;
    EXPECT_EQ(progressMissing(*store), "");
    ASSERT_TRUE(store->replaceContents(codeHolding(20, 5), error)) << error;
    ASSERT_TRUE(store->hasSetAside());
    ASSERT_TRUE(store->restoreSetAside(error)) << error;
    EXPECT_EQ(progressMissing(*store), "");
    EXPECT_FALSE(fifo.freed()) << "the store waited on the FIFO";
}

// An import whose kept-aside copy cannot take the undo's name (a folder with
// something in it is there) is not done: the progress from before it is
// written back, the import is refused saying so, and what had the name stays.
TEST(SqliteStoreFaults, AnImportWhoseUndoCannotBeKeptIsUndone) {
    TempDir dir;
    makeProgress(dir.path());
    const std::string aside = storePath(dir.path()) + SqlitePreferenceStore::kSetAsideSuffix;
    fs::create_directories(aside + "/inside");
    Log log;
    {
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        std::string error;
        EXPECT_FALSE(store->replaceContents(codeHolding(20, 5), error));
        EXPECT_NE(error.find("could not be kept aside"), std::string::npos) << error;
        EXPECT_EQ(progressMissing(*store), "");
    }
    Log again;
    auto reopened = SqlitePreferenceStore::open(dir.path(), again);
    EXPECT_EQ(progressMissing(*reopened), "") << "the code's progress stayed without its undo";
    EXPECT_TRUE(fs::is_directory(aside + "/inside"));
    EXPECT_FALSE(fs::exists(aside + ".part")) << "the copy was left behind";
}

// [SECTION] Power loss at every sync point

// A player's session: the start-up write, puzzles solved, a hint, a skip,
// switches, and the game closed and opened again half-way.
struct SessionStep {
    // One step of the script: a whole number set, a string set when `text` is not empty, or, with
    // `reopen`, a close and open that ignores the other fields.
    std::string key;
    int value = 0;
    std::string text;  // a string set when not empty
    bool reopen = false;
};

// Builds the same 34 steps on each call, 33 sets and one reopening. The power loss test depends on
// that, because sync number k must mean the same moment in every run. HintKey goes from 2 to 1 at
// puzzle 3, back to 2 after the reopening, and to 0 with the skip.
std::vector<SessionStep> playerSession() {
    std::vector<SessionStep> steps;
    auto setInt = [&](std::string key, int v) { steps.push_back({std::move(key), v, "", false}); };
    setInt("PuzzleNumber1IsUnlocked", 1);
    int hints = 2;
    for (int n = 1; n <= 8; ++n) {
        setInt("PuzzleNumber" + std::to_string(n + 1) + "IsUnlocked", 1);
        setInt("PuzzleNumber" + std::to_string(n) + "IsCompleted", 1);
        setInt("PuzzleNumber", n + 1);
        if (n == 3) setInt("HintKey", --hints);
        if (n == 4) steps.push_back({"SoundIs", 0, "OFF", false});
        if (n == 5) {
            steps.push_back({"", 0, "", true});
            setInt("PuzzleNumber1IsUnlocked", 1);
            setInt("HintKey", hints += 1);
        }
        if (n == 7) steps.push_back({"RateUsPressed", 0, "true", false});
    }
    setInt("HintKey", hints -= 2);  // a skip
    setInt("PuzzleNumber", 10);
    setInt("PuzzleNumber10IsUnlocked", 1);
    return steps;
}

using Stored = std::variant<int, std::string>;

// What the file may hold after a power cut. For each key, the acknowledged value or any value
// attempted after it is right; anything older means a broken promise.
struct SessionRecord {
    std::map<std::string, Stored> acknowledged;                 // the last value whose set returned saved
    std::map<std::string, std::vector<Stored>> attemptedSince;  // values set after it, saved or not
};

// Plays the session until the power goes; true when it ran to the end.
bool playUntilPowerLoss(const std::string& dir, const FaultVfs& vfs, SessionRecord& record) {
    Log log;
    auto store = SqlitePreferenceStore::open(dir, log);
    for (const SessionStep& step : playerSession()) {
        if (vfs.poweredOff()) return false;
        if (step.reopen) {
            // The old store must be gone before the new one opens. Assigning directly would open
            // the new one first, and it would be refused because the folder is still in use.
            store.reset();
            if (vfs.poweredOff()) return false;
            store = SqlitePreferenceStore::open(dir, log);
            continue;
        }
        const Stored value = step.text.empty() ? Stored(step.value) : Stored(step.text);
        // Noted before the set, because the power may go in the middle of it, and the value may or
        // may not have reached the disk by then.
        record.attemptedSince[step.key].push_back(value);
        if (step.text.empty()) store->setInt(step.key, step.value);
        else store->setString(step.key, step.text);
        // A set counts as acknowledged only if nothing is waiting and the power is still on.
        // Earlier attempts at the key are then superseded, and finding one of them later would be
        // a loss.
        if (store->unsaved() == 0 && !vfs.poweredOff()) {
            record.acknowledged[step.key] = value;
            record.attemptedSince[step.key].clear();
        }
    }
    store.reset();  // closing syncs too
    return !vfs.poweredOff();
}

TEST(SqliteStorePowerLoss, NoAcknowledgedSetIsLostAtAnySyncPoint) {
    int syncPoints = 0;
    {
        TempDir dir;
        FaultVfs counter;
        SessionRecord record;
        ASSERT_TRUE(playUntilPowerLoss(dir.path(), counter, record));
        // Read after the session has closed its store, so the syncs of closing are among the
        // points to be cut.
        syncPoints = counter.syncs();
    }
    // Nearly one sync for each of the 33 sets; far fewer would mean that sets are acknowledged
    // without being made durable, or that too little is tested.
    ASSERT_GE(syncPoints, 30);
    int lost = 0, runs = 0;
    for (FaultVfs::PowerLoss mode : {FaultVfs::PowerLoss::Drop, FaultVfs::PowerLoss::Tear}) {
        for (int k = 1; k <= syncPoints; ++k) {
            const std::string where = std::string(mode == FaultVfs::PowerLoss::Drop ? "drop" : "tear") +
                                      " at sync " + std::to_string(k);
            SCOPED_TRACE(where);
            TempDir dir;
            SessionRecord record;
            {
                // Ends with this block, so the store below opens through the ordinary VFS on the
                // files just as the power cut left them.
                FaultVfs vfs;
                vfs.powerLossAtSync(k, mode);
                // Must be false: k is within the counted syncs, so the cut has to come before the
                // session ends.
                EXPECT_FALSE(playUntilPowerLoss(dir.path(), vfs, record));
            }
            ++runs;
            Log log;
            auto store = SqlitePreferenceStore::open(dir.path(), log);
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
            EXPECT_TRUE(store->persistent());
            EXPECT_FALSE(anyMovedAside(dir.path()));
            for (const auto& [key, value] : record.acknowledged) {
                // The kind of the recorded value picks the getter. Both fallbacks are values the
                // session never sets, so a missing key cannot match.
                const Stored found = std::holds_alternative<int>(value) ? Stored(store->getInt(key, INT32_MIN))
                                                                        : Stored(store->getString(key, "(missing)"));
                const auto& later = record.attemptedSince[key];
                // With PuzzleNumber 5 acknowledged and 6 under way at the cut, both 5 and 6 are
                // right, while 4 is a lost save.
                const bool kept = found == value || std::find(later.begin(), later.end(), found) != later.end();
                if (!kept) ++lost;
                EXPECT_TRUE(kept) << key;
            }
            // Recovery must leave a store that can go on saving, not merely one that can be read.
            store->setInt("AfterTheLightsCameBack", 1);
            EXPECT_EQ(store->unsaved(), 0u);
        }
    }
    EXPECT_EQ(runs, 2 * syncPoints);
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace qw
