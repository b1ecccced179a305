// Hints as a counted resource: showing a hint, skipping, the fail panels,
// rewarded videos and the not-available notice.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "game/flow_fixture.h"

namespace qw {
namespace {

using test::Facade;
using test::FlowGame;

// Boots on `puzzle` with `hints` in hand and lets the puzzle grow in.
::testing::AssertionResult start(FlowGame& g, int puzzle, int hints) {
    ::testing::AssertionResult started = g.start({.puzzle = puzzle, .hints = hints});
    // Dropped so that a test can compare the whole list of plays with what its own presses caused;
    // sounds recorded up to here would otherwise be in it. The clear comes before the result is
    // returned, so it runs even when the start failed.
    g.rt.audio().plays.clear();
    return started;
}

// Reads the text through the game manager's HintLabel reference. Neither the object nor its Label
// is checked, so both must exist when this is called.
std::string hintShown(FlowGame& g) {
    GameObject* text = g.get(g.gm().HintLabel);
    return text->get<Label>()->text;
}

// The parameter is the number of a puzzle whose hint opens with none in hand and costs nothing.
class FreeHint : public ::testing::TestWithParam<int> {};

TEST_P(FreeHint, OpensTheHintPanelWithNoHintsInHand) {
    FlowGame g;
    ASSERT_TRUE(start(g, GetParam(), 0));
    ASSERT_TRUE(g.press("Hint"));
    EXPECT_TRUE(g.active(g.modals().HintShowPanel));
    EXPECT_FALSE(g.active(g.modals().HintFailPanel));
    // The count starts at 0, so a charge on this path would show here as a count below zero.
    EXPECT_EQ(g.hints().hintKey(), 0);
    EXPECT_EQ(g.counterText(), "0");
    EXPECT_EQ(hintShown(g), "Hint of puzzle " + std::to_string(GetParam()) + ": the answer is on the green button.");
    EXPECT_EQ(g.rt.audio().plays, std::vector<std::string>{"Click"});
}

INSTANTIATE_TEST_SUITE_P(Hints, FreeHint, ::testing::Values(49, 51, 53, 57, 70));

TEST(Hints, TheLastHintOpensThePanelAndTheNextPuzzlesHintTheFailPanel) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 1));
    ASSERT_TRUE(g.press("Hint"));
    EXPECT_TRUE(g.active(g.modals().HintShowPanel));
    EXPECT_EQ(g.hints().hintKey(), 0);
    EXPECT_EQ(g.counterText(), "0");
    EXPECT_EQ(hintShown(g), "Hint of puzzle 4: the answer is on the green button.");
    // The clock is moved on after each press that opens or closes a panel: Close is pressed only
    // once the panel has had 0.7 s, and the panel is expected to be inactive only 0.7 s after
    // that.
    g.rt.advance(0.7);
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.7);
    EXPECT_FALSE(g.active(g.modals().HintShowPanel));

    // Solving puzzle 4 brings no hint, so the next puzzle's hint is asked for with 0 in hand.
    ASSERT_TRUE(g.solveAndGoOn());
    ASSERT_TRUE(g.press("Hint"));
    EXPECT_TRUE(g.active(g.modals().HintFailPanel));
    EXPECT_FALSE(g.active(g.modals().HintShowPanel));
    EXPECT_EQ(g.hints().hintKey(), 0);
    g.rt.advance(0.7);
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.7);
    EXPECT_FALSE(g.active(g.modals().HintFailPanel));
    EXPECT_EQ(g.plays("Click"), 5);  // Hint, Close, Next, Hint, Close
}

