// The game manager's flow of play: start-up and the puzzle flip, completion
// and its panel, the rate-us prompt, replay, next, reload, the loading
// sequence running alone, and going on from the last puzzle.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "backends/screen_query.h"
#include "engine/ui/scroll_rect.h"
#include "game/flow_fixture.h"
#include "puzzles/pieces/properties.h"

namespace qw {
namespace {

using test::FlowGame;
using test::Facade;
using test::RecordingAds;
using test::SolveButtonPuzzle;

TEST(GameStart, EmptyStoreLoadsPuzzleOneAtOnceAndGrowsItFromZeroWidth) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    // No frame has run yet: the first puzzle is already there, at zero width.
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 1);
    EXPECT_EQ(g.puzzleScaleX(), 0.f);
    EXPECT_EQ(g.rt.audio().plays, std::vector<std::string>{"Slide"});
    EXPECT_EQ(g.counterText(), "2");
    EXPECT_EQ(g.prefs().getInt(keys::kPuzzle1Unlocked, 0), 1);
    EXPECT_EQ(g.rt.scene().targetFrameRate, 120);
    EXPECT_TRUE(g.ads->events.empty()) << "LoadingPuzzle is logged only once the puzzle is at full size";

    // 10 per second: full width after about 0.1 s, rising every frame; the
    // last step may pass 1, and the next end of frame puts it at exactly 1.
    float last = 0;
    int frames = 0;
    while (g.puzzleScaleX() < 1.f && frames < 60) {
        g.rt.frames(1);
        ++frames;
        EXPECT_GT(g.puzzleScaleX(), last);
        EXPECT_EQ(g.puzzle()->rect.localScale.y, 1.f);
        last = g.puzzleScaleX();
    }
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    EXPECT_TRUE(g.ads->events.empty());
    g.rt.frames(1);
    EXPECT_EQ(g.puzzle()->rect.localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(g.ads->events, (std::vector<RecordingAds::Analytics>{{"LoadingPuzzle", "Number", 1}}));
    EXPECT_EQ(g.plays("Slide"), 1);
    EXPECT_FALSE(g.prefs().hasKey(keys::kPuzzleNumber)) << "start-up reads the current puzzle, it does not write it";
}

struct StoredNumberCase {
    int stored;
    int loaded;
    bool complains;
};

void PrintTo(const StoredNumberCase& c, std::ostream* os) { *os << "stored " << c.stored << " loads " << c.loaded; }

class StoredPuzzleNumber : public ::testing::TestWithParam<StoredNumberCase> {};

TEST_P(StoredPuzzleNumber, LoadsThatPuzzleOrTheNearestOneWithoutRewritingTheStore) {
    const StoredNumberCase c = GetParam();
    FlowGame g;
    g.prefs().setInt(keys::kPuzzleNumber, c.stored);  // out of range too, as an edited store may hold
    ASSERT_TRUE(g.start());
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), c.loaded);
    EXPECT_EQ(g.gm().puzzleNumber(), c.loaded);
    EXPECT_EQ(g.rt.log().contains("stored PuzzleNumber " + std::to_string(c.stored)), c.complains);
    EXPECT_EQ(g.prefs().getInt(keys::kPuzzleNumber, -999), c.stored);
}

INSTANTIATE_TEST_SUITE_P(GameStart, StoredPuzzleNumber,
                         ::testing::Values(StoredNumberCase{17, 17, false}, StoredNumberCase{78, 78, false},
                                           StoredNumberCase{0, 1, true}, StoredNumberCase{-3, 1, true},
                                           StoredNumberCase{79, 78, true}, StoredNumberCase{120, 78, true}));

