// The one way the game reads and writes its files: only a regular file is
// read, at once whatever else is there and never past its kind's cap; a file
// is written whole or not at all, and a symlink in its place is replaced,
// never followed.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "backends/temp_dir.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using test::FifoGuard;
using test::FileSizeLimit;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::string textOf(const std::string& path) {
    const std::vector<char> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Nothing but the named files is in the folder: no temporary file is left.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, OnlyARegularFileIsReadAndNeverPastItsCap) {
    TempDir dir;
    writeBytes(dir.file("good.json"), {'{', '}'});
    fs::create_directory(dir.file("folder.json"));
    FifoGuard fifo(dir.file("fifo.json"));
    fs::create_symlink("/dev/zero", dir.file("zero.json"));
    fs::create_symlink(dir.file("good.json"), dir.file("link.json"));
    // Sparse: a file as large as a phone's music cache could be, at no cost.
    { std::ofstream(dir.file("huge.json")); }
    fs::resize_file(dir.file("huge.json"), uint64_t{5} << 30);
    struct Case {
        const char* name;
        FileError error;
        const char* why;
    };
    const Case cases[] = {
        {"good.json", FileError::None, ""},
        {"link.json", FileError::None, ""},  // read through a link: reading cannot harm what it points to
        {"folder.json", FileError::NotRegular, "is a folder, not a regular file"},
        {"fifo.json", FileError::NotRegular, "is a FIFO, not a regular file"},
        {"zero.json", FileError::NotRegular, "is a device, not a regular file"},
        {"huge.json", FileError::TooLarge, "is 5 GB, more than the 1 MB such a file can be"},
        {"absent.json", FileError::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileText read = readFile(dir.file(c.name), FileKind::Settings);
        EXPECT_EQ(read.error, c.error) << read.why;
        EXPECT_EQ(read.text, c.error == FileError::None ? "{}" : "");
        if (*c.why) {
            EXPECT_EQ(read.why, c.why);
        }
    }
    EXPECT_FALSE(fifo.freed()) << "a read waited on the FIFO";
}

TEST(Files, AFileIsWrittenWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.file("progress-code.txt");
    writeBytes(path, {'O', 'L', 'D', '\n'});
    {
        FileSizeLimit full(8);  // room for less than the new code
        const FileWrite w = writeFile(path, "0123456789ABCDEF\n", FileKind::ProgressCode);
        EXPECT_EQ(w.error, FileError::NoRoom) << w.why;
    }
    EXPECT_EQ(textOf(path), "OLD\n") << "the older file was emptied or cut";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"progress-code.txt"}) << "a part was left behind";

    EXPECT_TRUE(writeFile(path, "0123456789ABCDEF\n", FileKind::ProgressCode));
    EXPECT_EQ(textOf(path), "0123456789ABCDEF\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"progress-code.txt"});

    const FileWrite tooLarge = writeFile(path, std::string(70 * 1024, 'x'), FileKind::ProgressCode);
    EXPECT_EQ(tooLarge.error, FileError::TooLarge);
    EXPECT_EQ(textOf(path), "0123456789ABCDEF\n");
}

// Whatever is under the file's name is replaced by the file: a link is not
// followed out of the folder, a FIFO does not hold the writer up, and a
// folder is refused with the folder left as it was.
TEST(Files, WhatIsInTheFilesPlaceIsReplacedNotWrittenThrough) {
    TempDir dir, outside;
    const std::string victim = outside.file("someone-elses.txt");
    writeBytes(victim, {'k', 'e', 'e', 'p'});
    fs::create_symlink(victim, dir.file("linked.txt"));
    fs::create_symlink(outside.file("not-there-yet.txt"), dir.file("dangling.txt"));
    FifoGuard fifo(dir.file("fifo.txt"));
    fs::create_directories(dir.file("folder.txt/inside"));
    for (const char* name : {"linked.txt", "dangling.txt", "fifo.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFile(dir.file(name), "code\n", FileKind::ProgressCode));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(name))));
        EXPECT_EQ(textOf(dir.file(name)), "code\n");
    }
    EXPECT_EQ(textOf(victim), "keep");
    EXPECT_FALSE(fs::exists(outside.file("not-there-yet.txt")));
    EXPECT_FALSE(fifo.freed());
    const FileWrite onFolder = writeFile(dir.file("folder.txt"), "code\n", FileKind::ProgressCode);
    EXPECT_EQ(onFolder.error, FileError::NotRegular) << onFolder.why;
    EXPECT_TRUE(fs::is_directory(dir.file("folder.txt/inside")));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"dangling.txt", "fifo.txt", "folder.txt", "linked.txt"}));
}

