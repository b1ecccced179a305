// The desktop's --export-progress, --import-progress and --undo-import: a code
// file is written whole or not at all; an import checks that it can be saved
// before it asks, says why when it cannot, and takes yes as a player types it.
#include "backends/desktop/progress_transfer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "backends/store/sqlite_store.h"
#include "backends/temp_dir.h"
#include "game/transfer_code.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::string textOf(const std::string& path) {
    const std::vector<char> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A data folder with a game's progress in it, and a good code of another's.
struct Folders {
    // Declared first because the paths after it are made from it.
    TempDir dir;
    const std::string data = dir.file("data"), code = dir.file("code.txt");
    // The folder here is at puzzle 12 and the code says 30, so the puzzle number alone tells
    // whether an import went through. The store closes when the constructor ends, which lets go of
    // the folder; left open, it would make every import here be refused as another game playing.
    Folders() {
        Log log;
        auto store = SqlitePreferenceStore::open(data, log);
        store->setInt("PuzzleNumber", 12);
        store->setInt("HintKey", 9);
        StoreContents other;
        other.values["PuzzleNumber"] = 30;
        other.values["HintKey"] = 1;
        std::ofstream(code) << encodeTransferCode(other) << "\n";
    }
    // Opens the store afresh, so it reads what is on disk. The fallback of 1 is neither 12 nor 30,
    // so a lost value shows up as well.
    int puzzleNow() const {
        Log log;
        return SqlitePreferenceStore::open(data, log)->getInt("PuzzleNumber", 1);
    }
};

struct Answered {
    int rc = 0;
    std::string out, err;
};

