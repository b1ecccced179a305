// The player is told, once and in the game's words, when progress cannot be
// saved just now: the real game on a store that a newer version wrote, and on
// a disk that is full.
#include "game/save_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backends/headless/headless_runtime.h"
#include "backends/headless/screen_query.h"
#include "backends/store/fault_vfs.h"
#include "backends/temp_dir.h"
#include "support/test_support.h"

namespace qw {
namespace {

int timesShown(const Scene& scene, const std::string& text) {
    int n = 0;
    for (const ShownText& t : visibleTexts(scene)) n += t.text == text;
    return n;
}

// The real game over a data folder of its own.
HeadlessOptions inFolder(const test::TempDir& dir) {
    HeadlessOptions o;
    o.dataDir = dir.path();
    return o;
}

void writeNewerStore(const std::string& dir) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER,"
                           " text_value TEXT); INSERT INTO prefs VALUES ('HintKey', 'int', 30, NULL);"
                           " PRAGMA user_version = 99",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(SaveNotice, ANewerVersionsSaveIsToldOnceAndItsHintsShow) {
    test::TempDir dir;
    writeNewerStore(dir.path());
    HeadlessRuntime rt(inFolder(dir));
    ASSERT_EQ(rt.boot(), "");
    rt.frames(2);
    const std::string told = SaveNotice::message(SaveTrouble::NewerVersion);
    EXPECT_EQ(timesShown(rt.scene(), told), 1);
    EXPECT_EQ(timesShown(rt.scene(), "30"), 1) << "the hint counter reads the newer save";
    rt.advance(7);
    EXPECT_EQ(timesShown(rt.scene(), told), 0) << "it goes by itself";
    ASSERT_TRUE(test::press(rt, "Hint"));  // spends a hint: another set that is not saved
    rt.advance(1);
    EXPECT_EQ(timesShown(rt.scene(), told), 0) << "told once";
}

TEST(SaveNotice, AFullDiskIsToldWhenASetFailsAndATapPutsItAway) {
    test::TempDir dir;
    test::FaultVfs vfs;  // the store's connection goes through it from the start
    HeadlessRuntime rt(inFolder(dir));
    ASSERT_EQ(rt.boot(), "");
    rt.advance(1);
    const std::string told = SaveNotice::message(SaveTrouble::StorageFull);
    EXPECT_EQ(timesShown(rt.scene(), told), 0);
    vfs.failWrites(vfs.writes() + 1, 1000000, SQLITE_FULL, ENOSPC);
    ASSERT_TRUE(test::press(rt, "Hint"));
    rt.advance(1);
    EXPECT_EQ(rt.prefs().getInt("HintKey", 2), 1) << "the hint is spent in memory";
    EXPECT_EQ(timesShown(rt.scene(), told), 1);
    ASSERT_TRUE(test::press(rt, "Save notice"));
    rt.frames(1);
    EXPECT_EQ(timesShown(rt.scene(), told), 0);
}

TEST(SaveNotice, EachReasonHasItsOwnWords) {
    EXPECT_EQ(SaveNotice::message(SaveTrouble::None), "");
    const SaveTrouble reasons[] = {SaveTrouble::StorageFull, SaveTrouble::ReadOnly, SaveTrouble::NewerVersion,
                                   SaveTrouble::Unavailable};
    for (SaveTrouble a : reasons)
        for (SaveTrouble b : reasons) EXPECT_EQ(a == b, SaveNotice::message(a) == SaveNotice::message(b));
}

}  // namespace
}  // namespace qw
