// Desktop analytics: one JSON line per event in analytics.jsonl, the names
// exactly as given, and the file moved aside before it passes its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backends/jsonl_analytics.h"
#include "backends/temp_dir.h"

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

}  // namespace
}  // namespace qw
