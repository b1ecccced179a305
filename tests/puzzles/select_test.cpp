// Drag-and-select puzzles: free drag, 10's pulsing selection, 14's toggling
// selection, the check against a list of names, 15's box that takes pieces
// in, and the single option with its mark.
#include <gtest/gtest.h>

#include "puzzles/pieces/properties.h"
#include "puzzles/select/select.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Writes a float with six decimals, such as -300.000000, which is a valid JSON number.
std::string num(float v) { return std::to_string(v); }

// A selectable, draggable object: a button bound to SelectOption with its
// own text label.
std::string object(const std::string& name, Vec2 pos, bool right = false) {
    // The target "/" is the root of the fixture, where the controller sits, so a press calls
    // SelectOption there. NeedsToBeSelected marks the right answer for the single-option puzzles;
    // the list puzzles are judged by names instead.
    return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + num(pos.x) + ", " + num(pos.y) + R"(], "size": [120, 120]},
      "components": [{"type": "Image"}, {"type": "BoxCollider2D"},
                     {"type": "Button", "onClick": [{"target": "/", "method": "SelectOption"}]},
                     {"type": "Properties", "Draggable": true, "NeedsToBeSelected": )" +
           (right ? "true" : "false") + R"(}],
      "children": [{"name": "Text", "components": [{"type": "Label", "text": ")" + name + R"(", "color": "#000000"}]}]})";
}

// Puzzle n with objects A, B, C in a row, a cover piece and a check button whose
// Properties hold the expected set.
std::string selectFixture(int n, const std::string& expected) {
    // The controller refers to this object by name as its IndicationAppearingPlace, so the name
    // here and the one in the root's component must agree.
    std::string children = R"({"name": "Place", "rect": {"pos": [0, 600], "size": [10, 10]}})";
    const char* names[] = {"A", "B", "C"};
    // A, B and C stand at x -300, 0 and 300, and only A is marked as the right option.
    for (int i = 0; i < 3; ++i) children += ", " + object(names[i], {-300.f + 300.f * i, 100}, i == 0);
    // A piece to move out of the way: no button, so letting it go presses nothing.
    children += R"(, {"name": "Cover", "rect": {"pos": [0, 400], "size": [150, 150]},
      "components": [{"type": "Image"}, {"type": "BoxCollider2D"}, {"type": "Properties", "Draggable": true}]})";
    // The button passes "Check", its own object's name, as the argument; the names to match are in
    // that object's StringValue, separated by commas.
    children += R"(, {"name": "Check", "rect": {"pos": [0, -600], "size": [200, 100]},
      "components": [{"type": "Button", "onClick": [{"target": "/", "method": "CheckSelection", "arg": "Check"}]},
                     {"type": "Properties", "StringValue": ")" + expected + R"("}]})";
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "IndicationAppearingPlace": "Place",
                      "AllObjects": ["A", "B", "C"]}],
      "children": [)" + children + "]}";
}

// A loaded fixture with its controller and shorthands for pressing, dragging and reading state.
// The member f must stay declared before ctrl, whose initialiser looks the controller up in the
// scene that f has built.
struct Board {
    test::PuzzleFixture f;
    SelectController* ctrl;
    Board(int n, const std::string& json) : f(n, json), ctrl(f.scene().get(f.root)->get<SelectController>()) {
        // Records every piece's original and target position before anything moves; a piece that
        // glides back or into a slot needs them.
        f.scene().walkFrom(f.root, [](GameObject& o) {
            if (auto* p = o.get<Properties>()) p->initialization();
            return true;
        });
        // Pulses from loading are dropped, so that a test counts only those its own touches cause.
        f.rt.haptics().pulses.clear();
    }
    // The last int is never read. It only tells this constructor, which takes the expected names,
    // from the one above, which takes the whole JSON.
    Board(int n, const std::string& expected, int) : Board(n, selectFixture(n, expected)) {}

