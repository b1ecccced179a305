/*
 * Checks the desktop's way of sharing, which copies the file into an outbox folder and writes the
 * subject and message into a text file beside it. Each test shares through the fixture's sheet and
 * then reads the folder back from disk, so it judges the files themselves as well as the returned
 * bool. A copy's name is a time stamp and the file's own name, with a number added when that name
 * is taken. A refused share leaves the outbox empty and gives its reason in the log and to
 * onRefused.
 */
#include "backends/desktop/outbox_share.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "backends/temp_dir.h"
#include "platform/files.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Sorted because a directory is listed in no particular order; a copy then comes just before its
// text file, whose name is the same with .txt added. The outbox may not exist before the first
// share, and iterating a missing folder would throw, so that case gives an empty list.
std::vector<std::string> outboxFiles(const OutboxShareSheet& sheet) {
    std::vector<std::string> names;
    if (!fs::exists(sheet.outboxPath())) return names;
    for (const auto& e : fs::directory_iterator(sheet.outboxPath())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string text(const std::string& path) {
    const std::vector<char> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The sheet is built from the folder and the log, so it must be declared after both. Each test
// gets a new fixture, and with it an empty folder and log.
class OutboxShareTest : public testing::Test {
protected:
    TempDir dir_;
    Log log_;
    OutboxShareSheet sheet_{log_, dir_.path()};
};

TEST_F(OutboxShareTest, CopiesTheFileAndWritesTheMessageBesideIt) {
    // The zero byte in the middle would cut short a copy that treated the file as text.
    const std::vector<char> png = {'\x89', 'P', 'N', 'G', '\0', '\x01', '\x02'};
    writeBytes(dir_.file("screenshot.png"), png);
    ASSERT_TRUE(sheet_.share({dir_.file("screenshot.png"), "Quizzlewick", "Can you solve this?"}));

    const std::vector<std::string> files = outboxFiles(sheet_);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(beginsWithFileStamp(files[0])) << files[0];
    // The stamp and its underscore take 20 characters, as in 2027-01-01_12-11-19_, so the shared
    // file's own name starts at index 20.
    EXPECT_EQ(files[0].substr(20), "screenshot.png") << files[0];
    EXPECT_EQ(files[1], files[0] + ".txt");
    EXPECT_TRUE(readBytes(sheet_.outboxPath() + files[0]) == png);
    EXPECT_EQ(text(sheet_.outboxPath() + files[1]), "Subject: Quizzlewick\n\nCan you solve this?\n");
    EXPECT_TRUE(readBytes(dir_.file("screenshot.png")) == png);  // the original stays
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find(files[0]), std::string::npos) << log_.lines()[0];
}

// A share that does not reach the outbox for lack of room, whether the copy
// or the game's own picture could not be written, is told as the disk being
// full; anything else with its reason. Nothing half-written is left.
TEST_F(OutboxShareTest, AFullDiskIsToldToThePlayer) {
    std::vector<std::pair<std::string, bool>> told;
    sheet_.onRefused = [&](const std::string& why, bool noRoom) { told.emplace_back(why, noRoom); };
    writeBytes(dir_.file("screenshot.png"), std::vector<char>(4096, 'p'));
    {
        // The picture is 4096 bytes and was written before the limit, so it is the copy that
        // fails, at 1024 bytes. The system calls this "File too large", and it still has to be
        // told as lack of room. The limit ends with the block, before the next share.
        test::FileSizeLimit full(1024);
        EXPECT_FALSE(sheet_.share({dir_.file("screenshot.png"), "Quizzlewick", "Can you solve this?"}));
    }
    EXPECT_TRUE(outboxFiles(sheet_).empty());
    EXPECT_FALSE(sheet_.share({dir_.file("missing.png"), "Quizzlewick", "Can you solve this?"}));
    // Stands for the game failing to write its picture before there was anything to share; the
    // flag is handed on as given.
    sheet_.notShared("cannot write screenshot.png (No space left on device)", true);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[0].second) << told[0].first;
    EXPECT_NE(told[0].first.find("File too large"), std::string::npos) << told[0].first;
    EXPECT_FALSE(told[1].second) << told[1].first;
    EXPECT_NE(told[1].first.find("No such file"), std::string::npos) << told[1].first;
    EXPECT_TRUE(told[2].second);
}

TEST_F(OutboxShareTest, SharesInTheSameSecondKeepEveryCopy) {
    writeBytes(dir_.file("a.png"), {'1'});
    ASSERT_TRUE(sheet_.share({dir_.file("a.png"), "s", "one"}));
    // The source changes between the shares, so a copy that replaced an earlier one would leave a
    // digit missing below.
    writeBytes(dir_.file("a.png"), {'2'});
    ASSERT_TRUE(sheet_.share({dir_.file("a.png"), "s", "two"}));
    writeBytes(dir_.file("a.png"), {'3'});
    ASSERT_TRUE(sheet_.share({dir_.file("a.png"), "s", "three"}));

    std::vector<char> contents;
    for (const std::string& name : outboxFiles(sheet_)) {
        if (name.ends_with(".txt")) continue;
        EXPECT_TRUE(beginsWithFileStamp(name)) << name;
        const std::string rest = name.substr(20);
        // Any of the three names will do for each copy: if the second turns over between two
        // shares, the later one has a new stamp and needs no number.
        EXPECT_TRUE(rest == "a.png" || rest == "a-2.png" || rest == "a-3.png") << name;
        contents.push_back(readBytes(sheet_.outboxPath() + name).at(0));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<char>{'1', '2', '3'}));
    // Three copies and three text files.
    EXPECT_EQ(outboxFiles(sheet_).size(), 6u);
}

