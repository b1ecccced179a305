// Puzzle 6's order of presses.
#include <gtest/gtest.h>

#include "puzzles/arrangement/arrangement.h"
#include "puzzles/pieces/properties.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Plays the press-order puzzle on a small scene built from JSON: each press selects a named object
// and has the controller append that name, and a check compares the joined names with the
// StringValue "BAC". A right check keeps the order, while a wrong one empties it and returns the
// options to their normal size.
struct Arrangement {
    // The expected "BAC" differs from the "ABC" order of AllObjects, so joining names in list
    // order rather than press order would fail.
    test::PuzzleFixture f{6, R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
        "components": [{"type": "Puzzle6Controller", "IndicationAppearingPlace": "Place", "AllObjects": ["A", "B", "C"]}],
        "children": [{"name": "Place"}, {"name": "A"}, {"name": "B"}, {"name": "C"},
                     {"name": "Check", "components": [{"type": "Properties", "StringValue": "BAC"}]}]})"};
    ArrangementController* ctrl = f.scene().get(f.root)->get<ArrangementController>();
    Properties* expected = f.component<Properties>("Check");
    void press(const char* name) {
        // Must come before selectOption(), which is told of the pressed object only through this
        // selection.
        f.scene().selectedObject = f.find(name)->id();
        ctrl->selectOption();
    }
};

TEST(Arrangement, PressesJoinTheNamesInOrder) {
    Arrangement a;
    a.ctrl->checkArrangement(a.expected);  // nothing pressed yet: wrong
    EXPECT_EQ(a.f.count("WrongIndication"), 1);
    for (const char* n : {"B", "A", "C"}) a.press(n);
    EXPECT_EQ(a.ctrl->order(), "BAC");
    EXPECT_EQ(a.f.plays("Select"), 3);
    a.f.step(0.35);
    EXPECT_EQ(a.f.find("A")->localScale(), (Vec3{1.2f, 1.2f, 1.2f}));  // options stay enlarged
    a.ctrl->checkArrangement(a.expected);
    a.ctrl->checkArrangement(a.expected);  // the order is kept: right again
    EXPECT_EQ(a.f.count("RightIndication"), 2);
    EXPECT_EQ(a.ctrl->order(), "BAC");
}

TEST(Arrangement, AWrongCheckStartsOverAndShrinksTheOptions) {
    Arrangement a;
    for (const char* n : {"A", "B", "A"}) a.press(n);  // pressed twice: appended twice
    EXPECT_EQ(a.ctrl->order(), "ABA");
    a.f.step(0.35);
    a.ctrl->checkArrangement(a.expected);
    EXPECT_EQ(a.ctrl->order(), "");
    EXPECT_EQ(a.f.plays("Failure"), 1);
    // Still within the wait, so the scale must be exactly 1.2; the next step carries it past the
    // end of the shrink.
    a.f.step(0.15);
    EXPECT_EQ(a.f.find("A")->localScale().x, 1.2f);  // the shrink waits 0.2 s
    a.f.step(0.5);
    EXPECT_EQ(a.f.find("A")->localScale(), (Vec3{1, 1, 1}));
    // The right answer is reached without rebuilding the scene, so a failed try leaves nothing
    // behind in the order.
    for (const char* n : {"B", "A", "C"}) a.press(n);
    a.ctrl->checkArrangement(a.expected);
    EXPECT_EQ(a.f.count("RightIndication"), 1);
}

}  // namespace
}  // namespace qw