    // Presses the button component directly, without a touch, so hit testing and dragging play no
    // part in it.
    void press(const std::string& path) { f.component<Button>(path)->press(); }
    Vec3 world(const std::string& path) { return f.find(path)->worldPosition(); }
    Vec2 screen(Vec3 w) { return f.scene().camera().worldToScreen(w).xy(); }
    Vec2 screenOf(const std::string& path) { return screen(world(path)); }
    Color text(const std::string& path) { return f.component<Label>(path + "/Text")->color; }
    float scale(const std::string& path) { return f.find(path)->localScale().x; }
    std::vector<std::string> selection() {
        std::vector<std::string> out;
        for (ObjectId o : ctrl->AllSelectedObjects) out.push_back(f.scene().get(o)->name);
        return out;
    }
    // A whole drag with finger 0, with a frame run after each event. The move goes to the end
    // point in one jump and is repeated for three frames. Only one frame runs after the release,
    // so a glide that starts there is still under way on return, and callers step the time on
    // themselves.
    void drag(Vec2 from, Vec2 to) {
        f.rt.down(0, from);
        f.rt.frames(1);
        for (int i = 0; i < 3; ++i) {
            f.rt.move(0, to);
            f.rt.frames(1);
        }
        f.rt.up(0, to);
        f.rt.frames(1);
    }
};

// Compares x and y only, to a hundredth of a unit; z is ignored.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

// -- free drag ----------------------------------------------------------------