// A saved screenshot's name already begins with its time: the outbox keeps
// that one name, stamped once, in characters every disk takes.
TEST_F(OutboxShareTest, AScreenshotKeepsItsOwnStampedName) {
    const std::string shot = "2027-01-01_12-11-19_screenshot.png";
    writeBytes(dir_.file(shot), {'1'});
    ASSERT_TRUE(sheet_.share({dir_.file(shot), "Quizzlewick", "t"}));
    writeBytes(dir_.file(shot), {'2'});
    ASSERT_TRUE(sheet_.share({dir_.file(shot), "Quizzlewick", "t"}));
    // The numbered copy sorts first because '-' comes before '.' in ASCII.
    EXPECT_EQ(outboxFiles(sheet_),
              (std::vector<std::string>{"2027-01-01_12-11-19_screenshot-2.png", "2027-01-01_12-11-19_screenshot-2.png.txt",
                                        "2027-01-01_12-11-19_screenshot.png", "2027-01-01_12-11-19_screenshot.png.txt"}));
    writeBytes(dir_.file("screenshot.png"), {'3'});
    ASSERT_TRUE(sheet_.share({dir_.file("screenshot.png"), "Quizzlewick", "t"}));
    for (const std::string& name : outboxFiles(sheet_)) {
        EXPECT_EQ(name.find_first_of("\\:*?\"<>|"), std::string::npos) << name;
        EXPECT_TRUE(beginsWithFileStamp(name)) << name;
        // Looks for an underscore after the first stamp. The plain name has none of its own, so
        // one found there would come from a second stamp.
        EXPECT_EQ(name.find("_", 20), std::string::npos) << "stamped twice: " << name;
    }
}

TEST_F(OutboxShareTest, TextAloneNeedsNoFile) {
    ASSERT_TRUE(sheet_.share({"", "Quizzlewick", "Try it"}));
    const std::vector<std::string> files = outboxFiles(sheet_);
    // With an empty path there is nothing to copy, so the message file is the only one.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(text(sheet_.outboxPath() + files[0]), "Subject: Quizzlewick\n\nTry it\n");
}

TEST_F(OutboxShareTest, RefusesWhatIsNotARegularFileWithOneLine) {
    fs::create_directory(dir_.file("folder.png"));
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does
    // here, so a share that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(dir_.file("pipe.png").c_str(), 0600), 0);
    struct Refusal {
        std::string file, reason;
    };
    const Refusal refusals[] = {
        {dir_.file("missing.png"), "No such file"},
        {dir_.file("folder.png"), "not a regular file"},
        {dir_.file("pipe.png"), "not a regular file"},  // and opening it does not hang
    };
    for (const Refusal& r : refusals) {
        // Emptied for each refusal, so that the one line counted below belongs to this file.
        log_.clear();
        EXPECT_FALSE(sheet_.share({r.file, "s", "t"})) << r.file;
        ASSERT_EQ(log_.lines().size(), 1u) << r.file;
        EXPECT_NE(log_.lines()[0].find(r.file), std::string::npos) << log_.lines()[0];
        EXPECT_NE(log_.lines()[0].find(r.reason), std::string::npos) << log_.lines()[0];
    }
    EXPECT_TRUE(outboxFiles(sheet_).empty());
}

}  // namespace
}  // namespace qw
