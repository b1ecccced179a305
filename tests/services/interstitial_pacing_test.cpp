// The pacing of the interstitials on its own: which placement may show, and
// why one is held back, for a table of moments of play; then the interval
// counted from a close, and what a restart brings back.
#include "services/interstitial_pacing.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace qw {
namespace {

using Hold = InterstitialPacing::Hold;

struct Moment {
    const char* name;
    PacingSettings settings;
    std::optional<double> sinceLast;  // seconds of play since the last one closed; none: never shown
    int solved;
    bool shownThisBreak;
    bool covered;  // an ad or a dialog is up
    Hold expected;
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class PacingAt : public testing::TestWithParam<Moment> {};

TEST_P(PacingAt, HoldsBackOrLetsShow) {
    const Moment& m = GetParam();
    InterstitialPacing p(m.settings);
    p.restore(m.sinceLast);
    if (m.shownThisBreak) {
        p.shown();
        p.closed();
        p.restore(m.sinceLast);  // the break's one, closed; the interval as the case says
    }
    EXPECT_EQ(p.hold(m.solved, m.covered), m.expected) << InterstitialPacing::why(p.hold(m.solved, m.covered));
}

constexpr PacingSettings kGame{90, 3};

INSTANTIATE_TEST_SUITE_P(
    Moments, PacingAt,
    testing::Values(
        Moment{"fresh install, first puzzle solved", kGame, std::nullopt, 1, false, false, Hold::TooFewSolves},
        Moment{"fresh install, two solved", kGame, std::nullopt, 2, false, false, Hold::TooFewSolves},
        Moment{"fresh install, third solved", kGame, std::nullopt, 3, false, false, Hold::None},
        Moment{"many solved, none shown yet", kGame, std::nullopt, 40, false, false, Hold::None},
        Moment{"just after the last closed", kGame, 0.0, 10, false, false, Hold::TooSoon},
        Moment{"a hair short of the interval", kGame, 89.9, 10, false, false, Hold::TooSoon},
        Moment{"exactly the interval", kGame, 90.0, 10, false, false, Hold::None},
        Moment{"long after", kGame, 600.0, 10, false, false, Hold::None},
        Moment{"this break had one", kGame, 600.0, 10, true, false, Hold::OnePerBreak},
        Moment{"a dialog is up", kGame, 600.0, 10, false, true, Hold::Covered},
        Moment{"a dialog and too few solves", kGame, std::nullopt, 0, false, true, Hold::Covered},
        Moment{"solves come before the interval", kGame, 10.0, 1, false, false, Hold::TooFewSolves},
        Moment{"no interval set", PacingSettings{0, 3}, 0.0, 3, false, false, Hold::None},
        Moment{"none required first", PacingSettings{90, 0}, std::nullopt, 0, false, false, Hold::None}));

TEST(Pacing, TheIntervalCountsPlayFromTheCloseAndNotWhileTheAdIsUp) {
    InterstitialPacing p(kGame);
    p.beginBreak();
    ASSERT_EQ(p.hold(5, false), Hold::None);
    p.played(500);  // before any ad: nothing to count from
    EXPECT_EQ(p.playedSinceLast(), std::nullopt);
    p.shown();
    EXPECT_EQ(p.hold(5, false), Hold::Covered) << "one up already";
    p.played(40);  // the ad's own time is not play
    p.closed();
    EXPECT_EQ(p.playedSinceLast(), 0.0);
    p.beginBreak();
    p.played(60);
    p.played(-5);  // a clock that went back adds nothing
    EXPECT_EQ(p.hold(5, false), Hold::TooSoon);
    p.played(30);
    EXPECT_EQ(p.playedSinceLast(), 90.0);
    EXPECT_EQ(p.hold(5, false), Hold::None);
    p.closed();  // no ad up: nothing to close, the count stays
    EXPECT_EQ(p.playedSinceLast(), 90.0);
}

TEST(Pacing, ABreakHasOneAtMostAndTheNextBreakMayHaveItsOwn) {
    InterstitialPacing p(PacingSettings{0, 0});
    p.beginBreak();
    p.shown();
    p.closed();
    EXPECT_EQ(p.hold(0, false), Hold::OnePerBreak);
    p.beginBreak();
    EXPECT_EQ(p.hold(0, false), Hold::None);
}

TEST(Pacing, ARestartBringsBackThePlayCounted) {
    InterstitialPacing p(kGame);
    p.restore(85.0);
    EXPECT_EQ(p.hold(3, false), Hold::TooSoon);
    p.played(5);
    EXPECT_EQ(p.hold(3, false), Hold::None);
}

}  // namespace
}  // namespace qw
