// Drag-to-target puzzles driven by real touches: pick-up, following the
// finger, snapping within the radius or gliding back, the sounds by puzzle,
// pieces that must all be placed, the upside-down answer of 76 and the decoy
// field of 77.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/template/loader.h"
#include "game/game_manager.h"
#include "puzzles/pieces/properties.h"
#include "platform/haptics.h"
#include "puzzles/drag_to_target/drag_to_target.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// A piece: its name, place on the card, whether it follows the finger and
// the name of its target ("" for none), which lies low on the card below it.
struct PieceDef {
    const char* name;
    // Only x carries over to the target, whose y is fixed at -500: a piece at (-300, 200) has its
    // target at (-300, -500), 700 units below.
    Vec2 pos;
    bool draggable;
    // Must not be null, since dragFixture() reads its first character to tell "" from a real name.
    const char* target;
};

// Gives six decimals, as in -300.000000, which JSON accepts as a number.
std::string num(float v) { return std::to_string(v); }

// The list of children always begins with Place, so whatever follows can start with a comma, and a
// non-empty extraChildren must do so. A target is written only for a piece that names one. Names
// are not escaped, so they must not hold quotes or backslashes.
std::string dragFixture(int n, const std::vector<PieceDef>& pieces, const std::string& extraFields = "",
                        const std::string& extraChildren = "") {
    std::string children = R"({"name": "Place", "rect": {"pos": [0, 600], "size": [10, 10]}})";
    for (const PieceDef& p : pieces) {
        if (*p.target)
            children += R"(, {"name": ")" + std::string(p.target) + R"(", "rect": {"pos": [)" + num(p.pos.x) + R"(, -500], "size": [60, 60]}})";
        children += R"(, {"name": ")" + std::string(p.name) + R"(", "rect": {"pos": [)" + num(p.pos.x) + ", " +
                    num(p.pos.y) + R"(], "size": [120, 120]},
            "components": [{"type": "Image"}, {"type": "BoxCollider2D"},
                           {"type": "Properties", "Draggable": )" +
                    (p.draggable ? "true" : "false") +
                    (*p.target ? R"(, "HasTargetPosition": true, "Target": ")" + std::string(p.target) + "\"" : "") +
                    "}]}";
    }
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "IndicationAppearingPlace": "Place")" +
           extraFields + R"(}], "children": [)" + children + extraChildren + "]}";
}

// Records where the pieces and targets lie, as the game manager does once a
// puzzle is shown at full size.
void initialise(Scene& s, ObjectId root) {
    s.walkFrom(root, [](GameObject& o) {
        // Objects without Properties, such as Place and the targets, are passed over. For the
        // pieces this has to come before the tests read TargetPosition and OriginalPosition.
        if (auto* p = o.get<Properties>()) p->initialization();
        return true;
    });
}

// A loaded drag puzzle with one finger to play it. The helpers turn object paths and world points
// into screen points, since touches are given on the screen, while results are compared in the
// world.
struct Board {
    test::PuzzleFixture f;
    DragToTargetController* ctrl;

    Board(int n, const std::vector<PieceDef>& pieces, const std::string& extraFields = "",
          const std::string& extraChildren = "")
        : f(n, dragFixture(n, pieces, extraFields, extraChildren)),
          ctrl(f.scene().get(f.root)->get<DragToTargetController>()) {
        // Snapping and gliding home go by the recorded positions, so they are recorded before the
        // first touch.
        initialise(f.scene(), f.root);
        // Discards pulses from the set-up, so that pickUps() counts the test's own.
        f.rt.haptics().pulses.clear();
    }

    Vec3 world(const std::string& path) { return f.find(path)->worldPosition(); }
    // Screen y grows downwards and world y upwards, at one pixel to the unit on these cards: a
    // finger that moves by {100, 60} takes its piece by {100, -60}.
    Vec2 screen(Vec3 world) { return f.scene().camera().worldToScreen(world).xy(); }
    Vec2 screenOf(const std::string& path) { return screen(world(path)); }
    Properties& props(const std::string& path) { return *f.component<Properties>(path); }
    // Pick-up pulses: the medium haptic that no deselect sound came with.
    int pickUps() {
        // A Deselect sound brings a medium pulse of its own, which has to be taken off. In puzzle
        // 1 a pick-up followed by a release with Deselect leaves two medium pulses and one sound,
        // so the result is 1.
        const auto& p = f.rt.haptics().pulses;
        return static_cast<int>(std::count(p.begin(), p.end(), HapticType::MediumImpact)) - f.plays("Deselect");
    }
    int sounds() { return static_cast<int>(f.rt.audio().plays.size()); }

