// A new puzzle is a catalogue row and a template: nothing else in the game
// names a puzzle, so with the two (a fixture here, never shipped) the game
// counts it, leads the player to it and plays it like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "backends/temp_dir.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "support/test_support.h"

namespace qw {
namespace {

constexpr PuzzleInfo kExtra{.number = 79,
                            .hint = "A piano has keys, and no lock opens with them.",
                            .completion = "You played that one by ear!",
                            .family = Family::Typed,
                            .answer = AnswerKind::ExactText};

// The game's assets with the fixture's template beside the shipped ones.
std::string assetsWithTheExtraTemplate(const test::TempDir& dir) {
    namespace fs = std::filesystem;
    const fs::path source = QW_SOURCE_ASSETS;
    fs::copy(source, dir.path(), fs::copy_options::recursive);
    fs::copy_file(source.parent_path() / "tests/fixtures/extra_puzzle/P79.json", fs::path(dir.path()) / "LEVELS/P79.json");
    return dir.path();
}

TEST(NewPuzzle, ARowAndATemplateAreAllTheGameNeedsToPlayIt) {
    test::TempDir assets;
    HeadlessRuntime rt(HeadlessOptions{assetsWithTheExtraTemplate(assets), "", true, true});
    // The player stands on the last shipped puzzle with two hints to skip it.
    rt.prefs().setInt(keys::kPuzzleNumber, static_cast<int>(puzzleCatalog().size()));
    rt.prefs().setInt(keys::unlocked(static_cast<int>(puzzleCatalog().size())), 1);
    rt.prefs().setInt(keys::kHintKey, 2);
    registerPuzzleControllers(rt.engine().types(), std::span(&kExtra, 1));
    ASSERT_EQ(rt.boot(), "");
    rt.advance(1);
    EXPECT_EQ(Progress(rt.scene()).count(), 79);

    ASSERT_TRUE(test::press(rt, "Skip"));
    rt.advance(2.5);
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.loadedPuzzleNumber(), 79);
    EXPECT_EQ(rt.prefs().getInt(keys::unlocked(79), 0), 1);
    EXPECT_EQ(gm.HintText(), kExtra.hint) << "its hint is the row's";

    ASSERT_TRUE(test::press(rt, "Type your answer"));
    rt.type("piano");
    rt.enter();
    rt.advance(5);
    EXPECT_EQ(rt.prefs().getInt(keys::completed(79), 0), 1);
    EXPECT_EQ(gm.CompletionText(), kExtra.completion);
    // It is the last puzzle now: there is nothing after it to open.
    EXPECT_FALSE(Progress(rt.scene()).advance());
    EXPECT_EQ(rt.prefs().getInt(keys::unlocked(80), 0), 0);
}

TEST(NewPuzzle, ATemplateWithoutItsRowIsNoPuzzle) {
    test::TempDir assets;
    HeadlessRuntime rt(HeadlessOptions{assetsWithTheExtraTemplate(assets), "", true, true});
    rt.prefs().setInt(keys::kPuzzleNumber, 79);
    ASSERT_EQ(rt.boot(), "");
    rt.advance(1);
    EXPECT_EQ(Progress(rt.scene()).count(), static_cast<int>(puzzleCatalog().size()));
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), static_cast<int>(puzzleCatalog().size()))
        << "a stored number past the catalogue is brought back to its last puzzle";
}

}  // namespace
}  // namespace qw
