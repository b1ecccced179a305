// A puzzle author's loop on a running game (the desktop's --watch, driven
// here by hand on the headless runtime over a copy of the assets): a saved
// template shows, a broken one shows what is wrong over the last good screen
// and the game plays on, the next good save brings the puzzle back; progress
// stays as it was throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/screen_query.h"
#include "engine/file_watch.h"
#include "game/boot.h"
#include "game/game_manager.h"
#include "game/live_reload.h"
#include "platform/prefs_keys.h"
#include "support/test_support.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

// A copy of the game's assets to edit, gone afterwards.
struct AssetCopy {
    fs::path dir;
    AssetCopy() {
        std::string pattern = (fs::temp_directory_path() / "qw-live-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::copy(QW_SOURCE_ASSETS, dir / "assets", fs::copy_options::recursive);
        dir /= "assets";
    }
    ~AssetCopy() {
        std::error_code ec;
        fs::remove_all(dir.parent_path(), ec);
    }
    std::string read(const std::string& file) const {
        std::ifstream in(dir / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }
    // Replaces the one `from` in the file by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = read(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << file << " has " << from << " more than once";
        write(file, text.replace(at, from.size(), to));
    }
};

bool shows(HeadlessRuntime& rt, const std::string& text) {
    const auto texts = visibleTexts(rt.scene());
    return std::any_of(texts.begin(), texts.end(), [&](const ShownText& t) { return t.text == text; });
}
bool showsPart(HeadlessRuntime& rt, const std::string& part) {
    const auto texts = visibleTexts(rt.scene());
    return std::any_of(texts.begin(), texts.end(), [&](const ShownText& t) { return t.text.find(part) != std::string::npos; });
}

class LiveReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.assetsDir = assets.dir.string();
        rt = std::make_unique<HeadlessRuntime>(o);
        rt->prefs().setInt(keys::kPuzzleNumber, 4);
        rt->prefs().setInt(keys::kHintKey, 5);
        rt->prefs().setInt(keys::completed(2), 1);
        ASSERT_EQ(rt->boot(), "");
        rt->advance(1.5);
        ASSERT_TRUE(shows(*rt, kQuestion));
        GameObject* main = rt->scene().find("Main");
        ASSERT_NE(main, nullptr);
        live = std::make_unique<LiveReload>(rt->scene(), rt->engine().loader(), main->id(), kMainScene);
    }
    void TearDown() override {
        // Progress is the store's: no reload touched it.
        if (!rt) return;
        EXPECT_EQ(rt->prefs().getInt(keys::kPuzzleNumber, 0), 4);
        EXPECT_EQ(rt->prefs().getInt(keys::kHintKey, 0), 5);
        EXPECT_EQ(rt->prefs().getInt(keys::completed(2), 0), 1);
        live.reset();
        rt.reset();
    }
    // What a watching desktop does on its next look, then half a second of play.
    bool lookAndPlay() {
        const bool changed = live->look();
        rt->advance(0.5);
        return changed;
    }

    static constexpr const char* kQuestion = "How many triangles can you find in this picture?";
    AssetCopy assets;
    std::unique_ptr<HeadlessRuntime> rt;
    std::unique_ptr<LiveReload> live;
};

TEST_F(LiveReloadTest, ASavedPuzzleIsOnScreenHalfASecondLaterFreshlyStarted) {
    EXPECT_FALSE(lookAndPlay()) << "nothing was saved";
    rt->type("12");  // the player had typed something: a fresh start forgets it
    rt->frames(2);
    assets.edit("LEVELS/P4.json", kQuestion, "How many squares now?");
    EXPECT_TRUE(lookAndPlay());
    EXPECT_TRUE(shows(*rt, "How many squares now?"));
    EXPECT_FALSE(shows(*rt, kQuestion));
    EXPECT_FALSE(shows(*rt, "12"));
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 4);
    EXPECT_EQ(live->card(), ObjectId{});
    // Looking again finds nothing new.
    EXPECT_FALSE(lookAndPlay());
}