    // A frame runs after each change of the touch, so the controller has dealt with the press
    // before a move or a release is sent.
    void press(Vec2 at) {
        f.rt.down(0, at);
        f.rt.frames(1);
    }
    void moveTo(Vec2 to, int steps = 4) {
        // Straight from wherever the finger is: the tracker keeps it.
        for (int i = 1; i <= steps; ++i) {
            // Each step sends the same end point, so the finger is there from the first frame on
            // and no points in between are visited.
            f.rt.move(0, to);
            f.rt.frames(1);
        }
    }
    void release(Vec2 at) {
        f.rt.up(0, at);
        f.rt.frames(1);
    }
    void drag(Vec2 from, Vec2 to) {
        press(from);
        moveTo(to);
        release(to);
    }
    // Drags a piece by its pivot onto a world point.
    void dragPieceTo(const std::string& path, Vec3 to) { drag(screenOf(path), screen(to)); }
};

// Leaves z out, as only the place on the card matters. The tolerance takes up the rounding of the
// way through screen coordinates and back.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST(DragToTarget, TheSceneSetsTheSnapRadius) {
    test::PuzzleFixture f(1, dragFixture(1, {}));
    // A static member shared by the pieces of every board, so it is read with a fixture already
    // loaded. The drops in the tests below are measured against these 110 units.
    EXPECT_FLOAT_EQ(Properties::OT_Offset, 110);
}

// With a radius of 110 the drops lie 109, 110 and 111 units from the target. Only the first snaps;
// at exactly 110 the distance is not less than the radius, so the piece glides home with a Failure
// sound.
TEST(DragToTarget, SnapsOnlyStrictlyInsideTheRadius) {
    struct Case {
        float beyond;  // world units past the radius
        bool snaps;
    };
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{1, false}}) {
        Board b(18, {{"Stick", {-300, 200}, true, "Slot"}});
        const Vec3 target = b.props("Stick").TargetPosition;
        const Vec3 drop = target + Vec3{Properties::OT_Offset + c.beyond, 0, 0};
        b.press(b.screenOf("Stick"));
        b.moveTo(b.screen(drop));
        if (c.beyond == 0) {
            // The middle case proves something only if the piece lies at exactly the radius after
            // the way through the screen and back, so this is made sure of before the finger
            // lifts.
            ASSERT_EQ(distance(b.world("Stick"), target), Properties::OT_Offset);
        }
        b.release(b.screen(drop));
        // Long enough for the 0.2 s glide, to the target or back home, to end.
        b.f.step(0.25);
        expectNear(b.world("Stick"), c.snaps ? target : b.props("Stick").OriginalPosition, "beyond " + num(c.beyond));
        EXPECT_EQ(b.f.plays("Failure"), c.snaps ? 0 : 1) << c.beyond;
        EXPECT_EQ(b.f.completions(), c.snaps ? 1 : 0) << c.beyond;
        EXPECT_TRUE(b.ctrl->SnappedElement.isNone());
    }
}

TEST(DragToTarget, ASnapCompletesWhenItsGlideEnds) {
    for (int n : {1, 18, 54}) {
        Board b(n, {{"One", {-300, 200}, true, "Equals"}});
        // About 22 units off the target, well inside the radius, so the piece snaps and still has
        // a way to glide.
        b.dragPieceTo("One", b.props("One").TargetPosition + Vec3{20, 10, 0});
        // The glide takes 0.2 s from the release, so 0.15 s is still within it and 0.25 s is past
        // it.
        b.f.step(0.15);
        EXPECT_EQ(b.f.completions(), 0) << n;
        b.f.step(0.1);
        EXPECT_EQ(b.f.completions(), 1) << n;
        expectNear(b.world("One"), b.props("One").TargetPosition, "puzzle " + std::to_string(n));
    }
}