TEST(Completion, RecordsTheFlagsAndShowsThePanelWithItsCelebration) {
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 4}));
    g.ads->calls.clear();
    g.ads->events.clear();
    g.rt.audio().plays.clear();
    GameObject* cracker = g.get(g.gm().FireCracker);
    const Vec3 home = cracker->worldPosition();
    EXPECT_EQ(home, g.gm().FireCrackerOriginalPos);
    ASSERT_TRUE(g.solve());

    EXPECT_EQ(g.prefs().getInt(keys::unlocked(5), 0), 1);
    EXPECT_EQ(g.prefs().getInt(keys::completed(4), 0), 1);
    EXPECT_EQ(g.gm().puzzleNumber(), 4) << "only Next moves the current puzzle on";
    EXPECT_EQ(g.ads->calls, std::vector<std::string>{"OnGameComplete"});
    EXPECT_EQ(g.ads->events, (std::vector<RecordingAds::Analytics>{{"CompletePuzzle", "Number", 4}}));
    EXPECT_EQ(g.plays("Completion"), 1);
    EXPECT_TRUE(g.active(g.modals().Panel));
    auto* ps = g.rt.scene().getComponent<ParticleEffect>(g.gm().PS);
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying());
    GameObject* text = g.get(g.gm().CompletionLabel);
    EXPECT_EQ(text->get<Label>()->text, "Puzzle 4 solved with one press.");
    EXPECT_NE(cracker->worldPosition(), home) << "the firecracker is on its way";

    // Completion came about 0.05 s ago. The firecracker reaches the
    // celebration 0.5 s after it, rests 0.3 s and is home again 0.5 s later.
    g.rt.advance(0.5);
    EXPECT_EQ(cracker->worldPosition(), g.gm().FireCrackerTargetPos);
    g.rt.advance(0.9);
    EXPECT_EQ(cracker->worldPosition(), home);

    // The message pops up 3.2 s after completion.
    g.rt.advance(1.65);  // about 3.1 s after completion
    EXPECT_EQ(g.bodyScale(g.modals().Panel), 0.f);
    g.rt.advance(0.4);
    EXPECT_EQ(g.bodyScale(g.modals().Panel), 1.f);
}

struct RateUsCase {
    int puzzle;
    int prompts;
    int every = 3;  // the settings' rateUsEvery
};

void PrintTo(const RateUsCase& c, std::ostream* os) { *os << "puzzle " << c.puzzle << " of every " << c.every; }

class RateUsPrompt : public ::testing::TestWithParam<RateUsCase> {};

TEST_P(RateUsPrompt, IsAskedWhenThePlayerLeavesTheCompletionPanelOfEveryNthPuzzle) {
    const RateUsCase c = GetParam();
    FlowGame g;
    g.prefs().setInt(keys::kPuzzleNumber, c.puzzle);
    ASSERT_EQ(g.boot(), "");
    g.ads->rateUsEvery = c.every;
    g.rt.advance(0.3);
    ASSERT_TRUE(g.solve());
    g.rt.advance(6);  // the celebration is over and the panel up
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), 0) << "never over the completion panel";
    const ObjectId solved = g.gm().loadedPuzzle();
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(0.55);
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), 0);
    g.rt.advance(0.1);
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), c.prompts);
    // It comes when the panel has gone, before the next puzzle flips in.
    EXPECT_FALSE(g.active(g.modals().Panel));
    EXPECT_EQ(g.gm().loadedPuzzle(), solved);
    EXPECT_EQ(g.puzzleScaleX(), 1.f);
    g.rt.advance(3);
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), c.prompts);
}

INSTANTIATE_TEST_SUITE_P(Completion, RateUsPrompt,
                         ::testing::Values(RateUsCase{1, 0}, RateUsCase{2, 0}, RateUsCase{3, 1}, RateUsCase{4, 0},
                                           RateUsCase{6, 1}, RateUsCase{78, 1}, RateUsCase{2, 1, 2},
                                           RateUsCase{3, 0, 2}, RateUsCase{5, 1, 5}, RateUsCase{1, 1, 1}));

TEST(Completion, WithoutAFacadeEverythingButTheAdsHappens) {
    FlowGame g(Facade::None);
    ASSERT_TRUE(g.start({.puzzle = 3}));
    ASSERT_TRUE(g.solve());
    g.rt.advance(3.5);  // past the rate-us call and the panel's pop
    EXPECT_EQ(g.prefs().getInt(keys::completed(3), 0), 1);
    EXPECT_EQ(g.bodyScale(g.modals().Panel), 1.f);
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 4);
}

TEST(Completion, ReplayWritesTheSameFlagsAndShowsThePanelAgain) {
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 3}));
    ASSERT_TRUE(g.solve());
    g.rt.advance(3.5);
    const ObjectId first = g.gm().loadedPuzzle();
    // Overwrite the flags, so that the second completion's writes show.
    g.prefs().setInt(keys::unlocked(4), 7);
    g.prefs().setInt(keys::completed(3), 7);

    ASSERT_TRUE(g.press("Replay"));
    g.rt.advance(0.3);  // replay does not wait: the same puzzle flips at once
    EXPECT_NE(g.gm().loadedPuzzle(), first);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 3);
    EXPECT_EQ(g.puzzleScaleX(), 1.f);
    g.rt.advance(0.4);
    EXPECT_FALSE(g.active(g.modals().Panel));

    ASSERT_TRUE(g.solve());
    EXPECT_EQ(g.prefs().getInt(keys::unlocked(4), 0), 1);
    EXPECT_EQ(g.prefs().getInt(keys::completed(3), 0), 1);
    EXPECT_TRUE(g.active(g.modals().Panel));
    EXPECT_EQ(g.plays("Completion"), 2);
    // Replay left the first panel for the same puzzle: the prompt waits for
    // the player to go on from the second.
    g.rt.advance(3.5);
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), 0);
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(0.7);
    EXPECT_EQ(g.ads->count("ShowRateUsDialog"), 1);
}

