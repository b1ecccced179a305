// Pictures of the game's screens for a person to look at (written under the
// build folder's test-output), each taken once the screen has settled.
#include <gtest/gtest.h>

#include "game/flow_fixture.h"

namespace qw {
namespace {

using test::FlowGame;

void boot(FlowGame& g, int puzzle, int hints) {
    g.prefs().setInt(keys::kPuzzleNumber, puzzle);
    g.prefs().setInt(keys::kHintKey, hints);
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(0.5);
}

TEST(Screens, PuzzleLoaded) {
    FlowGame g;
    boot(g, 12, 2);
    ASSERT_EQ(g.puzzleScaleX(), 1.f);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_puzzle.png")));
}

TEST(Screens, CompletionPanel) {
    FlowGame g;
    boot(g, 12, 2);
    ASSERT_TRUE(g.solve());
    g.rt.advance(3.6);
    ASSERT_EQ(g.bodyScale(g.gm().Panel), 1.f);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_completion.png")));
}

TEST(Screens, HintPanel) {
    FlowGame g;
    boot(g, 12, 2);
    ASSERT_TRUE(g.press("Hint"));
    g.rt.advance(0.7);
    ASSERT_EQ(g.bodyScale(g.gm().HintShowPanel), 1.f);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_hint.png")));
}

TEST(Screens, FailPanels) {
    FlowGame g;
    boot(g, 12, 0);
    ASSERT_TRUE(g.press("Skip"));
    g.rt.advance(0.7);
    ASSERT_EQ(g.bodyScale(g.gm().SkipFailPanel), 1.f);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_skip_fail.png")));
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.7);
    ASSERT_TRUE(g.press("Hint"));
    g.rt.advance(0.7);
    ASSERT_EQ(g.bodyScale(g.gm().HintFailPanel), 1.f);
    ASSERT_TRUE(g.press("Watch video"));  // no video is ready: the notice pops up
    g.rt.advance(0.6);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_hint_fail.png")));
}

TEST(Screens, GalleryWithMixedStates) {
    FlowGame g;
    for (int n = 1; n <= 9; ++n) g.prefs().setInt(keys::unlocked(n), 1);
    for (int n : {1, 2, 3, 5, 6, 8}) g.prefs().setInt(keys::completed(n), 1);
    boot(g, 9, 2);
    ASSERT_TRUE(g.press("Levels"));
    g.rt.advance(0.5);
    ASSERT_EQ(g.get(g.gm().GalleryPanel)->rect.anchoredPosition.x, 0.f);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_gallery.png")));
}

TEST(Screens, GalleryAfterTheLastPuzzle) {
    FlowGame g;
    for (int n = 1; n <= 78; ++n) g.prefs().setInt(keys::unlocked(n), 1);
    for (int n = 1; n <= 77; ++n) g.prefs().setInt(keys::completed(n), 1);
    boot(g, 78, 2);
    ASSERT_TRUE(g.solveAndGoOn());
    ASSERT_TRUE(g.active(g.gm().AllPlayedNotice));
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_all_played.png")));
}

TEST(Screens, MenuWithSoundOff) {
    FlowGame g;
    g.prefs().setString(keys::kSoundIs, "OFF");
    boot(g, 12, 2);
    ASSERT_TRUE(g.press("Menu"));
    g.rt.advance(0.5);
    ASSERT_EQ(g.get(g.gm().MenuPanel)->rect.anchoredPosition.x, 0.f);
    EXPECT_TRUE(g.rt.screenshot(test::outputPath("screen_menu.png")));
}

}  // namespace
}  // namespace qw