// A hint bought for a puzzle stays bought: the same text is never paid for twice.
TEST(Hints, AHintBoughtReadsAgainForNothing) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 2));
    // Only the first reading pays, 2 - 1 = 1; the second and third must leave the count at 1.
    for (int reading = 0; reading < 3; ++reading) {
        ASSERT_TRUE(g.press("Hint"));
        EXPECT_TRUE(g.active(g.modals().HintShowPanel));
        EXPECT_EQ(g.hints().hintKey(), 1) << "reading " << reading;
        EXPECT_EQ(g.counterText(), "1");
        g.rt.advance(0.7);
        ASSERT_TRUE(g.press("Close"));
        g.rt.advance(0.7);
    }
    // The purchase is stored per puzzle, so puzzle 4 has its key and puzzle 5 has none until its
    // own hint is bought.
    EXPECT_EQ(g.prefs().getInt(keys::hintBought(4), 0), 1);
    EXPECT_FALSE(g.prefs().hasKey(keys::hintBought(5)));
    ASSERT_TRUE(g.solveAndGoOn());
    ASSERT_TRUE(g.press("Hint"));
    EXPECT_EQ(g.hints().hintKey(), 0) << "the next puzzle's hint is a new one";
}

// A skip costs two hints, so a single one is too few and must not be taken in part.
TEST(Skipping, WithOneHintOpensTheFailPanelAndKeepsIt) {
    FlowGame g;
    ASSERT_TRUE(start(g, 9, 1));
    // The object's id is kept as well as the number: the same puzzle built anew would still be
    // number 9 but have another id.
    const ObjectId before = g.gm().loadedPuzzle();
    ASSERT_TRUE(g.press("Skip"));
    EXPECT_TRUE(g.active(g.modals().SkipFailPanel));
    // Long enough for a delayed move to the next puzzle to show up in the checks below.
    g.rt.advance(1.5);
    EXPECT_EQ(g.hints().hintKey(), 1);
    EXPECT_EQ(g.gm().puzzleNumber(), 9);
    EXPECT_EQ(g.gm().loadedPuzzle(), before);
    EXPECT_FALSE(g.prefs().hasKey(keys::unlocked(10)));
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.7);
    EXPECT_FALSE(g.active(g.modals().SkipFailPanel));
}

TEST(Skipping, WithTwoHintsMovesOnAtOnceAndUnlocksWithoutCompleting) {
    FlowGame g;
    ASSERT_TRUE(start(g, 9, 2));
    // Both records are emptied after the start, so the empty call list and the single event
    // expected at the end speak of the skip alone.
    g.ads->calls.clear();
    g.ads->events.clear();
    ASSERT_TRUE(g.press("Skip"));
    // These checks run before the clock moves: the price 2 - 2 = 0, the new puzzle number and the
    // unlock all take effect within the press itself.
    EXPECT_EQ(g.hints().hintKey(), 0);
    EXPECT_EQ(g.counterText(), "0");
    EXPECT_EQ(g.gm().puzzleNumber(), 10);
    EXPECT_EQ(g.prefs().getInt(keys::unlocked(10), 0), 1);
    EXPECT_EQ(g.rt.audio().plays, (std::vector<std::string>{"Click", "Slide"})) << "the flip starts with no wait";
    // The new puzzle object is looked for only after 0.3 s, by which time the flip must have ended
    // at full width.
    g.rt.advance(0.3);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 10);
    EXPECT_EQ(g.puzzleScaleX(), 1.f);

    EXPECT_FALSE(g.prefs().hasKey(keys::completed(9)));
    // One skip unlocks one puzzle: 10 is open, 11 is not.
    EXPECT_FALSE(g.prefs().hasKey(keys::unlocked(11)));
    EXPECT_FALSE(g.active(g.modals().Panel));
    EXPECT_EQ(g.plays("Completion"), 0);
    EXPECT_TRUE(g.ads->calls.empty()) << "no interstitial for a skip";
    EXPECT_EQ(g.ads->events, (std::vector<test::RecordingAds::Analytics>{{"LoadingPuzzle", "Number", 10}}));
}