TEST(Completion, NextKeepsTheOldPuzzleForOneSecondAndIgnoresASecondPress) {
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 7}));
    ASSERT_TRUE(g.solve());
    g.rt.advance(3.5);
    const ObjectId old = g.gm().loadedPuzzle();
    g.ads->calls.clear();
    g.rt.audio().plays.clear();

    ASSERT_TRUE(g.press("Next"));
    EXPECT_EQ(g.ads->calls, std::vector<std::string>{"OnLoading"});
    EXPECT_EQ(g.rt.audio().plays, std::vector<std::string>{"Click"});
    EXPECT_EQ(g.gm().puzzleNumber(), 8);
    g.rt.advance(0.05);
    EXPECT_TRUE(g.press("Next")) << "the shrinking panel still shows its button";
    g.rt.advance(0.85);  // just short of a second after the first press
    EXPECT_EQ(g.gm().loadedPuzzle(), old);
    EXPECT_EQ(g.puzzleScaleX(), 1.f);
    EXPECT_EQ(g.plays("Slide"), 0);
    EXPECT_FALSE(g.active(g.modals().Panel)) << "the panel has closed in the meantime";
    g.rt.advance(0.1);
    EXPECT_EQ(g.plays("Slide"), 1);
    EXPECT_LT(g.puzzleScaleX(), 1.f);
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 8);
    EXPECT_EQ(g.gm().puzzleNumber(), 8) << "the second press skipped nothing";
    EXPECT_EQ(g.plays("Slide"), 1);
    EXPECT_EQ(g.ads->count("OnLoading"), 1);
}

TEST(Loading, ReloadStartsTheControllerAndPiecesAfresh) {
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 12}));
    auto piece = [&](const char* name) { return g.rt.scene().find(name, g.gm().loadedPuzzle()); };
    auto props = [&](const char* name) { return piece(name)->get<Properties>(); };

    // At full size: the recorded positions are the full-size ones.
    EXPECT_EQ(props("Piece")->OriginalPosition, piece("Piece")->worldPosition());
    EXPECT_EQ(props("Piece")->OriginalPosition.x, -250.f);
    EXPECT_EQ(props("Piece")->TargetPosition, piece("Goal")->worldPosition());
    EXPECT_EQ(props("Loose")->TargetPosition, (Vec3{4, 5, 6})) << "no target: the scene value stays";
    EXPECT_EQ(props("Unplaced")->OriginalPosition, (Vec3{7, 8, 9})) << "an inactive piece is not initialised";
    EXPECT_EQ(props("Unplaced")->TargetPosition, (Vec3{1, 2, 3}));
    EXPECT_TRUE(g.rt.log().contains("Properties initialised: 2"));

    // Play with it: the piece is moved and placed.
    const ObjectId oldPuzzle = g.gm().loadedPuzzle();
    const ComponentId oldController = g.controller()->id();
    piece("Piece")->rect.anchoredPosition = {250, 200};
    props("Piece")->HasReachedTarget = true;
    g.rt.log().clear();
    g.rt.audio().plays.clear();

    ASSERT_TRUE(g.press("Reload"));
    EXPECT_EQ(g.rt.audio().plays, (std::vector<std::string>{"Click", "Slide"})) << "reload does not wait";
    g.rt.advance(0.3);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 12);
    EXPECT_NE(g.gm().loadedPuzzle(), oldPuzzle);
    EXPECT_EQ(g.get(oldPuzzle), nullptr);
    EXPECT_EQ(g.rt.scene().get<SolveButtonPuzzle>(oldController), nullptr);
    ASSERT_NE(g.controller(), nullptr);
    EXPECT_TRUE(g.controller()->started());
    EXPECT_EQ(g.puzzlesInHolder(), 1u);
    EXPECT_FALSE(props("Piece")->HasReachedTarget);
    EXPECT_EQ(props("Piece")->OriginalPosition, (Vec3{-250, 165, 0}));
    EXPECT_EQ(props("Unplaced")->OriginalPosition, (Vec3{7, 8, 9}));
    EXPECT_TRUE(g.rt.log().contains("Properties initialised: 2"));
}

