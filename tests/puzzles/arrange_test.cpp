// Puzzle 6's order of presses and puzzle 44's nonogram boxes.
#include <gtest/gtest.h>

#include "puzzles/pieces/properties.h"
#include "puzzles/arrange/arrange.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Runs a press-order puzzle and a box-colouring puzzle on small scenes built from JSON. A press
// first sets the scene's selectedObject and then calls the controller, which takes no argument and
// so depends on that selection. Checks are called directly, and their outcome is read from the
// indications, sounds and completions the fixture counts. Stepping the fixture's time lets the
// scale changes play out.
struct Arrangement {
    test::PuzzleFixture f{6, R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
        "components": [{"type": "Puzzle6Controller", "IndicationAppearingPlace": "Place", "AllObjects": ["A", "B", "C"]}],
        "children": [{"name": "Place"}, {"name": "A"}, {"name": "B"}, {"name": "C"},
                     {"name": "Check", "components": [{"type": "Properties", "StringValue": "BAC"}]}]})"};
    // f must stay declared above ctrl and expected: members are initialised in declaration order,
    // and both of these look into the scene f has built.
    ArrangementController* ctrl = f.scene().get(f.root)->get<ArrangementController>();
    Properties* expected = f.component<Properties>("Check");
    void press(const char* name) {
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
    // Lets the options reach 1.2 before the check, so the shrink below has a known start.
    a.f.step(0.35);
    a.ctrl->checkArrangement(a.expected);
    EXPECT_EQ(a.ctrl->order(), "");
    EXPECT_EQ(a.f.plays("Failure"), 1);
    // 0.15 s falls inside the shrink's wait; the further 0.5 s makes 0.65 s, enough for both the
    // wait and the shrink.
    a.f.step(0.15);
    EXPECT_EQ(a.f.find("A")->localScale().x, 1.2f);  // the shrink waits 0.2 s
    a.f.step(0.5);
    EXPECT_EQ(a.f.find("A")->localScale(), (Vec3{1, 1, 1}));
    // Passes only if the wrong check emptied the order: a leftover "ABA" would make this "ABABAC".
    for (const char* n : {"B", "A", "C"}) a.press(n);
    a.ctrl->checkArrangement(a.expected);
    EXPECT_EQ(a.f.count("RightIndication"), 1);
}

struct Grid {
    // Each box covers one case: White needs a press to turn black, Clear needs one to turn grey,
    // and Kept starts on its true colour, which is neither black nor grey.
    test::PuzzleFixture f{44, R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
        "components": [{"type": "Puzzle44Controller", "IndicationAppearingPlace": "Place"}],
        "children": [{"name": "Place"}, {"name": "Boxes", "children": [
          {"name": "White", "components": [{"type": "Image", "color": "#FFFFFF"}, {"type": "Properties", "TrueColor": "#000000"}]},
          {"name": "Clear", "components": [{"type": "Image", "color": [0, 0, 0, 0]}, {"type": "Properties", "TrueColor": "#909090"}]},
          {"name": "Kept", "components": [{"type": "Image", "color": "#3D3B8E"}, {"type": "Properties", "TrueColor": "#3D3B8E"}]}]}]})"};
    GridController* ctrl = f.scene().get(f.root)->get<GridController>();
    Rgba8 press(const char* name) {
        f.scene().selectedObject = f.find(std::string("Boxes/") + name)->id();
        ctrl->boxSelect();
        return to8(f.component<Image>(std::string("Boxes/") + name)->color);
    }
    // Hands over the parent's id; the boxes compared are its children.
    void check() { ctrl->checkBoxes(f.find("Boxes")->id()); }
};

TEST(Grid, BoxesToggleBetweenBlackAndGrey) {
    Grid g;
    // 144 is 0x90, so this grey is the #909090 that Clear has as its TrueColor.
    const Rgba8 black{0, 0, 0, 255}, grey{144, 144, 144, 255};
    // A box that is not black turns black, whatever its colour; only a black one turns grey.
    EXPECT_EQ(g.press("White"), black);
    EXPECT_EQ(g.press("White"), grey);
    EXPECT_EQ(g.press("White"), black);
    EXPECT_EQ(g.press("Clear"), grey);  // (0, 0, 0, 0) counts as black
    EXPECT_EQ(g.f.plays("Select"), 4);
}

TEST(Grid, EveryBoxMustShowItsTrueColour) {
    Grid g;
    g.check();  // White is not black yet
    EXPECT_EQ(g.f.count("WrongIndication"), 1);
    // One press each is enough: White goes from white to black, Clear from transparent black to
    // grey. A second press on either would undo the match.
    g.press("White");
    g.press("Clear");  // now grey, its true colour; Kept never pressed matches its own
    g.check();
    EXPECT_EQ(g.f.count("RightIndication"), 1);
    EXPECT_EQ(to8(g.f.component<Image>("Boxes/White")->color), (Rgba8{0, 0, 0, 255}));  // a check keeps the colours
    g.f.step(0.25);
    EXPECT_EQ(g.f.completions(), 1);
}

}  // namespace
}  // namespace qw