TEST(DragToTarget, TwoFingersLeaveTheHeldPieceWhereItIs) {
    Board b(18, {{"Stick", {-300, 200}, true, "Slot"}, {"Other", {300, 200}, true, ""}});
    const Vec2 start = b.screenOf("Stick");
    b.press(start);
    b.moveTo(start + Vec2{50, 0});
    // Taken after the first move, so this is 50 units to the right of where the piece started. It
    // must stay here through the rest of the test.
    const Vec3 held = b.world("Stick");
    b.f.rt.down(1, {900, 1500});
    b.f.rt.frames(1);
    b.moveTo(start + Vec2{200, 200});  // two fingers: the piece does not follow
    expectNear(b.world("Stick"), held, "two fingers down");
    b.f.rt.up(0, start + Vec2{200, 200});
    b.f.rt.up(1, {900, 1500});
    b.f.rt.frames(1);  // both lift in the same frame: no release
    b.f.step(0.5);
    expectNear(b.world("Stick"), held, "both lifted");
    // Still held although no finger is down: the controller saw no release, so the hold lasts
    // until another touch begins.
    EXPECT_EQ(b.ctrl->SnappedElement, b.f.find("Stick")->id());
    EXPECT_EQ(b.f.plays("Failure"), 0);

    // The next touch decides what is held; the old piece stays, no glide.
    b.drag({540, 1160}, {600, 1160});
    b.f.step(0.5);
    EXPECT_TRUE(b.ctrl->SnappedElement.isNone());
    expectNear(b.world("Stick"), held, "after the next touch");
    EXPECT_EQ(b.f.plays("Failure"), 0);
}

TEST(DragToTarget, APieceThatIsNotDraggableIsPickedButStays) {
    struct Case {
        int puzzle;
        int pickUps;
        const char* releaseSound;  // a piece without target
    };
    // The pick-up is recorded for all five puzzles, but 28 gives no pulse for it. An empty
    // releaseSound means that no sound at all may play, which sounds() checks; of these puzzles
    // only 1 and 77 are heard.
    for (const Case c : {Case{1, 1, "Deselect"}, Case{18, 1, ""}, Case{23, 1, ""}, Case{28, 0, ""}, Case{77, 1, "Failure"}}) {
        Board b(c.puzzle, {{"Fixed", {-200, 100}, false, ""}});
        const Vec3 at = b.world("Fixed");
        b.press(b.screenOf("Fixed"));
        // Has to be checked while the finger is down, since the release lets go of the piece.
        EXPECT_EQ(b.ctrl->SnappedElement, b.f.find("Fixed")->id()) << c.puzzle;
        b.moveTo(b.screenOf("Fixed") + Vec2{300, 300});
        expectNear(b.world("Fixed"), at, "puzzle " + std::to_string(c.puzzle));
        b.release(b.screenOf("Fixed") + Vec2{300, 300});
        b.f.step(0.3);
        expectNear(b.world("Fixed"), at, "released, puzzle " + std::to_string(c.puzzle));
        EXPECT_EQ(b.pickUps(), c.pickUps) << c.puzzle;
        EXPECT_EQ(b.sounds(), *c.releaseSound ? 1 : 0) << c.puzzle;
        if (*c.releaseSound) {
            EXPECT_EQ(b.f.plays(c.releaseSound), 1) << c.puzzle;
        }
    }
}

TEST(DragToTarget, APieceWithoutTargetAlwaysGlidesBack) {
    for (int n : {1, 18, 54}) {
        Board b(n, {{"Piece", {-300, 200}, true, "Goal"}, {"Loose", {300, 200}, true, ""}});
        const Vec3 from = b.world("Loose");
        // Piece itself would snap at this spot. A target counts only for the piece that names it,
        // so Loose has to go back.
        b.dragPieceTo("Loose", b.props("Piece").TargetPosition);  // right onto the other piece's target
        b.f.step(0.1);
        EXPECT_NE(b.world("Loose").y, from.y) << n;  // still gliding
        b.f.step(0.2);
        expectNear(b.world("Loose"), from, "puzzle " + std::to_string(n));
        b.f.step(1);
        EXPECT_EQ(b.f.completions(), 0) << n;
        // Puzzle 1 alone of the three answers this release with a sound. In 18 and 54 a piece
        // without a target goes back silently, whereas a piece that misses its own target there
        // plays Failure.
        EXPECT_EQ(b.f.plays("Deselect"), n == 1 ? 1 : 0) << n;
        EXPECT_EQ(b.f.plays("Failure"), 0) << n;
    }
}

