// A completion belongs to the puzzle that produced it. While a swap is under
// way (the second after Next or a gallery choice, a skip's flip) the puzzle on
// its way out takes no answers and completes nothing, and Hint and Skip wait
// for the swap to end.
#include <gtest/gtest.h>

#include "game/flow_fixture.h"

namespace qw {
namespace {

using test::FlowGame;

// Boots on `puzzle` with `hints` in hand, every puzzle up to it unlocked.
::testing::AssertionResult start(FlowGame& g, int puzzle, int hints = 2) {
    return g.start({.puzzle = puzzle, .hints = hints, .unlockedUpTo = puzzle});
}

int rightMarks(FlowGame& g) {
    int n = 0;
    GameObject* p = g.puzzle();
    for (size_t i = 0; p && i < p->childCount(); ++i) n += p->child(i)->name == "RightIndication";
    return n;
}

int flag(FlowGame& g, const std::string& key) { return g.prefs().getInt(key, 0); }

TEST(SwapCredit, AnsweringAgainAfterNextCreditsNothing) {
    FlowGame g;
    ASSERT_TRUE(start(g, 7));
    ASSERT_TRUE(g.solve());
    g.rt.advance(3.5);
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(0.7);  // the panel has gone; the solved puzzle is still on screen
    ASSERT_EQ(g.gm().loadedPuzzleNumber(), 7);
    const int marks = rightMarks(g);
    ASSERT_TRUE(g.press("Solve"));
    g.rt.advance(0.25);
    EXPECT_EQ(rightMarks(g), marks) << "the puzzle on its way out takes no answer";
    EXPECT_FALSE(g.active(g.modals().Panel));
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 8);
    EXPECT_EQ(flag(g, keys::completed(8)), 0) << "puzzle 8 was never played";
    EXPECT_EQ(flag(g, keys::unlocked(9)), 0);
    EXPECT_EQ(flag(g, keys::completed(7)), 1);
}

// A right answer is a solve from the moment it is judged; until its
// completion panel is up the top bar is inert, so no gallery choice can take
// the player elsewhere and the panel comes up over the puzzle it tells of.
TEST(SwapCredit, DuringARevealTheSolveIsKeptAndTheTopBarIsInert) {
    FlowGame g;
    ASSERT_TRUE(start(g, 6));
    g.controller()->finishAfter(2);
    ASSERT_TRUE(g.solve());  // the reveal runs for 2 s from here
    EXPECT_EQ(flag(g, keys::completed(6)), 1) << "solved when judged, before the reveal ends";
    EXPECT_EQ(flag(g, keys::unlocked(7)), 1);
    g.rt.advance(1);
    EXPECT_FALSE(g.press("Levels")) << "Levels is inert and looks it";
    ASSERT_TRUE(g.tapTopBar("LevelsButton"));
    g.rt.advance(0.4);
    EXPECT_FALSE(g.press("3")) << "no gallery opened";
    g.rt.advance(4.5);  // the reveal's end, then the panel's body
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 6);
    EXPECT_EQ(flag(g, keys::completed(3)), 0);
    EXPECT_TRUE(g.active(g.modals().Panel));
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 7);
    EXPECT_TRUE(g.press("Levels")) << "the top bar works again on the next puzzle";
}

TEST(SwapCredit, TheSolvedPuzzleIsCreditedWhateverTheStoredNumberSays) {
    FlowGame g;
    ASSERT_TRUE(start(g, 6));
    g.controller()->finishAfter(2);
    ASSERT_TRUE(g.solve());
    // An unlock written meanwhile (the stored number is read back, not held).
    g.prefs().setInt(keys::kPuzzleNumber, 2);
    g.rt.advance(2.1);
    EXPECT_EQ(flag(g, keys::completed(6)), 1);
    EXPECT_EQ(flag(g, keys::unlocked(7)), 1);
    EXPECT_EQ(flag(g, keys::completed(2)), 0);
    ASSERT_FALSE(g.ads->events.empty());
    EXPECT_EQ(g.ads->events.back(), (test::RecordingAds::Analytics{"CompletePuzzle", "Number", 6}));
    g.rt.advance(3.5);  // the panel is up
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), 0) << "never over the completion panel";
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(0.7);
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), 1) << "6 is a multiple of 3";
}

TEST(SwapCredit, SkipJustBeforeATimedCompletionChargesNothing) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4));
    g.controller()->finishAfter(2);
    ASSERT_TRUE(g.solve());
    g.rt.advance(1.85);  // the completion is due a few frames from now
    ASSERT_TRUE(g.tapTopBar("SkipButton"));
    g.rt.advance(1);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 4);
    EXPECT_EQ(flag(g, keys::completed(4)), 1);
    EXPECT_EQ(flag(g, keys::completed(5)), 0);
    EXPECT_TRUE(g.active(g.modals().Panel)) << "the completion panel of 4, over 4";
    EXPECT_EQ(g.hints().hintKey(), 2);
}

class DuringTheWait : public ::testing::TestWithParam<const char*> {};

// Next starts a one-second wait before the flip; the top bar is in reach.
TEST_P(DuringTheWait, HintAndSkipAreIgnored) {
    FlowGame g;
    ASSERT_TRUE(start(g, 7, 5));
    ASSERT_TRUE(g.solve());
    g.rt.advance(3.5);
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(0.7);
    ASSERT_TRUE(g.gm().isLoading());
    ASSERT_TRUE(g.press(GetParam()));
    g.rt.advance(0.5);
    EXPECT_EQ(g.hints().hintKey(), 5) << "nothing was paid for";
    EXPECT_FALSE(g.active(g.modals().HintShowPanel));
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 8) << "the puzzle after 7, not the one after that";
    EXPECT_EQ(g.gm().puzzleNumber(), 8);
    EXPECT_EQ(flag(g, keys::unlocked(9)), 0);
    // Once the swap is over both work again.
    ASSERT_TRUE(g.press(GetParam()));
    g.rt.advance(0.5);
    EXPECT_LT(g.hints().hintKey(), 5);
}

INSTANTIATE_TEST_SUITE_P(TopBar, DuringTheWait, ::testing::Values("Hint", "Skip"));

}  // namespace
}  // namespace qw