// However far the finger goes, a piece stays whole on its card: the card is
// 1000 x 1670 around world (0, -105) and the cover 150 wide, so its centre
// keeps within x -425..425 and y -865..655.
TEST(FreeDrag, APieceStaysWholeOnItsCard) {
    struct Case {
        Vec2 to;       // screen
        Vec3 expected; // world
    };
    // Screen (540, 1000) is world (0, -40) and screen y 700 is world y 260: one pixel is one unit,
    // with y turned over. The other targets run past a limit. Sideways that is 1000 / 2 - 75 =
    // 425, and the heights 725 and -795 lie 1520 apart, the card's 1670 less the cover's 150.
    const Case cases[] = {{{0, 0}, {-425, 725, 0}},      {{1080, 1920}, {425, -795, 0}},
                          {{1080, 700}, {425, 260, 0}},  {{-400, 2600}, {-425, -795, 0}},
                          {{540, 1000}, {0, -40, 0}}};
    for (int n : {10, 19, 39}) {
        Board b(n, "A", 0);
        // The cases share one board, so each drag starts where the last one left the cover.
        for (const Case& c : cases) {
            b.drag(b.screenOf("Cover"), c.to);
            expectNear(b.world("Cover"), c.expected,
                       "puzzle " + std::to_string(n) + " to " + std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        }
    }
}

TEST(FreeDrag, APieceStaysWhereItIsLetGoAndIsPickedAgainThere) {
    // With grabOffset the piece keeps the distance between the finger and its pivot; without it,
    // as in puzzle 20, the pivot goes to the finger. Puzzle 14 alone gives no haptic pulse on
    // pick-up.
    struct Case {
        int puzzle;
        bool grabOffset;
        size_t pickUpPulses;
    };
    for (const Case c : {Case{10, true, 1}, Case{14, true, 0}, Case{19, true, 1}, Case{20, false, 1},
                         Case{21, true, 1}, Case{39, true, 1}}) {
        Board b(c.puzzle, "A", 0);
        // The finger takes hold 20 right of the pivot and 15 below it, well within the cover's
        // half size of 75, so the two ways of following the finger end in different places.
        const Vec2 grab = b.screenOf("Cover") + Vec2{20, 15};
        const Vec2 to = grab + Vec2{250, 300};
        b.drag(grab, to);
        // Long enough for a glide back home to show, if there were one.
        b.f.step(0.5);
        const Vec2 pivot = c.grabOffset ? to - Vec2{20, 15} : to;
        expectNear(b.world("Cover"), b.f.scene().camera().screenToWorld({pivot.x, pivot.y, 0}),
                   "puzzle " + std::to_string(c.puzzle));
        EXPECT_TRUE(b.ctrl->SnappedElement.isNone()) << c.puzzle;
        EXPECT_EQ(b.f.rt.haptics().pulses.size(), c.pickUpPulses) << c.puzzle;
        EXPECT_TRUE(b.f.rt.audio().plays.empty()) << c.puzzle;  // no release sound, no answer

        // Touches the spot where the finger let go. The piece is found there only if its collider
        // has moved along with it, and SnappedElement holds it for as long as the finger is down.
        b.f.rt.down(0, to);
        b.f.rt.frames(1);
        EXPECT_EQ(b.ctrl->SnappedElement, b.f.find("Cover")->id()) << c.puzzle;
        b.f.rt.up(0, to);
        b.f.rt.frames(1);
    }
}

// -- the check against the expected names ----------------------------------------

TEST(SelectionMatches, CountsPartsAndFindsNamesAsSubstrings) {
    // A selection is right when there are as many names as comma-separated parts and each name
    // occurs somewhere in the expected text, in any order. So "pen" passes on "pencil", but "a"
    // does not match "A". A trailing comma adds an empty part: "A,B," has three, so A and B are
    // too few, and with C the count fits but C is not found.
    struct Case {
        std::vector<std::string> names;
        const char* expected;
        bool right;
    };
    const Case cases[] = {
        {{"A", "B"}, "A,B", true},       {{"B", "A"}, "A,B", true},     {{"A"}, "A,B", false},
        {{"A", "B", "C"}, "A,B", false}, {{"A", "B"}, "A,B,", false},   {{"A", "B", "C"}, "A,B,", false},
        {{"pen", "book"}, "pencil,book", true}, {{"a", "B"}, "A,B", false}, {{}, "", false},
        {{"A"}, "A", true},
    };
    for (const Case& c : cases) EXPECT_EQ(selectionMatches(c.names, c.expected), c.right) << c.expected;
}

// Pressing A again neither adds it twice nor takes it out, yet every press plays the sound: three
// plays for two selected objects.
TEST(SelectionCheck, TenCountsEachObjectOnce) {
    Board b(10, "A,B", 0);
    for (const char* o : {"A", "A", "B"}) b.press(o);
    EXPECT_EQ(b.selection(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(b.f.plays("Select"), 3);
    b.press("Check");
    // The check empties the selection at once, before any time passes; the mark and the completion
    // are looked for after the step.
    EXPECT_TRUE(b.ctrl->AllSelectedObjects.empty());
    b.f.step(0.5);
    EXPECT_EQ(b.f.count("RightIndication"), 1);
    EXPECT_EQ(b.f.completions(), 1);
    EXPECT_EQ(b.f.plays("Failure"), 0);
}

TEST(SelectionCheck, WrongSelectionsGiveTheWrongFeedbackAndEmptyTheSelection) {
    struct Case {
        std::vector<const char*> presses;
        const char* expected;
    };
    // One name too few, one too many, and the right names against a list whose trailing comma
    // makes it three parts long.
    const Case cases[] = {{{"A"}, "A,B"}, {{"A", "B", "C"}, "A,B"}, {{"A", "B"}, "A,B,"}};
    for (int n : {10, 14})
        for (const Case& c : cases) {
            // A new board for each case, so that the sound and completion counts start from zero.
            Board b(n, c.expected, 0);
            for (const char* o : c.presses) b.press(o);
            b.press("Check");
            EXPECT_TRUE(b.ctrl->AllSelectedObjects.empty()) << n << " " << c.expected;
            b.f.step(1);
            EXPECT_EQ(b.f.plays("Failure"), 1) << n << " " << c.expected;
            EXPECT_EQ(b.f.completions(), 0) << n << " " << c.expected;
            EXPECT_EQ(b.f.count("RightIndication"), 0) << n;
        }
}

// In puzzle 14 a second press takes the object out again, with its own sound; green text means
// selected and red deselected. After that, B before A still matches "A,B", since the order of
// presses does not count.
TEST(SelectionCheck, FourteenPressedTwiceDeselects) {
    Board b(14, "A,B", 0);
    b.press("A");
    EXPECT_EQ(b.text("A"), Color::green());
    EXPECT_EQ(b.f.plays("Select"), 1);
    b.press("A");
    EXPECT_EQ(b.text("A"), Color::red());
    EXPECT_EQ(b.f.plays("Deselect"), 1);
    EXPECT_TRUE(b.ctrl->AllSelectedObjects.empty());
    b.press("B");
    b.press("A");
    b.press("Check");
    b.f.step(0.5);
    EXPECT_EQ(b.f.completions(), 1);
}

// B was never pressed and turns red too. The selection is emptied along with the colours, so the
// next press on B selects it; if an old entry stayed behind, that press would deselect instead.
TEST(SelectionCheck, FourteenAfterAWrongCheckEveryTextIsRedAndTheNextPressSelects) {
    Board b(14, "A,B", 0);
    b.press("A");
    b.press("C");
    b.press("Check");
    for (const char* o : {"A", "B", "C"}) EXPECT_EQ(b.text(o), Color::red()) << o;
    EXPECT_TRUE(b.ctrl->AllSelectedObjects.empty());
    b.f.step(1);
    b.press("B");
    EXPECT_EQ(b.text("B"), Color::green());
    EXPECT_EQ(b.selection(), (std::vector<std::string>{"B"}));
}

// The scale goes from 1 to 1.2 in half a second and back in another half, so it is 1.1 at 0.75 s.
// Two seconds more are two whole turns, which brings it to 1.1 again.
TEST(SelectionCheck, TensPulseLoopsUntilAWrongCheckScalesItBack) {
    Board b(10, "A,B", 0);
    b.press("A");
    b.f.step(0.5);
    EXPECT_NEAR(b.scale("A"), 1.2f, 0.02f);
    b.f.step(0.25);
    EXPECT_NEAR(b.scale("A"), 1.1f, 0.02f);  // linear, on its way back
    b.f.step(2.0);
    EXPECT_NEAR(b.scale("A"), 1.1f, 0.02f);  // still going after several turns
    EXPECT_FLOAT_EQ(b.scale("B"), 1);
    b.press("Check");  // A alone is wrong
    b.f.step(0.7);
    EXPECT_FLOAT_EQ(b.scale("A"), 1);
    // Had the pulse gone on, it would now be 2.75 + 0.7 + 1.3 = 4.75 s old and stand at 1.1, so a
    // scale of 1 shows that it has stopped.
    b.f.step(1.3);
    EXPECT_FLOAT_EQ(b.scale("A"), 1);  // the pulse is over
}

// -- 15: into the box ------------------------------------------------------------

// Pieces on the left, the box on the right with a slot for each piece.
std::string boxFixture(const std::string& expected, const std::vector<const char*>& pieces, const std::string& extra = "") {
    // The box carries the expected names in its own Properties, and every piece has the single
    // Area/Slot as its target.
    std::string children = R"({"name": "Area", "rect": {"pos": [250, -300], "size": [400, 400]},
      "components": [{"type": "Image"}, {"type": "BoxCollider2D"}, {"type": "Properties", "StringValue": ")" +
                           expected + R"("}],
      "children": [{"name": "Slot", "rect": {"pos": [0, 50]}}]})";
    // The pieces stand in a column at x -300, from y 500 down in steps of 250: 500, 250, 0.
    for (size_t i = 0; i < pieces.size(); ++i)
        children += R"(, {"name": ")" + std::string(pieces[i]) + R"(", "rect": {"pos": [-300, )" +
                    num(500.f - 250.f * static_cast<float>(i)) + R"(], "size": [120, 120]},
          "components": [{"type": "Image"}, {"type": "BoxCollider2D"},
                         {"type": "Properties", "Draggable": true, "HasTargetPosition": true, "Target": "Area/Slot"}]})";
    // The extra objects come after the pieces and so lie above the box and the pieces. The text in
    // extra must begin with a comma, as it continues the list of children.
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle15Controller", "SurfaceArea": "Area"}], "children": [)" + children + extra + "]}";
}