TEST(DragToTarget, TouchingNothingHoldsNothing) {
    Board b(18, {{"Stick", {-300, 200}, true, "Slot"}}, "",
            R"(, {"name": "Plain", "rect": {"pos": [300, 200], "size": [120, 120]}, "components": [{"type": "BoxCollider2D"}]})");
    const Vec3 at = b.world("Stick");
    // The first point is bare card, the second an object that has a collider and nothing else,
    // which is not enough to be picked up.
    for (Vec2 p : {Vec2{540, 1160}, b.screenOf("Plain")}) {
        b.drag(p, p + Vec2{-600, 0});
        EXPECT_TRUE(b.ctrl->SnappedElement.isNone());
    }
    expectNear(b.world("Stick"), at, "untouched");
    EXPECT_EQ(b.pickUps(), 0);
    EXPECT_EQ(b.sounds(), 0);
}

TEST(DragToTarget, MissSoundsByPuzzle) {
    struct Case {
        int puzzle;
        const char* miss;
    };
    for (const Case c : {Case{1, "Deselect"}, Case{18, "Failure"}, Case{23, "Failure"}, Case{54, "Failure"},
                         Case{76, "Failure"}, Case{77, "Failure"}}) {
        Board b(c.puzzle, {{"Piece", {-300, 200}, true, "Goal"}});
        // 300 units above the target is far outside the radius of 110, so each of these drops is a
        // miss.
        b.dragPieceTo("Piece", b.props("Piece").TargetPosition + Vec3{0, 300, 0});
        EXPECT_EQ(b.f.plays(c.miss), 1) << c.puzzle;
        EXPECT_EQ(b.sounds(), 1) << c.puzzle;
        EXPECT_EQ(b.pickUps(), 1) << c.puzzle;
    }
}

TEST(DragToTarget, TheGrabOffsetKeepsThePieceWhereTheFingerTookIt) {
    struct Case {
        int puzzle;
        bool keepsOffset;
    };
    for (const Case c : {Case{18, true}, Case{54, true}, Case{77, true}, Case{1, false}, Case{23, false}}) {
        Board b(c.puzzle, {{"Piece", {-300, 200}, true, "Goal"}});
        const Vec3 start = b.world("Piece");
        const Vec2 grab = b.screenOf("Piece") + Vec2{40, -30};  // right of and above the pivot
        b.press(grab);
        b.moveTo(grab + Vec2{100, 60});
        // The finger takes hold 40 right of and 30 above the pivot. With the offset kept, the
        // piece moves by the finger's own path, (100, -60). Without it the pivot jumps under the
        // finger, so the same move takes it by (140, -30).
        const Vec3 expected = c.keepsOffset ? start + Vec3{100, -60, 0}
                                            : b.f.scene().camera().screenToWorld({grab.x + 100, grab.y + 60, 0});
        expectNear(b.world("Piece"), expected, "puzzle " + std::to_string(c.puzzle));
    }
}

TEST(DragToTarget, AllPiecesMustBePlaced) {
    for (int n : {23, 28}) {
        Board b(n, {{"A", {-300, 300}, true, "TA"}, {"B", {0, 300}, true, "TB"}, {"C", {300, 300}, true, "TC"}},
                R"(, "HaveTargetObjects": ["A", "B", "C"])");
        b.dragPieceTo("A", b.props("A").TargetPosition);
        EXPECT_TRUE(b.props("A").HasReachedTarget) << n;  // at once, before the glide ends
        b.dragPieceTo("B", b.props("B").TargetPosition);
        b.f.step(1);
        // A and B are in place and C is not, so even a full second brings no completion.
        EXPECT_EQ(b.f.completions(), 0) << n;

        // A placed piece taken away glides home and no longer counts: the
        // board would show a wrong answer.
        b.dragPieceTo("A", b.props("A").OriginalPosition);
        b.f.step(0.3);
        expectNear(b.world("A"), b.props("A").OriginalPosition, "A home, puzzle " + std::to_string(n));
        EXPECT_FALSE(b.props("A").HasReachedTarget) << n;
        b.dragPieceTo("C", b.props("C").TargetPosition);
        b.f.step(1);
        // Three pieces have been placed by now, but A was taken away since. What counts is the
        // present state of every listed piece, not the number of snaps.
        EXPECT_EQ(b.f.completions(), 0) << n;

        // Picked up and dropped back on its target, it counts again.
        b.dragPieceTo("B", b.props("B").TargetPosition);
        EXPECT_TRUE(b.props("B").HasReachedTarget) << n;
        b.f.step(1);
        // A is still at home, and placing B a second time must not make up for it.
        EXPECT_EQ(b.f.completions(), 0) << n;
        b.dragPieceTo("A", b.props("A").TargetPosition);
        // A is the last one missing, so the completion comes when its 0.2 s glide ends and not at
        // the moment of release.
        b.f.step(0.15);
        EXPECT_EQ(b.f.completions(), 0) << n;
        b.f.step(0.1);
        EXPECT_EQ(b.f.completions(), 1) << n;
        if (n == 28) {
            EXPECT_EQ(b.pickUps(), 0);
            EXPECT_EQ(b.f.plays("Failure") + b.f.plays("Deselect"), 0);
        } else {
            // One for each drag: A, B, A, C, B and A again.
            EXPECT_EQ(b.pickUps(), 6);
            EXPECT_EQ(b.f.plays("Failure"), 1);  // A dropped far from its target
        }
    }
}

