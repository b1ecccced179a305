// The player is told, once and in the game's words, when progress cannot be
// saved just now: the real game on a store that a newer version wrote, and on
// a disk that is full.
#include "game/save_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backends/headless/headless_runtime.h"
#include "backends/screen_query.h"
#include "backends/store/fault_vfs.h"
#include "backends/temp_dir.h"
#include "engine/ui/events.h"
#include "game/game_manager.h"
#include "game/gallery_menu.h"
#include "game/hint_economy.h"
#include "game/player_settings.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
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

// The real game over a save that a newer version wrote.
struct OnANewerSave {
    test::TempDir dir;
    bool written = (writeNewerStore(dir.path()), true);
    HeadlessRuntime rt{inFolder(dir)};
};

TEST(SaveNotice, ANewerVersionsSaveIsToldOnceAndItsHintsShow) {
    OnANewerSave game;
    HeadlessRuntime& rt = game.rt;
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
    rt.advance(7);  // read the hint at leisure: the notice waits under its panel
    ASSERT_TRUE(test::press(rt, "Close"));
    rt.advance(1);
    EXPECT_EQ(timesShown(rt.scene(), told), 1) << "still there once the hint panel is closed";
    ASSERT_TRUE(test::press(rt, "Save notice"));
    rt.frames(1);
    EXPECT_EQ(timesShown(rt.scene(), told), 0);
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}

// While it shows, the player can still read which puzzle this is and what it asks.
TEST(SaveNotice, LeavesEveryPuzzlesNumberAndQuestionInView) {
    OnANewerSave game;
    HeadlessRuntime& rt = game.rt;
    ASSERT_EQ(rt.boot(), "");
    rt.frames(2);
    Scene& scene = rt.scene();
    const GameObject* notice = scene.find("Main/Canvas/SaveNotice");
    ASSERT_TRUE(notice && isVisible(scene, *notice));
    const ScreenRect n = screenRect(scene, *notice);
    for (int p = 1; p <= static_cast<int>(puzzleCatalog().size()); ++p) {
        const ObjectId puzzle = test::settleOnPuzzle(rt, p);
        std::vector<std::string> names = test::questionLabels(p);
        names.push_back("Number");
        for (const std::string& name : names) {
            const GameObject* text = scene.find(name, puzzle);
            ASSERT_TRUE(text) << "puzzle " << p << " has no " << name;
            const ScreenRect t = screenRect(scene, *text);
            EXPECT_FALSE(overlap(n, t)) << "puzzle " << p << ": the notice (" << n.y0 << " to " << n.y1
                                        << ") lies over " << name << " (" << t.y0 << " to " << t.y1 << ")";
        }
    }
}

// A panel the player opens while the notice shows comes over it whole.
TEST(SaveNotice, LiesUnderEveryPanelThePlayerOpens) {
    struct Case {
        const char* panel;
        void (*open)(Scene&, ObjectId managers);
    };
    const Case cases[] = {
        {"Main/Canvas/HintShowPanel",
         [](Scene& s, ObjectId) { s.getComponent<HintEconomy>(GameManager::instance->gameObjectId())->onHint(); }},
        {"Main/Canvas/MenuPanel",
         [](Scene& s, ObjectId) { s.getComponent<GalleryMenu>(GameManager::instance->gameObjectId())->onMenu(); }},
        {"Main/Canvas/GalleryPanel",
         [](Scene& s, ObjectId) { s.getComponent<GalleryMenu>(GameManager::instance->gameObjectId())->onGallery(); }},
        {"Main/Canvas/ProgressPanel",
         [](Scene& s, ObjectId m) { s.getComponent<PlayerSettings>(m)->onMoveProgress(); }},
    };
    for (const Case& c : cases) {
        OnANewerSave game;
        HeadlessRuntime& rt = game.rt;
        ASSERT_EQ(rt.boot(), "");
        rt.advance(1);  // the first puzzle is in; the notice has most of its time left
        Scene& scene = rt.scene();
        const GameObject* settings = scene.find("Main/Managers/PlayerSettings");
        const GameObject* panel = scene.find(c.panel);
        ASSERT_TRUE(settings && panel) << c.panel;
        c.open(scene, settings->id());
        rt.advance(0.8);
        const std::string told = SaveNotice::message(SaveTrouble::NewerVersion);
        const std::vector<ShownText> shown = visibleTexts(scene);  // in drawing order
        size_t noticeAt = shown.size();
        std::vector<size_t> panelAt;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].text == told) noticeAt = i;
            for (ObjectId o = shown[i].object; o; o = scene.get(o)->parent())
                if (o == panel->id()) panelAt.push_back(i);
        }
        ASSERT_LT(noticeAt, shown.size()) << c.panel << ": the notice went before the panel was up";
        ASSERT_FALSE(panelAt.empty()) << c.panel << " shows no text";
        for (size_t i : panelAt)
            EXPECT_LT(noticeAt, i) << c.panel << ": the notice is drawn over " << shown[i].text;
    }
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