TEST(RewardedVideo, ACompletedVideoGrantsOnceHoweverOftenItWasAskedFor) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 0));
    g.ads->videoReady = true;
    // Three requests reach the facade but one video finishes. If each request left its own handler
    // behind, that one finish would grant 3 hints and open 3 dialogs.
    for (int i = 0; i < 3; ++i) g.hints().watchVideo();
    ASSERT_EQ(g.ads->videos.size(), 3u);
    for (const auto& v : g.ads->videos) {
        EXPECT_EQ(v.type, RewardType::hint);
        EXPECT_EQ(v.amount, 1.f);
    }
    EXPECT_EQ(g.hints().hintKey(), 0) << "nothing is granted before the video has been watched";
    EXPECT_TRUE(g.rt.audio().plays.empty()) << "asking for a video makes no click";

    g.ads->finishVideo(RewardType::hint, 1);
    EXPECT_EQ(g.hints().hintKey(), 1);
    EXPECT_EQ(g.counterText(), "1");
    ASSERT_EQ(g.ads->dialogs.size(), 1u);
    const auto& d = g.ads->dialogs[0];
    EXPECT_EQ(d.name, "AddHints");
    EXPECT_EQ(d.heading, "Hint..!");
    EXPECT_EQ(d.description, "You have received 1 hint");
    EXPECT_EQ(d.positive, "OK");
    EXPECT_EQ(d.negative, "");

    // A second video, watched later, grants again.
    g.hints().watchVideo();
    g.ads->finishVideo(RewardType::hint, 1);
    EXPECT_EQ(g.hints().hintKey(), 2);
    EXPECT_EQ(g.ads->dialogs.size(), 2u);
}

// The design's numbers for the reward kinds, which an ad network's mediation
// settings may carry: they never move.
static_assert(static_cast<int>(RewardType::cash) == 0 && static_cast<int>(RewardType::gold) == 1 &&
              static_cast<int>(RewardType::grenade) == 2 && static_cast<int>(RewardType::hint) == 3);

// One finished video and its expected outcome: `granted` is the number of hints added to those in
// hand, while `description` quotes the amount as it came.
struct RewardCase {
    RewardType type;
    float amount;
    int granted;
    const char* description;  // "" : no dialog
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output, so it must stay in the same namespace as RewardCase.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << static_cast<int>(c.type) << " x " << c.amount; }

class RewardResult : public ::testing::TestWithParam<RewardCase> {};

// Starts from 3 hints so that adding can be told from overwriting: a hint reward of 1.9 must give
// 3 + 1 = 4, and a cash reward must leave 3.
TEST_P(RewardResult, GrantsTheWholeHintsOfAHintReward) {
    const RewardCase c = GetParam();
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 3));
    g.ads->videoReady = true;
    g.hints().watchVideo();
    g.ads->finishVideo(c.type, c.amount);
    EXPECT_EQ(g.hints().hintKey(), 3 + c.granted);
    EXPECT_EQ(g.counterText(), std::to_string(3 + c.granted));
    if (*c.description) {
        // Fatal on purpose: the next line indexes the first dialog, which must exist.
        ASSERT_EQ(g.ads->dialogs.size(), 1u);
        EXPECT_EQ(g.ads->dialogs[0].description, c.description);
    } else {
        EXPECT_TRUE(g.ads->dialogs.empty());
    }
}

// Fractions are cut, not rounded: 1.9 grants 1 and 0.5 grants 0, yet the 0.5 reward still opens
// its dialog. The other reward kinds grant nothing and open none, whatever their amount.
INSTANTIATE_TEST_SUITE_P(RewardedVideo, RewardResult,
                         ::testing::Values(RewardCase{RewardType::hint, 1.9f, 1, "You have received 1.9 hint"},
                                           RewardCase{RewardType::hint, 2.f, 2, "You have received 2 hint"},
                                           RewardCase{RewardType::hint, 0.5f, 0, "You have received 0.5 hint"},
                                           RewardCase{RewardType::cash, 1.f, 0, ""},
                                           RewardCase{RewardType::gold, 1.f, 0, ""},
                                           RewardCase{RewardType::grenade, 5.f, 0, ""}));

// Unlike watchVideo, this grants its hint without waiting for a video to finish, and it does make
// a click.
TEST(RewardedVideo, OnWatchVideoAddsAHintAtOnce) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 0));
    g.hints().onWatchVideo();
    EXPECT_EQ(g.hints().hintKey(), 1);
    EXPECT_EQ(g.counterText(), "1");
    EXPECT_EQ(g.rt.audio().plays, std::vector<std::string>{"Click"});
}