// Puzzle 15's board. Dropping by the pivot keeps the finger and the piece's centre together, so a
// drop point means the same for both.
struct Box : Board {
    Box(const std::string& expected, const std::vector<const char*>& pieces, const std::string& extra = "")
        : Board(15, boxFixture(expected, pieces, extra)) {}
    // Drags a piece by its pivot to a world point.
    void dropAt(const std::string& piece, Vec3 at) { drag(screenOf(piece), screen(at)); }
    // 150 from the centre each way is still inside the box, whose half size is 200.
    Vec3 areaCorner() { return world("Area") + Vec3{-150, -150, 0}; }  // clear of the slot
};

// Taking a piece in starts a glide and a slower shrink. At 0.15 s the glide still runs and nothing
// is judged; by 0.25 s it has ended and the check has completed the puzzle, while the piece is
// still visible; by 0.55 s its scale is 0.
TEST(IntoTheBox, APieceTakenInShrinksAndTheCheckRunsWhenItsGlideEnds) {
    Box b("Ball", {"Ball"});
    b.dropAt("Ball", b.areaCorner());
    EXPECT_EQ(b.f.plays("SmallWork"), 1);
    EXPECT_EQ(b.selection(), (std::vector<std::string>{"Ball"}));
    // The collider is off from the moment the piece is taken in, so it cannot be picked up again
    // on its way to the slot.
    EXPECT_FALSE(b.f.component<BoxCollider2D>("Ball")->enabled);
    b.f.step(0.15);
    EXPECT_EQ(b.f.completions(), 0);
    EXPECT_GT(b.scale("Ball"), 0);
    b.f.step(0.1);
    EXPECT_EQ(b.f.completions(), 1);
    expectNear(b.world("Ball"), b.world("Area/Slot"), "in the slot");
    EXPECT_GT(b.scale("Ball"), 0);  // still shrinking
    b.f.step(0.3);
    EXPECT_FLOAT_EQ(b.scale("Ball"), 0);
    EXPECT_EQ(b.f.plays("Failure"), 0);
    EXPECT_EQ(b.f.count("RightIndication"), 0);  // the box answers with no indication
}