TEST(Loading, TwoRequestsAtOnceFlipOneAfterTheOther) {
    FlowGame g;
    ASSERT_TRUE(g.start());
    const ObjectId first = g.gm().loadedPuzzle();
    g.rt.audio().plays.clear();

    ASSERT_TRUE(g.press("Reload"));
    g.rt.frames(1);
    ASSERT_TRUE(g.press("Reload"));  // the first flip is still collapsing
    EXPECT_LT(g.puzzleScaleX(), 1.f);

    // Frame by frame: one puzzle at most, and at most one flip under way
    // (a flip begins with its slide sound and ends when its pieces are set up).
    auto inits = [&] {
        const auto& lines = g.rt.log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Properties initialised") != std::string::npos;
        }));
    };
    const int initsBefore = inits();
    std::vector<ObjectId> seen{first};
    for (int i = 0; i < 120; ++i) {
        g.rt.frames(1);
        EXPECT_LE(g.puzzlesInHolder(), 1u);
        const int underWay = g.plays("Slide") - (inits() - initsBefore);
        EXPECT_GE(underWay, 0);
        EXPECT_LE(underWay, 1) << "two flips at once, frame " << i;
        if (g.gm().loadedPuzzle() != seen.back()) seen.push_back(g.gm().loadedPuzzle());
    }
    EXPECT_EQ(seen.size(), 3u) << "two flips, so two new puzzle instances";
    EXPECT_EQ(g.plays("Slide"), 2);
    EXPECT_EQ(inits() - initsBefore, 2);
    EXPECT_EQ(g.puzzleScaleX(), 1.f);
    EXPECT_FALSE(g.gm().isLoading());
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 1);
}

// Two ways on from the last puzzle: Next after solving it, and Skip. Both
// stay on 78, store nothing about a 79th, and open the gallery with its notice.
struct LastPuzzleCase {
    const char* name;
    int hints;
    bool solves;       // solved first, so the completion flag is written
    const char* goOn;  // the button pressed
};

void PrintTo(const LastPuzzleCase& c, std::ostream* os) { *os << c.name; }

class LastPuzzle : public ::testing::TestWithParam<LastPuzzleCase> {};

TEST_P(LastPuzzle, GoingOnKeeps78AndOpensTheGalleryWithTheNotice) {
    const LastPuzzleCase c = GetParam();
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 78, .hints = c.hints}));
    GameObject* notice = g.get(g.gallery().AllPlayedNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());
    if (c.solves) {
        ASSERT_TRUE(g.solve());
        EXPECT_EQ(g.prefs().getInt(keys::completed(78), 0), 1);
        g.rt.advance(3.5);
    }
    ASSERT_TRUE(g.press(c.goOn));
    g.rt.advance(c.solves ? 2 : 1.5);

    EXPECT_EQ(g.gm().puzzleNumber(), 78);
    EXPECT_EQ(g.prefs().getInt(keys::kPuzzleNumber, 0), 78);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 78);
    EXPECT_EQ(g.hints().hintKey(), c.hints) << "nothing after the last puzzle: nothing to pay for";
    EXPECT_FALSE(g.prefs().hasKey(keys::unlocked(79)));
    EXPECT_FALSE(g.prefs().hasKey(keys::completed(79)));
    EXPECT_EQ(g.get(g.gallery().GalleryPanel)->rect.anchoredPosition.x, 0.f);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_FALSE(g.active(g.modals().Panel));

    // The notice lies below the list, so no entry hides under it, wherever
    // the list is scrolled (entries show only inside the list's viewport).
    GameObject* viewport = g.get(g.gallery().GalleryPanel)->child(0);
    ASSERT_NE(viewport->get<ScrollRect>(), nullptr);
    const ScreenRect list = screenRect(g.rt.scene(), *viewport), shown = screenRect(g.rt.scene(), *notice);
    EXPECT_LE(list.y1, shown.y0) << "the notice overlaps the list";
    EXPECT_LE(shown.y1, 1920.f) << "the notice runs off the screen";

    // Closing the gallery puts the notice away.
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.4);
    EXPECT_FALSE(notice->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Progress, LastPuzzle,
                         ::testing::Values(LastPuzzleCase{"NextAfterSolving", 2, true, "Next"},
                                           LastPuzzleCase{"SkipWithFiveHints", 5, false, "Skip"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace qw