// A code from another phone may bring the most hints a count can hold; a
// reward on top of that keeps them all rather than wrapping to a debt.
TEST(RewardedVideo, AHintOnTopOfTheMostACountHoldsKeepsThemAll) {
    constexpr int most = std::numeric_limits<int>::max();
    FlowGame g;
    ASSERT_TRUE(start(g, 4, most));
    // Adding 1 to the largest int would be signed overflow, which is undefined in C++, so the sum
    // has to be capped before it is formed. The reward of 3 below meets the same limit by the
    // other path.
    g.hints().onWatchVideo();
    EXPECT_EQ(g.hints().hintKey(), most);
    g.ads->videoReady = true;
    g.hints().watchVideo();
    g.ads->finishVideo(RewardType::hint, 3.f);
    EXPECT_EQ(g.hints().hintKey(), most);
    EXPECT_EQ(g.counterText(), std::to_string(most));
}

// 1e20 is far beyond an int, and converting such a float directly is undefined, so the amount must
// be limited before the conversion. The 3 hints already in hand must not push the result past the
// limit either.
TEST(RewardedVideo, AnAmountPastWhatACountHoldsGrantsTheMost) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 3));
    g.ads->videoReady = true;
    g.hints().watchVideo();
    g.ads->finishVideo(RewardType::hint, 1e20f);
    EXPECT_EQ(g.hints().hintKey(), std::numeric_limits<int>::max());
}

// The notice grows in 0.5 s, starts to shrink 1 s after it was asked for and
// is gone 0.5 s later; it stays active at scale zero.
void expectNoticePopsUpAndGoes(FlowGame& g) {
    // Call this right after the notice was asked for, before the clock moves, as every time below
    // counts from there. A failed ASSERT leaves only this helper; the calling test goes on.
    GameObject* notice = g.get(g.hints().videoNotAvailableText);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->rect.localScale, (Vec3{0, 0, 0}));
    // The steps add up to looks at 0.25, 0.55, 0.95, 1.05 and 1.55 s: growing, full size, still
    // full, shrinking and gone.
    g.rt.advance(0.25);
    EXPECT_GT(notice->rect.localScale.x, 0.f);
    g.rt.advance(0.3);
    EXPECT_EQ(notice->rect.localScale, (Vec3{1, 1, 0}));
    g.rt.advance(0.4);  // 0.95 s
    EXPECT_EQ(notice->rect.localScale, (Vec3{1, 1, 0}));
    g.rt.advance(0.1);  // early in the shrink, before its curve overshoots
    EXPECT_LT(notice->rect.localScale.x, 1.f);
    EXPECT_GT(notice->rect.localScale.x, 0.f);
    g.rt.advance(0.5);
    EXPECT_EQ(notice->rect.localScale, (Vec3{0, 0, 0}));
    EXPECT_TRUE(notice->activeSelf());
}

TEST(RewardedVideo, WithoutAFacadeTheNoticePopsUp) {
    FlowGame g(Facade::None);
    ASSERT_TRUE(start(g, 4, 0));
    // With no hints in hand this opens the fail panel, whose button is then pressed, so the notice
    // is reached as a player would reach it.
    ASSERT_TRUE(g.press("Hint"));
    g.rt.advance(0.7);
    ASSERT_TRUE(g.press("Watch video"));
    expectNoticePopsUpAndGoes(g);
    EXPECT_EQ(g.hints().hintKey(), 0);
}

TEST(RewardedVideo, WithNoVideoReadyTheNoticePopsUpAndNothingIsAsked) {
    FlowGame g;
    ASSERT_TRUE(start(g, 4, 0));
    // videoReady was not set, so this request must end in the notice without reaching the facade.
    g.hints().watchVideo();
    expectNoticePopsUpAndGoes(g);
    EXPECT_TRUE(g.ads->videos.empty());
    g.ads->finishVideo(RewardType::hint, 1);  // not subscribed: nothing asked, nothing granted
    EXPECT_EQ(g.hints().hintKey(), 0);
}

}  // namespace
}  // namespace qw