// A new file takes only a free name: whatever has the name (a file, a link,
// a link to nowhere, a FIFO) stays as it was, and on a full disk nothing is
// left, not even an empty file under the name.
TEST(Files, ANewFileTakesOnlyAFreeNameAndIsMadeWholeOrNotAtAll) {
    TempDir dir, outside;
    writeBytes(dir.file("taken.txt"), {'o', 'l', 'd'});
    fs::create_symlink(outside.file("not-there-yet.txt"), dir.file("dangling.txt"));
    FifoGuard fifo(dir.file("fifo.txt"));
    for (const char* name : {"taken.txt", "dangling.txt", "fifo.txt"}) {
        SCOPED_TRACE(name);
        const FileWrite w = writeNewFile(dir.file(name), "new\n", FileKind::ShareNote);
        EXPECT_EQ(w.error, FileError::Exists) << w.why;
        EXPECT_EQ(w.reason(), "it is there already");
    }
    EXPECT_EQ(textOf(dir.file("taken.txt")), "old");
    EXPECT_FALSE(fs::exists(outside.file("not-there-yet.txt")));
    EXPECT_FALSE(fifo.freed());
    {
        FileSizeLimit full(8);
        const FileWrite w = writeNewFile(dir.file("share.png"), std::string(4096, 'p'), FileKind::Picture);
        EXPECT_EQ(w.error, FileError::NoRoom) << w.why;
    }
    ASSERT_TRUE(writeNewFile(dir.file("note.txt"), "new\n", FileKind::ShareNote));
    EXPECT_EQ(textOf(dir.file("note.txt")), "new\n");
    EXPECT_EQ(writeNewFile(dir.file("big.txt"), std::string(65 * 1024, 'x'), FileKind::ShareNote).error,
              FileError::TooLarge);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"dangling.txt", "fifo.txt", "note.txt", "taken.txt"}));
}

// What a writer killed mid-write left (its temporary file) goes at the next
// start; a running writer's, a FIFO, and any other name stay.
TEST(Files, HalfWrittenFilesOfWritersThatAreGoneAreRemoved) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child), mine = std::to_string(::getpid());
    TempDir dir;
    const std::vector<std::string> leftovers = {"progress-code.txt.part" + gone + "-4242-0",
                                                "music-1.wav.part" + gone + "-7-12"};
    const std::vector<std::string> kept = {
        "progress-code.txt.part" + mine + "-4242-0",  // this process is writing it
        "screenshot.png.part1-1-0",                   // a process that runs
        "a.part" + gone,                              // not a temporary name of the writer's
        "a.part" + gone + "-1-0.txt",
        "prefs.sqlite3.before-code.part",             // the store's own, settled by the store
        "progress-code.txt",
    };
    for (const std::string& name : leftovers) writeBytes(dir.file(name), {'x'});
    for (const std::string& name : kept) writeBytes(dir.file(name), {'x'});
    ASSERT_EQ(::mkfifo(dir.file("fifo.part" + gone + "-1-0").c_str(), 0644), 0);
    EXPECT_EQ(removeLeftoverParts(dir.path()), 2);
    std::vector<std::string> expected = kept;
    expected.push_back("fifo.part" + gone + "-1-0");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(removeLeftoverParts(dir.file("no-such-folder")), 0);
}

TEST(Files, AnAppendGoesOnlyToARegularFileAndNeverLeavesHalfARecord) {
    TempDir dir, outside;
    const std::string log = dir.file("events.jsonl");
    ASSERT_TRUE(appendToFile(log, "{\"a\":1}\n"));
    ASSERT_TRUE(appendToFile(log, "{\"b\":2}\n"));
    EXPECT_EQ(textOf(log), "{\"a\":1}\n{\"b\":2}\n");
    {
        FileSizeLimit full(20);  // half of the next line fits
        const FileWrite w = appendToFile(log, "{\"c\":3}\n");
        EXPECT_EQ(w.error, FileError::NoRoom) << w.why;
    }
    EXPECT_EQ(textOf(log), "{\"a\":1}\n{\"b\":2}\n") << "half a record was left";

    const std::string victim = outside.file("elsewhere.jsonl");
    writeBytes(victim, {'k'});
    fs::create_symlink(victim, dir.file("linked.jsonl"));
    EXPECT_EQ(appendToFile(dir.file("linked.jsonl"), "x\n").error, FileError::NotRegular);
    EXPECT_EQ(textOf(victim), "k");
    FifoGuard fifo(dir.file("fifo.jsonl"));
    EXPECT_EQ(appendToFile(dir.file("fifo.jsonl"), "x\n").error, FileError::NotRegular);
    EXPECT_FALSE(fifo.freed());
}

}  // namespace
}  // namespace qw
