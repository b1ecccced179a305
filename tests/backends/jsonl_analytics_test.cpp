// Desktop analytics: one JSON line per event in analytics.jsonl, the names
// exactly as given, the file moved aside before it passes its limit, and
// nothing but a regular file written, never half a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backends/jsonl_analytics.h"
#include "backends/temp_dir.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
}

TEST(JsonlAnalytics, EachEventIsOneLineWithItsTimeNameAndParameters) {
    test::TempDir dir;
    Log log;
    JsonlAnalytics a(log, dir.path());
    a.logEvent("RateUs Yes Presssed");
    a.logEvent("CompletePuzzle", "Number", 4);
    a.logEvent("quote \" and\nline");
    const auto l = lines(dir.file("analytics.jsonl"));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0]["name"], "RateUs Yes Presssed");
    EXPECT_TRUE(l[0]["parameters"].is_object() && l[0]["parameters"].empty());
    EXPECT_EQ(l[1]["name"], "CompletePuzzle");
    EXPECT_EQ(l[1]["parameters"]["Number"], 4);
    EXPECT_EQ(l[2]["name"], "quote \" and\nline");
    EXPECT_EQ(l[0]["time"].get<std::string>().size(), 19u);  // 2026-12-24T12:34:56
    EXPECT_TRUE(log.lines().empty());
}

TEST(JsonlAnalytics, TheFileMovesAsideBeforeItPassesItsLimit) {
    test::TempDir dir;
    Log log;
    JsonlAnalytics a(log, dir.path(), 400);
    for (int i = 0; i < 20; ++i) a.logEvent("LoadingPuzzle", "Number", i);
    EXPECT_LE(fs::file_size(dir.file("analytics.jsonl")), 400u);
    EXPECT_LE(fs::file_size(dir.file("analytics.1.jsonl")), 400u);
    const auto now = lines(dir.file("analytics.jsonl"));
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.back()["parameters"]["Number"], 19);  // nothing new is lost
    EXPECT_EQ(JsonlAnalytics::kMaxBytes, 1024u * 1024u);
}

TEST(JsonlAnalytics, AnUnwritableFolderGivesOneLineNotOnePerEvent) {
    test::TempDir dir;
    std::ofstream(dir.file("blocked")) << "a file where the folder should be";
    Log log;
    JsonlAnalytics a(log, dir.file("blocked"));
    for (int i = 0; i < 5; ++i) a.logEvent("LoadingPuzzle");
    EXPECT_EQ(log.lines().size(), 1u);
}

// A FIFO under the file's name (no frame would ever be drawn) or a link out
// of the folder is refused at once with one line; nothing is written through.
TEST(JsonlAnalytics, OnlyARegularFileInTheFolderIsWritten) {
    test::TempDir dir, outside;
    const std::string victim = outside.file("theirs.jsonl");
    std::ofstream(victim) << "theirs\n";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link out of the folder");
        fs::remove(dir.file("analytics.jsonl"));
        std::unique_ptr<test::FifoGuard> guard;
        if (fifo) guard = std::make_unique<test::FifoGuard>(dir.file("analytics.jsonl"));
        else fs::create_symlink(victim, dir.file("analytics.jsonl"));
        Log log;
        JsonlAnalytics a(log, dir.path());
        for (int i = 0; i < 3; ++i) a.logEvent("LoadingPuzzle", "Number", i);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(fifo ? "it is a FIFO" : "symbolic link"), std::string::npos) << log.lines()[0];
        if (guard) {
            EXPECT_FALSE(guard->freed()) << "an event waited on the FIFO";
        }
    }
    std::ifstream in(victim);
    std::stringstream theirs;
    theirs << in.rdbuf();
    EXPECT_EQ(theirs.str(), "theirs\n");
}

// A disk that fills up in the middle of a line: the line goes whole, and the
// file still reads line by line once there is room again.
TEST(JsonlAnalytics, AFullDiskLeavesNoHalfLine) {
    test::TempDir dir;
    Log log;
    JsonlAnalytics a(log, dir.path());
    a.logEvent("LoadingPuzzle", "Number", 1);
    const auto size = fs::file_size(dir.file("analytics.jsonl"));
    {
        test::FileSizeLimit full(size + 10);
        a.logEvent("LoadingPuzzle", "Number", 2);
    }
    EXPECT_EQ(fs::file_size(dir.file("analytics.jsonl")), size);
    a.logEvent("LoadingPuzzle", "Number", 3);
    const auto l = lines(dir.file("analytics.jsonl"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1]["parameters"]["Number"], 3);
}

}  // namespace
}  // namespace qw