TEST(IntoTheBox, APieceDroppedOnAnotherPieceLyingOnTheBoxGlidesBack) {
    // The lid lies on the box, drawn and hit above it.
    Box b("Ball", {"Ball"}, R"(, {"name": "Lid", "rect": {"pos": [250, -300], "size": [200, 200]},
      "components": [{"type": "Image"}, {"type": "BoxCollider2D"}, {"type": "Properties", "Draggable": true}]})");
    const Vec3 home = b.world("Ball");
    // The lid covers 100 each way from the box's centre, so what lies under the dropped ball is
    // the lid, not the box, and that counts as a miss. The later drop is 170 out from the centre:
    // within the box's 200, and with the ball's half size of 60 its near edge, at 110, does not
    // touch the lid.
    b.dropAt("Ball", b.world("Lid"));
    EXPECT_TRUE(b.ctrl->AllSelectedObjects.empty());
    EXPECT_EQ(b.f.plays("SmallWork"), 0);
    b.f.step(0.1);
    EXPECT_NE(b.world("Ball").y, home.y);  // still gliding
    b.f.step(0.2);
    expectNear(b.world("Ball"), home, "glided back");
    EXPECT_TRUE(b.f.component<BoxCollider2D>("Ball")->enabled);
    EXPECT_FLOAT_EQ(b.scale("Ball"), 1);
    // A further second, so that a check started late by the refused drop would still be caught.
    b.f.step(1);
    EXPECT_EQ(b.f.completions(), 0);

    // Over the box itself, beside the lid, it is taken in.
    b.dropAt("Ball", b.areaCorner() + Vec3{-20, -20, 0});
    b.f.step(0.3);
    EXPECT_EQ(b.f.completions(), 1);
}

