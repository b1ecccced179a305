// Puzzle 44's nonogram boxes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets.h"
#include "puzzles/grid/grid.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// These tests drive the box controller of a small card whose three boxes pair a shown colour with
// a stored true one. A press makes its box the scene's selected object before it calls the
// controller, which takes no argument, then returns the box's new colour as bytes. A check is
// given the parent of the boxes and leaves an indication to count. Completion shows only after the
// fixture's clock is stepped.
struct Grid {
    test::PuzzleFixture f{44, R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
        "components": [{"type": "Puzzle44Controller", "IndicationAppearingPlace": "Place"}],
        "children": [{"name": "Place"}, {"name": "Boxes", "children": [
          {"name": "White", "components": [{"type": "Image", "color": "#FFFFFF"}, {"type": "Properties", "TrueColor": "#000000"}]},
          {"name": "Clear", "components": [{"type": "Image", "color": [0, 0, 0, 0]}, {"type": "Properties", "TrueColor": "#909090"}]},
          {"name": "Kept", "components": [{"type": "Image", "color": "#3D3B8E"}, {"type": "Properties", "TrueColor": "#3D3B8E"}]}]}]})"};
    // Reads the scene through f, so f must stay declared above it.
    GridController* ctrl = f.scene().get(f.root)->get<GridController>();
    Rgba8 press(const char* name) {
        f.scene().selectedObject = f.find(std::string("Boxes/") + name)->id();
        ctrl->boxSelect();
        return to8(f.component<Image>(std::string("Boxes/") + name)->color);
    }
    void check() { ctrl->checkBoxes(f.find("Boxes")->id()); }
};

TEST(Grid, BoxesToggleBetweenBlackAndGrey) {
    Grid g;
    // 144 is 0x90, so this grey equals the #909090 that Clear stores as its true colour.
    const Rgba8 black{0, 0, 0, 255}, grey{144, 144, 144, 255};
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
