// Pictures of the game's screens for a person to look at (written under the
// build folder's test-output as screen_<name>.png), each taken once the
// screen has settled.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "game/flow_fixture.h"

namespace qw {
namespace {

using test::FlowGame;

struct Screen {
    const char* name;  // the test's name and the picture's
    int puzzle, hints;
    std::function<void(FlowGame&)> store;  // what the store holds before the game boots
    std::function<void(FlowGame&)> reach;  // from the settled first screen to this one
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

void nothingStored(FlowGame&) {}

void reachSkipFail(FlowGame& g) {
    ASSERT_TRUE(g.press("Skip"));
    g.rt.advance(0.7);
    ASSERT_EQ(g.bodyScale(g.modals().SkipFailPanel), 1.f);
}

const Screen kScreens[] = {
    {"puzzle", 12, 2, nothingStored, [](FlowGame& g) { ASSERT_EQ(g.puzzleScaleX(), 1.f); }},
    {"completion", 12, 2, nothingStored,
     [](FlowGame& g) {
         ASSERT_TRUE(g.solve());
         g.rt.advance(3.6);
         ASSERT_EQ(g.bodyScale(g.modals().Panel), 1.f);
     }},
    {"hint", 12, 2, nothingStored,
     [](FlowGame& g) {
         ASSERT_TRUE(g.press("Hint"));
         g.rt.advance(0.7);
         ASSERT_EQ(g.bodyScale(g.modals().HintShowPanel), 1.f);
     }},
    {"skip_fail", 12, 0, nothingStored, reachSkipFail},
    // Reached through the skip panel, closed first.
    {"hint_fail", 12, 0, nothingStored,
     [](FlowGame& g) {
         reachSkipFail(g);
         ASSERT_FALSE(::testing::Test::HasFatalFailure());
         ASSERT_TRUE(g.press("Close"));
         g.rt.advance(0.7);
         ASSERT_TRUE(g.press("Hint"));
         g.rt.advance(0.7);
         ASSERT_EQ(g.bodyScale(g.modals().HintFailPanel), 1.f);
         ASSERT_TRUE(g.press("Watch video"));  // no video is ready: the notice pops up
         g.rt.advance(0.6);
     }},
    {"gallery", 9, 2,
     [](FlowGame& g) {
         for (int n = 1; n <= 9; ++n) g.prefs().setInt(keys::unlocked(n), 1);
         for (int n : {1, 2, 3, 5, 6, 8}) g.prefs().setInt(keys::completed(n), 1);
     },
     [](FlowGame& g) {
         ASSERT_TRUE(g.press("Levels"));
         g.rt.advance(0.5);
         ASSERT_EQ(g.get(g.gallery().GalleryPanel)->rect.anchoredPosition.x, 0.f);
     }},
    {"all_played", 78, 2,
     [](FlowGame& g) {
         for (int n = 1; n <= 78; ++n) g.prefs().setInt(keys::unlocked(n), 1);
         for (int n = 1; n <= 77; ++n) g.prefs().setInt(keys::completed(n), 1);
     },
     [](FlowGame& g) {
         ASSERT_TRUE(g.solveAndGoOn());
         ASSERT_TRUE(g.active(g.gallery().AllPlayedNotice));
     }},
    {"menu", 12, 2, [](FlowGame& g) { g.prefs().setString(keys::kSoundIs, "OFF"); },
     [](FlowGame& g) {
         ASSERT_TRUE(g.press("Menu"));
         g.rt.advance(0.5);
         ASSERT_EQ(g.get(g.gallery().MenuPanel)->rect.anchoredPosition.x, 0.f);
     }},
};

class Screens : public ::testing::TestWithParam<Screen> {};

TEST_P(Screens, IsPicturedOnceSettled) {
    const Screen& s = GetParam();
    FlowGame g;
    s.store(g);
    g.prefs().setInt(keys::kPuzzleNumber, s.puzzle);
    g.prefs().setInt(keys::kHintKey, s.hints);
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(0.5);
    s.reach(g);
    ASSERT_FALSE(HasFatalFailure()) << "the screen was not reached";
    EXPECT_TRUE(g.rt.screenshot(test::outputPath(std::string("screen_") + s.name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Game, Screens, ::testing::ValuesIn(kScreens),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace qw