TEST(DragToTarget, AListedObjectWithoutPropertiesIsReported) {
    Board b(23, {{"A", {-300, 300}, true, "TA"}}, R"(, "HaveTargetObjects": ["A", "Label"])",
            R"(, {"name": "Label", "components": [{"type": "Label", "text": "1"}]})");
    // The report is there before any piece is dragged, and it names the object by its path.
    EXPECT_TRUE(b.f.rt.log().contains("HaveTargetObjects lists")) << b.f.rt.log().lines().back();
    EXPECT_TRUE(b.f.rt.log().contains("Fixture/Label"));
    b.dragPieceTo("A", b.props("A").TargetPosition);
    b.f.step(0.5);
    EXPECT_EQ(b.f.completions(), 0);  // the label can never be placed
}

TEST(DragToTarget, TwentyEightIsSilentEvenWhenItMisses) {
    Board b(28, {{"A", {-300, 300}, true, "TA"}, {"Loose", {300, 300}, true, ""}}, R"(, "HaveTargetObjects": ["A"])");
    // The two drags cover both kinds of failed drop: 400 units off the piece's own target, and a
    // piece that has no target.
    b.dragPieceTo("A", b.props("A").TargetPosition + Vec3{0, 400, 0});
    b.dragPieceTo("Loose", {0, 0, 0});
    b.f.step(0.5);
    EXPECT_EQ(b.sounds(), 0);
    EXPECT_EQ(b.pickUps(), 0);
}

// -- the drag on its own, as the free-drag families use it ----------------------

// A drag with the default release (let go where it lies) that counts its hooks.
class CountingDrag : public DraggingController {
public:
    explicit CountingDrag(const PuzzleInfo& info) : DraggingController(info) {}
    int pickedUp = 0, released = 0;
    Vec2 releasedAt;

protected:
    // Does not call the base hook, so a pick-up does no more than raise the count.
    void onPickUp(ObjectId) override { ++pickedUp; }
    void onRelease(ObjectId piece, Vec2 screen) override {
        ++released;
        releasedAt = screen;
        // Passes on to the default release, which is what the test is about. Without this call the
        // piece would not be let go in the default way.
        DraggingController::onRelease(piece, screen);
    }
};