TEST_F(LiveReloadTest, ABrokenSaveShowsItsFaultOverTheLastGoodScreenAndTheNextGoodSaveBringsThePuzzleBack) {
    // A field of the wrong kind: the loader's message names the file, the place and the fault.
    assets.edit("LEVELS/P4.json", "\"fontSize\": 58", "\"fontSize\": \"big\"");
    EXPECT_TRUE(lookAndPlay());
    ASSERT_TRUE(live->fault().has_value());
    EXPECT_EQ(live->fault()->file, "LEVELS/P4.json");
    EXPECT_EQ(live->fault()->at, "children[1].components[0].fontSize");
    EXPECT_TRUE(showsPart(*rt, "LEVELS/P4.json\nat children[1].components[0].fontSize\n")) << "no card";
    EXPECT_TRUE(showsPart(*rt, "Label.fontSize"));
    EXPECT_TRUE(shows(*rt, kQuestion)) << "the last good screen is gone";
    if (std::getenv("QW_SCREENSHOTS")) {
        EXPECT_TRUE(rt->screenshot(test::outputPath("live-reload-card.png")));
    }
    // The game still runs and answers presses.
    EXPECT_TRUE(test::press(*rt, "Menu"));
    rt->advance(1);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 4);
    rt->engine().nextInput().back = true;  // and closes the menu again
    rt->advance(1);

    // Half written: the JSON ends early. The card says so, with the place.
    assets.write("LEVELS/P4.json", assets.read("LEVELS/P4.json").substr(0, 300));
    EXPECT_TRUE(lookAndPlay());
    ASSERT_TRUE(live->fault().has_value());
    EXPECT_NE(live->fault()->what.find("malformed JSON"), std::string::npos) << live->fault()->what;
    EXPECT_FALSE(live->fault()->at.empty());
    EXPECT_TRUE(showsPart(*rt, "malformed JSON"));

    // The fix: the puzzle comes back as saved, the card goes.
    AssetCopy fresh;
    std::string good = fresh.read("LEVELS/P4.json");
    good.replace(good.find(kQuestion), std::string(kQuestion).size(), "Fixed and back");
    assets.write("LEVELS/P4.json", good);
    EXPECT_TRUE(lookAndPlay());
    EXPECT_FALSE(live->fault().has_value());
    EXPECT_FALSE(showsPart(*rt, "LEVELS/P4.json"));
    EXPECT_TRUE(shows(*rt, "Fixed and back"));
    EXPECT_EQ(rt->scene().get(live->card()), nullptr);
}

TEST_F(LiveReloadTest, APrefabThePuzzlePlacesAndTheMainSceneCountToo) {
    const std::set<std::string> used = rt->engine().loader().filesOf("LEVELS/P4");
    ASSERT_TRUE(used.count("PREFABS/AnswerBar")) << "puzzle 4 no longer places the answer bar";
    // A prefab broken: the card names the prefab's own file.
    assets.edit("PREFABS/AnswerBar.json", "\"name\": \"AnswerBar\",", "\"name\": \"AnswerBar\", \"colour\": 1,");
    EXPECT_TRUE(lookAndPlay());
    ASSERT_TRUE(live->fault().has_value());
    EXPECT_EQ(live->fault()->file, "PREFABS/AnswerBar.json");
    assets.edit("PREFABS/AnswerBar.json", " \"colour\": 1,", "");
    EXPECT_TRUE(lookAndPlay());
    EXPECT_FALSE(live->fault().has_value());
    EXPECT_TRUE(shows(*rt, kQuestion));

    // The main scene: built again, and the game starts on the stored puzzle.
    const size_t roots = rt->scene().roots().size();
    assets.edit("scenes/main.json", "\"text\": \"Skip\"", "\"text\": \"Pass\"");
    EXPECT_TRUE(lookAndPlay());
    rt->advance(1);
    EXPECT_TRUE(shows(*rt, "Pass"));
    EXPECT_FALSE(shows(*rt, "Skip"));
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 4);
    EXPECT_TRUE(shows(*rt, kQuestion));
    EXPECT_EQ(rt->scene().find("Main")->id(), live->mainRoot());
    // One main scene, not two.
    int mains = 0;
    for (ObjectId r : rt->scene().roots()) mains += rt->scene().get(r) && rt->scene().get(r)->name == "Main";
    EXPECT_EQ(mains, 1);
    rt->advance(2);
    EXPECT_EQ(rt->scene().roots().size(), roots) << "the old scene left something behind, or its banner came twice";
    // A main scene that no longer loads leaves the game running on the old one.
    assets.edit("scenes/main.json", "\"text\": \"Pass\"", "\"text\": 7");
    EXPECT_TRUE(lookAndPlay());
    ASSERT_TRUE(live->fault().has_value());
    EXPECT_EQ(live->fault()->file, "scenes/main.json");
    EXPECT_TRUE(shows(*rt, "Pass"));
    EXPECT_TRUE(showsPart(*rt, "scenes/main.json"));
}