TEST(IntoTheBox, APieceDroppedOutsideGlidesBackAndCanBeTakenAgain) {
    Box b("Ball", {"Ball"});
    const Vec3 home = b.world("Ball");
    // World x -300 is far left of the box, which begins at x 50. The miss makes no sound, and the
    // collider is on again after the glide, without which the second drag could not pick the ball
    // up.
    b.dropAt("Ball", {-300, -500, 0});
    b.f.step(0.3);
    expectNear(b.world("Ball"), home, "home");
    EXPECT_TRUE(b.f.component<BoxCollider2D>("Ball")->enabled);
    EXPECT_EQ(b.f.rt.audio().plays.size(), 0u);
    b.dropAt("Ball", b.areaCorner());
    b.f.step(0.3);
    EXPECT_EQ(b.f.completions(), 1);
}

// The check runs after every piece: one name against three parts, then two against three, are both
// wrong. Unlike in puzzles 10 and 14, a wrong check here gives no feedback and keeps the
// selection, as otherwise the third piece could never complete the set.
TEST(IntoTheBox, ThreeNamesCompleteAtTheThirdWithTwoSilentWrongChecks) {
    Box b("Ball,Cup,Text", {"Ball", "Cup", "Text"});
    b.dropAt("Ball", b.areaCorner());
    b.f.step(0.3);
    // The drops fall at -150, -50 and 50 across the box, each after the glide before it has ended.
    b.dropAt("Cup", b.areaCorner() + Vec3{100, 0, 0});
    b.f.step(0.3);
    EXPECT_EQ(b.f.completions(), 0);
    EXPECT_EQ(b.f.plays("Failure"), 0);
    EXPECT_EQ(b.f.count("WrongIndication"), 0);
    EXPECT_EQ(b.selection().size(), 2u);  // the box keeps what it took
    b.dropAt("Text", b.areaCorner() + Vec3{200, 0, 0});
    b.f.step(0.3);
    EXPECT_EQ(b.f.completions(), 1);
}

// -- single option -----------------------------------------------------------------

TEST(SingleOption, TheRightOptionsTextTakesTheMark) {
    // The mark is the colour the right option's text takes. For puzzle 19 it is black, the colour
    // the text has already, so there the case only shows that the text stays as it was.
    struct Case {
        int puzzle;
        Color mark;
    };
    for (const Case c : {Case{19, Color::black()}, Case{20, Color::green()}, Case{21, Color::green()},
                         Case{39, Color::red()}}) {
        Board b(c.puzzle, "", 0);  // A is the right option
        // The wrong option goes first: it must leave its text black and complete nothing, and must
        // not keep the right one from being accepted afterwards.
        b.press("B");
        b.f.step(0.5);
        EXPECT_EQ(b.text("B"), Color::black()) << c.puzzle;
        EXPECT_EQ(b.f.plays("Failure"), 1) << c.puzzle;
        EXPECT_EQ(b.f.completions(), 0) << c.puzzle;
        b.press("A");
        // The text changes within the press itself, before any time is stepped; the completion is
        // looked for only after the step.
        EXPECT_EQ(b.text("A"), c.mark) << c.puzzle;
        EXPECT_EQ(b.text("B"), Color::black()) << c.puzzle;
        EXPECT_EQ(b.text("C"), Color::black()) << c.puzzle;
        b.f.step(0.5);
        EXPECT_EQ(b.f.completions(), 1) << c.puzzle;
    }
}

// C is a wrong option and stands away from Place, so the position shows that the indication goes
// to the pressed object and not to the controller's indication place.
TEST(SingleOption, TheIndicationGrowsAtThePressedOption) {
    Board b(39, "", 0);
    b.press("C");
    // Looks early, at 0.1 s, because the indication has to be in position from the start and not
    // travel there.
    b.f.step(0.1);
    GameObject* r = b.f.scene().get(b.f.root);
    bool found = false;
    for (size_t i = 0; i < r->childCount(); ++i)
        if (r->child(i)->name == "WrongIndication") {
            expectNear(r->child(i)->worldPosition(), b.world("C"), "wrong indication");
            found = true;
        }
    // The loop checks positions only for indications it finds directly under the root, so without
    // this line the test would pass if none had appeared.
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qw