TEST(Dragging, TheDefaultReleaseLetsThePieceGoWhereItIs) {
    // Static, so the rows outlive the controllers built from them. They differ in whether the grab
    // offset is kept and in the pick-up feedback.
    static const PuzzleInfo rows[] = {
        {.number = 4, .copies = Copies::CanvasPanelPS, .grabOffset = true, .pickUp = Sound::None},
        {.number = 4, .copies = Copies::CanvasPanelPS, .grabOffset = false, .pickUp = Sound::Snap}};
    for (const PuzzleInfo& options : rows) {
        // A typed puzzle's root: its controller never drags, so only ours does.
        test::PuzzleFixture f(4, R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
          "components": [{"type": "Puzzle4Controller"}],
          "children": [{"name": "Piece", "rect": {"pos": [-200, 200], "size": [120, 120]},
            "components": [{"type": "Image"}, {"type": "BoxCollider2D"}, {"type": "Properties", "Draggable": true}]}]})");
        // Added by hand with its own options, next to the controller that the card already has.
        auto& drag = f.scene().get(f.root)->add<CountingDrag>(options);
        f.rt.frames(1);
        f.rt.haptics().pulses.clear();
        const Vec2 from = f.scene().camera().worldToScreen(f.find("Piece")->worldPosition()).xy() + Vec2{10, 10};
        const Vec2 to = from + Vec2{300, -200};
        f.rt.down(0, from);
        f.rt.frames(1);
        f.rt.move(0, to);
        f.rt.frames(2);
        f.rt.up(0, to);
        f.rt.frames(1);
        f.step(0.5);
        EXPECT_EQ(drag.pickedUp, 1);
        EXPECT_EQ(drag.released, 1);
        EXPECT_EQ(drag.releasedAt, to);
        EXPECT_TRUE(drag.SnappedElement.isNone());
        // The finger took hold 10 pixels right of and below the pivot. With the offset kept the
        // pivot ends that far from the finger; without it, right under the finger.
        const Vec2 grabbedPivot = to - (options.grabOffset ? Vec2{10, 10} : Vec2{0, 0});
        const Vec3 expected = f.scene().camera().screenToWorld({grabbedPivot.x, grabbedPivot.y, 0});
        EXPECT_NEAR(f.find("Piece")->worldPosition().x, expected.x, 0.01f) << options.grabOffset;
        EXPECT_NEAR(f.find("Piece")->worldPosition().y, expected.y, 0.01f) << options.grabOffset;
        EXPECT_EQ(f.rt.haptics().pulses.size(), options.pickUp == Sound::Snap ? 1u : 0u);
        // Holds for the Sound::Snap row too: its pick-up is felt as one pulse but plays nothing.
        EXPECT_TRUE(f.rt.audio().plays.empty());

        // Touched again where it now lies, it is picked again.
        f.rt.down(0, to);
        f.rt.frames(1);
        // The finger is at most 10 pixels from the pivot on either axis, well within the 120-unit
        // piece, so it hits in both rows.
        EXPECT_EQ(drag.SnappedElement, f.find("Piece")->id());
        EXPECT_EQ(drag.pickedUp, 2);
        f.rt.up(0, to);
        f.rt.frames(1);
    }
}

// -- puzzle 76 ----------------------------------------------------------------

const char* kContinue = R"(, {"name": "Continue", "rect": {"scale": [0, 0, 0]}})";

// Puzzle 76 with one piece and a continue button that starts at scale 0, so continueScale() tells
// whether the button has appeared: 0 before, 1 once it is fully there.
struct Phone : Board {
    Phone() : Board(76, {{"Piece", {-300, 200}, true, "Goal"}}, R"(, "ContinueButton": "Continue")", kContinue) {}
    // Only y decides here: 1 is upside down and -1 upright, while 0.6 does not yet count as turned
    // over.
    void tilt(float y) { f.rt.tilt({0, y, 0}); }
    float continueScale() { return f.find("Continue")->localScale().x; }
};

TEST(UpsideDownDrag, StayingUpsideDownAnswersOnce) {
    Phone p;
    p.tilt(1);
    p.f.step(3);
    // Three seconds upside down still make one answer, so it is the turn that counts and not each
    // frame spent in that position.
    EXPECT_EQ(p.f.count("RightIndication"), 1);
    EXPECT_FLOAT_EQ(p.continueScale(), 1);
    EXPECT_EQ(p.f.completions(), 0);  // only the continue button completes
    // Turning back makes the next answer possible. The 0.6 that follows does not set it off, the
    // full turn after that does, and the count goes to two.
    p.tilt(-1);
    p.f.step(0.5);
    p.tilt(0.6f);  // not beyond the threshold
    p.f.step(0.5);
    EXPECT_EQ(p.f.count("RightIndication"), 1);
    p.tilt(1);
    p.f.step(0.5);
    EXPECT_EQ(p.f.count("RightIndication"), 2);
}

TEST(UpsideDownDrag, TheTurnBringsThePieceHomeEvenOutOfTheFinger) {
    for (bool held : {false, true}) {
        Phone p;
        const Vec3 target = p.props("Piece").TargetPosition;
        if (held) {
            // The finger goes down and never moves, so the piece has to leave it for the target by
            // itself.
            p.f.rt.down(0, p.screenOf("Piece"));
            p.f.rt.frames(2);
        }
        p.tilt(1);
        p.f.step(0.5);
        expectNear(p.world("Piece"), target, held ? "held" : "lying");
        if (held) {
            // The piece has reached its target by now, so this lifts the finger there and not
            // where it went down.
            p.f.rt.up(0, p.screenOf("Piece"));
            p.f.step(0.5);
            // The late release must not send the piece back to where it was picked up.
            expectNear(p.world("Piece"), target, "let go after the turn");
        }
    }
}