// A main scene saved while the puzzle is broken comes back on the stored
// puzzle, and the card stays for the puzzle's fault until that is fixed.
TEST_F(LiveReloadTest, AMainSceneSavedWhileThePuzzleIsBrokenKeepsTheCardForThePuzzle) {
    assets.edit("LEVELS/P4.json", "\"fontSize\": 58", "\"fontSize\": \"big\"");
    EXPECT_TRUE(lookAndPlay());
    ASSERT_TRUE(live->fault().has_value());
    assets.edit("scenes/main.json", "\"text\": \"Skip\"", "\"text\": \"Pass\"");
    EXPECT_TRUE(lookAndPlay());
    EXPECT_TRUE(shows(*rt, "Pass"));
    ASSERT_TRUE(live->fault().has_value());
    EXPECT_EQ(live->fault()->file, "LEVELS/P4.json");
    EXPECT_TRUE(showsPart(*rt, "LEVELS/P4.json\nat children[1].components[0].fontSize"));
    assets.edit("LEVELS/P4.json", "\"fontSize\": \"big\"", "\"fontSize\": 58");
    EXPECT_TRUE(lookAndPlay());
    EXPECT_FALSE(live->fault().has_value());
    EXPECT_TRUE(shows(*rt, kQuestion));
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 4);
}

// The generators rewrite every template they make: only what changed counts,
// so a run that changed nothing reloads nothing, and one that changed the
// puzzle shows it.
TEST_F(LiveReloadTest, AGeneratorRunCountsForWhatItChanged) {
    const fs::path scripts = fs::path(QW_SOURCE_ASSETS).parent_path() / "scripts";
    const std::string run = "cd '" + scripts.string() + "' && python3 -m levels --out '" + assets.dir.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    EXPECT_FALSE(lookAndPlay()) << "an unchanged rewrite reloaded the screen";
    EXPECT_TRUE(shows(*rt, kQuestion));
}

// The watch itself: a file counts as changed when what it holds differs, when
// it goes away and when it comes back; a touch that changes nothing does not.
TEST(FileWatch, CountsChangedContentsNotTouches) {
    AssetCopy dir;
    const std::string file = (dir.dir / "watched.json").string();
    dir.write("watched.json", "{}");
    FileWatch watch;
    watch.add(file);
    EXPECT_TRUE(watch.changed().empty());
    dir.write("watched.json", "{}");  // rewritten, same bytes
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_TRUE(watch.changed().empty());
    dir.write("watched.json", "{\"a\": 1}");
    EXPECT_EQ(watch.changed(), std::vector<std::string>{file});
    EXPECT_TRUE(watch.changed().empty());
    // Same size and time: not read again (four looks a second at a 330 KB
    // scene would be), so a writer that puts the time back goes unseen.
    const auto time = fs::last_write_time(file);
    dir.write("watched.json", "{\"b\": 1}");
    fs::last_write_time(file, time);
    EXPECT_TRUE(watch.changed().empty()) << "time and size unchanged: not read again";
    fs::remove(file);
    EXPECT_EQ(watch.changed().size(), 1u);
    dir.write("watched.json", "{}");
    EXPECT_EQ(watch.changed().size(), 1u);
}

// Looks come every kInterval of the runtime's clock (a fifth of a second), never between.
TEST_F(LiveReloadTest, LooksComeFiveTimesASecondOfTheRuntimesClock) {
    EXPECT_FALSE(live->tick(10.0));  // the first look: nothing saved yet
    assets.edit("LEVELS/P4.json", kQuestion, "Seen at the next look");
    EXPECT_NEAR(live->dueIn(10.1), LiveReload::kInterval - 0.1, 1e-9);
    EXPECT_FALSE(live->tick(10.1));
    EXPECT_TRUE(live->tick(10.21));
    rt->advance(0.5);
    EXPECT_TRUE(shows(*rt, "Seen at the next look"));
}

}  // namespace
}  // namespace qw
