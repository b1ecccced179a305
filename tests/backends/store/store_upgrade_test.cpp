// Stores written by the game before it kept a record of each solve (store
// version 1, tests/fixtures/store-v1) come up to the current version in one
// step that keeps every value; a step that fails leaves the file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "backends/store/sqlite_store.h"
#include "backends/temp_dir.h"
#include "platform/prefs_keys.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;

const char* const kFixtures[] = {"early", "switches", "rated"};

std::string fixture(const char* name) {
    return (fs::path(QW_SOURCE_ASSETS).parent_path() / "tests/fixtures/store-v1" / (std::string(name) + ".sqlite3"))
        .string();
}

// Every row of a query as "a|b|c" lines, in order.
std::string rows(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "(cannot open)";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        out = std::string("(") + sqlite3_errmsg(db) + ")";
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* t = sqlite3_column_text(stmt, c);
                out += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            out += "\n";
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

constexpr const char* kAllPrefs = "SELECT key, type, int_value, text_value FROM prefs ORDER BY key";
constexpr const char* kCompleted =
    "SELECT CAST(substr(key, 13, length(key) - 23) AS INTEGER) AS n FROM prefs"
    " WHERE key LIKE 'PuzzleNumber%IsCompleted' AND int_value = 1 ORDER BY n";

TEST(StoreUpgrade, EachVersionOneFixtureComesUpKeepingEveryValue) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string path = dir.file(SqlitePreferenceStore::kFileName);
        fs::copy_file(fixture(name), path);
        ASSERT_EQ(rows(path, "PRAGMA user_version"), "1\n") << "the fixture is no longer a version-1 store";
        const std::string before = rows(path, kAllPrefs), solved = rows(path, kCompleted);
        ASSERT_NE(solved, "") << "every fixture has solved puzzles";

        Log log;
        {
            auto store = SqlitePreferenceStore::open(dir.path(), log);
            EXPECT_TRUE(store->persistent());
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            // The records of the puzzles solved before: known solved, time and hints unknown.
            std::string recorded;
            for (const SolveRecord& r : store->solveRecords()) {
                recorded += std::to_string(r.puzzle) + "\n";
                EXPECT_EQ(r.solvedAt, "") << r.puzzle;
                EXPECT_EQ(r.hints, -1) << r.puzzle;
            }
            EXPECT_EQ(recorded, solved);
            EXPECT_EQ(store->getInt(keys::kPuzzleNumber, -1), std::stoi(rows(path, "SELECT int_value FROM prefs WHERE key = 'PuzzleNumber'")));
        }
        EXPECT_EQ(rows(path, "PRAGMA user_version"), std::to_string(SqlitePreferenceStore::kSchemaVersion) + "\n");
        EXPECT_EQ(rows(path, kAllPrefs), before) << "a value changed on the way up";
        EXPECT_EQ(rows(path, "SELECT puzzle FROM solved ORDER BY puzzle"), solved);

        // And the upgraded store records new solves, the first one only, across a reopening.
        {
            auto store = SqlitePreferenceStore::open(dir.path(), log);
            store->recordSolve({40, "2026-12-24 13:05", 2});
            store->recordSolve({40, "2026-12-25 09:00", 0});
        }
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        const auto records = store->solveRecords();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back(), (SolveRecord{40, "2026-12-24 13:05", 2}));
        EXPECT_TRUE(log.lines().empty());
    }
}

// A version-1 file that a person has added a table named like ours to: the
// step cannot run. Nothing of it is written, the log says so, and the game
// plays on with what the file holds.
TEST(StoreUpgrade, AFailedUpgradeLeavesTheVersionOneFileAsItWas) {
    TempDir dir;
    const std::string path = dir.file(SqlitePreferenceStore::kFileName);
    fs::copy_file(fixture("rated"), path);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE solved (note TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::vector<char> bytes = readBytes(path);
    const std::string before = rows(path, kAllPrefs);
    Log log;
    {
        auto store = SqlitePreferenceStore::open(dir.path(), log);
        EXPECT_FALSE(store->persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("could not be brought from store version 1 to " +
                                 std::to_string(SqlitePreferenceStore::kSchemaVersion)))
            << log.lines()[0];
        EXPECT_TRUE(log.contains("the file is left as it was")) << log.lines()[0];
        EXPECT_EQ(store->getInt(keys::kHintKey, 0), 7) << "the progress is still read";
        EXPECT_EQ(store->getString(keys::kRateUsPressed, ""), "true");
        store->setInt(keys::kHintKey, 8);
        EXPECT_EQ(store->getInt(keys::kHintKey, 0), 8);
    }
    EXPECT_EQ(readBytes(path), bytes) << "the version-1 file changed";
    EXPECT_EQ(rows(path, "PRAGMA user_version"), "1\n");
    EXPECT_EQ(rows(path, kAllPrefs), before);
}

}  // namespace
}  // namespace qw