TEST(UpsideDownDrag, ALoadedUpsideDownPuzzleAnswersInItsFirstFrame) {
    Phone p;
    // Only the fixture's scene is wanted. Its own puzzle goes before the tilt, so it cannot answer
    // in place of the new one. From here on p.ctrl and p.f.root must not be used.
    p.f.scene().destroyImmediate(p.f.root);
    p.tilt(1);
    p.f.rt.frames(1);  // the tilt reaches the input
    Scene& s = p.f.scene();
    LoadResult r = s.templates()->instantiateText(
        s, "late", dragFixture(76, {}, R"(, "ContinueButton": "Continue")", kContinue), GameManager::instance->PuzzleHolder);
    ASSERT_TRUE(r) << r.error;
    p.f.rt.frames(1);
    int indications = 0;
    // Counts the direct children of the newly loaded root, as the puzzle under test is no longer
    // the one the fixture was built with.
    for (size_t i = 0; i < s.get(r.root)->childCount(); ++i) indications += s.get(r.root)->child(i)->name == "RightIndication";
    EXPECT_EQ(indications, 1);
}

TEST(UpsideDownDrag, ASnapNeedsThePhoneUpsideDown) {
    Phone p;
    const Vec3 target = p.props("Piece").TargetPosition;
    p.dragPieceTo("Piece", target);
    p.f.step(0.3);
    EXPECT_EQ(p.f.plays("Failure"), 1);
    expectNear(p.world("Piece"), p.props("Piece").OriginalPosition, "upright drop");
    // Longer than the button would need to appear after a right answer, so its scale of 0 shows
    // that the upright drop counted for nothing.
    p.f.step(3);
    EXPECT_FLOAT_EQ(p.continueScale(), 0);

    // The piece is home again after the failed drop, so it is picked up from its first place.
    p.press(p.screenOf("Piece"));
    p.moveTo(p.screen(target));
    p.tilt(1);  // turned over while holding: that answers by itself, once
    // The tilt has to reach the input before the finger lifts, or the drop would be judged as an
    // upright one.
    p.f.rt.frames(1);
    p.release(p.screen(target));
    p.f.step(0.3);
    expectNear(p.world("Piece"), target, "upside-down drop");
    EXPECT_EQ(p.f.count("RightIndication"), 1);  // the snap shows none
    p.f.step(2.2);
    EXPECT_FLOAT_EQ(p.continueScale(), 1);
    // Stands in for the press of the continue button; neither the turn nor the snap completes the
    // puzzle by itself.
    p.ctrl->delayedCall();
    EXPECT_EQ(p.f.completions(), 1);
}

// -- puzzle 77 ----------------------------------------------------------------

TEST(DecoyTextDrag, EveryTypedAnswerIsWrong) {
    // The empty text is judged as well, and E and e are equally wrong: no text is right in this
    // field.
    for (const char* typed : {"", "E", "F", "e", "anything"}) {
        Board b(77, {{"Bar", {-300, 200}, true, "Dash"}}, "",
                R"(, {"name": "Field", "components": [{"type": "InputField"}]})");
        auto* decoy = b.f.scene().get(b.f.root)->get<DecoyTextDragController>();
        auto* field = b.f.component<InputField>("Field");
        field->text = typed;
        decoy->checkText(field);
        EXPECT_EQ(field->text, "") << typed;
        EXPECT_EQ(b.f.count("WrongIndication"), 1) << typed;
        EXPECT_EQ(b.f.plays("Failure"), 1) << typed;
        // Past the 0.6 s that a wrong mark lasts.
        b.f.step(0.7);
        EXPECT_EQ(b.f.count("WrongIndication"), 0) << typed;
        EXPECT_EQ(b.f.completions(), 0) << typed;
    }
}

TEST(DecoyTextDrag, TheBarOnTheDashCompletesASecondLater) {
    Board b(77, {{"Bar", {-300, 200}, true, "Dash"}});
    b.dragPieceTo("Bar", b.props("Bar").TargetPosition);
    // The completion is due about 1.2 s after the release, the glide and then a full second, so
    // 1.15 s falls before it and 1.25 s after.
    b.f.step(1.15);  // the glide (0.2 s) and most of the second
    EXPECT_EQ(b.f.completions(), 0);
    b.f.step(0.1);
    EXPECT_EQ(b.f.completions(), 1);
}

}  // namespace
}  // namespace qw