// Plays the player at a terminal: the answer is waiting on the input before the question is asked.
// Since it is yes by default, an import that should have been refused but went ahead would change
// the puzzle number.
Answered import(const std::string& data, const std::string& file, const std::string& answer = "yes\n") {
    std::istringstream in(answer);
    std::ostringstream out, err;
    Answered r;
    r.rc = importProgress(data, file, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Whatever stands in the way, the player is told what, before any question.
TEST(ImportProgress, EachRefusalSaysWhyBeforeAskingAnything) {
    struct Case {
        const char* name;
        std::function<std::string(Folders&)> arrange;  // the file to import
        std::string says;
    };
    std::optional<test::FifoGuard> fifo;
    std::unique_ptr<SqlitePreferenceStore> holder;
    Log holderLog;
    const Case cases[] = {
        {"no file", [](Folders& f) { return f.dir.file("absent.txt"); }, "there is no file "},
        {"a folder", [](Folders& f) { fs::create_directory(f.dir.file("folder")); return f.dir.file("folder"); },
         "folder is a folder, not a code file"},
        {"a FIFO", [&](Folders& f) { fifo.emplace(f.dir.file("fifo")); return f.dir.file("fifo"); },
         "fifo is a FIFO, not a code file"},
        {"a 67 MB file",
         [](Folders& f) {
             // The file is made empty and then stretched to 67 × 1,048,576 bytes, which file
             // systems with sparse files do without writing the data. The refusal names the size
             // and not a bad character, so the size is what decides.
             std::ofstream(f.dir.file("big.txt"));
             fs::resize_file(f.dir.file("big.txt"), 67u << 20);
             return f.dir.file("big.txt");
         },
         "big.txt is 67 MB, more than the 64 KB such a file can be: a progress code is a few hundred characters, "
         "so it is not a code file"},
        {"a text that is no code",
         [](Folders& f) {
             std::ofstream(f.dir.file("notes.txt")) << "buy milk\n";
             return f.dir.file("notes.txt");
         },
         "notes.txt: The code has a character that is not in any code"},
        {"another game playing",
         [&](Folders& f) {
             // Keeps the store open while the import runs, as a game being played would.
             holder = SqlitePreferenceStore::open(f.data, holderLog);
             return f.code;
         },
         "another Quizzlewick is already playing with the data folder"},
        {"a folder that cannot be locked",
         [](Folders& f) {
             // The lock becomes a link into a folder that does not exist, so it can be neither
             // opened nor created. Unlike taking away write permission, this also works when the
             // tests run as root.
             fs::remove(f.data + "/prefs.lock");
             fs::create_symlink(f.dir.file("nowhere/prefs.lock"), f.data + "/prefs.lock");
             return f.code;
         },
         "the code cannot be taken in here: the game may not write to its data folder."},
        {"a store from a newer game",
         [](Folders& f) {
             // user_version is a number SQLite keeps in the file for the program's own use; 9 is
             // above what this game writes, so the store counts as a newer game's.
             sqlite3* db = nullptr;
             sqlite3_open((f.data + "/prefs.sqlite3").c_str(), &db);
             sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return f.code;
         },
         "the progress here was saved by a newer version of the game, which this one leaves alone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        const std::string file = c.arrange(f);
        const Answered r = import(f.data, file);
        // Lets go of the folder before puzzleNow opens it again.
        holder.reset();
        EXPECT_EQ(r.rc, 1);
        // The question must not have been printed at all: a player who has said yes should not
        // then hear that it was impossible.
        EXPECT_EQ(r.out.find("Type yes"), std::string::npos) << "asked first: " << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(f.puzzleNow(), 12);
    }
    if (fifo) {
        // The guard would have been needed to free the import had it blocked on opening the FIFO.
        EXPECT_FALSE(fifo->freed()) << "the import waited on the FIFO";
    }
}

TEST(ImportProgress, TakesYesAsAPlayerTypesIt) {
    struct Case {
        const char* answer;
        bool taken;
    };
    // Case, surrounding blanks and a Windows line end do not matter, and y is enough, but the
    // whole line has to be the answer: "yes please" is a no. So are an empty line and an input
    // that ends without one.
    for (const Case& c : {Case{"yes\n", true}, Case{"YES\n", true}, Case{"y\n", true}, Case{" Yes \r\n", true},
                          Case{"no\n", false}, Case{"\n", false}, Case{"", false}, Case{"yes please\n", false}}) {
        SCOPED_TRACE(c.answer);
        Folders f;
        const Answered r = import(f.data, f.code, c.answer);
        EXPECT_EQ(r.rc, c.taken ? 0 : 1) << r.err;
        EXPECT_EQ(f.puzzleNow(), c.taken ? 30 : 12);
    }
}

// A real full disk (a small tmpfs, filled up): the import says so before
// asking, and Undo is still there for the one before.
TEST(ImportProgress, OnAFullDiskItIsRefusedBeforeAsking) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    Folders f;
    const std::string disk = f.dir.file("disk");
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Declared after the folders, so it is destroyed first and the disk is unmounted before the
    // temporary folder is removed, also when an ASSERT leaves early. MNT_DETACH detaches it even
    // if something on it is still open.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string data = disk + "/data";
    fs::copy(f.data, data);
    // This import succeeds and leaves the backup that Undo needs, holding puzzle 12.
    ASSERT_EQ(import(data, f.code).rc, 0);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each 4096-byte block makes a full disk show at once, and the loop ends at
        // the first write that fails.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    }
    StoreContents later;
    later.values["PuzzleNumber"] = 40;
    // Written outside the small disk, which has no room left for it.
    std::ofstream(f.dir.file("later.txt")) << encodeTransferCode(later) << "\n";
    const Answered r = import(data, f.dir.file("later.txt"));
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out.find("Type yes"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("no room"), std::string::npos) << r.err;
    // The refused import must not have touched the backup of the earlier one.
    EXPECT_TRUE(fs::exists(data + "/prefs.sqlite3.before-code"));
    // Makes room again, so that the undo is not itself stopped by the full disk.
    fs::remove(disk + "/filler");
    std::ostringstream out, err;
    EXPECT_EQ(undoImport(data, out, err), 0) << err.str();
    // Undo goes back to before the first import, so to puzzle 12, not to the 30 it brought.
    EXPECT_NE(out.str().find("puzzle 12 current"), std::string::npos) << out.str();
}

// The code file is written whole or not at all: a full disk leaves the older
// code there as it was, and says so.
TEST(ExportProgress, AFullDiskLeavesTheOlderCodeAndSaysSo) {
    Folders f;
    const std::string file = f.dir.file("export.txt");
    writeBytes(file, {'O', 'L', 'D', '\n'});
    std::ostringstream out, err;
    int rc = 0;
    {
        // Any code is longer than 8 bytes, so the write fails partway. Had the export written
        // straight into the file, the older code would already be gone by then.
        test::FileSizeLimit full(8);
        rc = exportProgress(f.data, file, out, err);
    }
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.str().find("cannot write the code to " + file + ": there is no room on the disk"), std::string::npos)
        << err.str();
    EXPECT_EQ(textOf(file), "OLD\n");
    std::ostringstream again;
    // The same path without the limit: now the older code is replaced. Importing the result into a
    // data folder that does not exist yet shows that it is a complete code.
    ASSERT_EQ(exportProgress(f.data, file, again, err), 0) << err.str();
    EXPECT_EQ(import(f.dir.file("data2"), file).rc, 0) << "the file written reads as the code";
}

}  // namespace
}  // namespace qw
