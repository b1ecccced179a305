// What the player has done, kept in the store by the one object that knows
// its rules: going on, the last puzzle, solves and hints bought.
#include "game/progress.h"

#include <gtest/gtest.h>

#include "game/flow_fixture.h"

namespace qw {
namespace {

using test::FlowGame;

TEST(Progress, GoesOnOpeningEachPuzzleAndStopsAtTheLast) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    Progress p(g.rt.scene());
    EXPECT_EQ(p.current(), 1);
    EXPECT_TRUE(p.advance());
    EXPECT_EQ(p.current(), 2);
    EXPECT_TRUE(p.isUnlocked(2));
    EXPECT_FALSE(p.isSolved(2)) << "opened, not solved";

    p.setCurrent(p.count());
    EXPECT_FALSE(p.advance());
    EXPECT_EQ(p.current(), p.count());
    EXPECT_FALSE(g.prefs().hasKey(keys::unlocked(p.count() + 1)));
}

TEST(Progress, StoresOnlyNumbersOfPuzzlesOfTheGame) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    Progress p(g.rt.scene());
    for (int n : {0, -3, 79, 500}) {
        p.setCurrent(n);
        EXPECT_EQ(g.prefs().getInt(keys::kPuzzleNumber, 1), 1) << n;
    }
    // What an edited store holds is read as the nearest puzzle.
    g.prefs().setInt(keys::kPuzzleNumber, 900);
    EXPECT_EQ(p.current(), p.count());
    g.prefs().setInt(keys::kPuzzleNumber, -2);
    EXPECT_EQ(p.current(), 1);
}

TEST(Progress, ASolveOpensTheNextAndCountsTheHintBought) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    Progress p(g.rt.scene());
    p.buyHint(5);
    EXPECT_TRUE(p.hintBought(5));
    EXPECT_FALSE(p.hintBought(6));
    p.markSolved(5);
    p.markSolved(6);
    p.markSolved(p.count());
    EXPECT_TRUE(p.isSolved(5));
    EXPECT_TRUE(p.isUnlocked(6));
    EXPECT_FALSE(g.prefs().hasKey(keys::unlocked(p.count() + 1)));
    int hints5 = -1, hints6 = -1;
    for (const SolveRecord& r : g.prefs().solveRecords()) {
        if (r.puzzle == 5) hints5 = r.hints;
        if (r.puzzle == 6) hints6 = r.hints;
    }
    EXPECT_EQ(hints5, 1);
    EXPECT_EQ(hints6, 0);
}

}  // namespace
}  // namespace qw
