// Puzzle 26's tap counter (7, 6, 5, ... judged by OK or at zero) and its
// free drag that leaves pieces where they are released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzles/pieces/properties.h"
#include "puzzles/tap_count/tap_count.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// The counter starts hidden showing "7", as in the puzzle; `expected` is its
// IntegerValue.
std::string tapFixture(int expected) {
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle26Controller", "IndicationAppearingPlace": "Place"}],
      "children": [{"name": "Place", "rect": {"pos": [0, 600], "size": [10, 10]}},
        {"name": "Counter", "components": [{"type": "Label", "text": "7", "enabled": false},
                                           {"type": "Properties", "IntegerValue": )" +
           std::to_string(expected) + R"(}]},
        {"name": "Piece", "rect": {"pos": [-200, 200], "size": [120, 120]},
         "components": [{"type": "Image"}, {"type": "BoxCollider2D"}, {"type": "Properties", "Draggable": true}]},
        {"name": "Fixed", "rect": {"pos": [250, -300], "size": [120, 120]},
         "components": [{"type": "Image"}, {"type": "BoxCollider2D"}, {"type": "Properties"}]}]})";
}

struct Taps {
    test::PuzzleFixture f;
    TapCountController* ctrl;
    Label* counter;

    explicit Taps(int expected)
        : f(26, tapFixture(expected)),
          ctrl(f.scene().get(f.root)->get<TapCountController>()),
          counter(f.component<Label>("Counter")) {}

    // Taps the spot `n` times and returns what the counter showed after each.
    std::vector<std::string> tap(int n) {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            ctrl->tapOption(counter);
            shown.push_back(counter->enabled ? counter->text : "hidden");
        }
        return shown;
    }
    void expectHiddenSeven() {
        EXPECT_FALSE(counter->enabled);
        EXPECT_EQ(counter->text, "7");
    }
};

TEST(TapCount, TapsShowSevenThenCountDown) {
    Taps t(2);
    t.expectHiddenSeven();
    EXPECT_EQ(t.tap(6), (std::vector<std::string>{"7", "6", "5", "4", "3", "2"}));
    EXPECT_EQ(t.f.count("RightIndication") + t.f.count("WrongIndication"), 0);  // nothing judged yet
    EXPECT_TRUE(t.f.rt.audio().plays.empty());  // taps are silent
}

// Taps on the spot, then OK (or not, with zero taps left to the counter).
struct OkCase {
    int expected;
    int taps;
    bool pressOk;
    bool right;
};

TEST(TapCount, OkComparesWhatTheCounterShows) {
    const OkCase cases[] = {
        {2, 6, true, true},    // six taps leave 2
        {2, 3, true, false},   // three taps leave 5
        {2, 0, true, false},   // hidden: its "7" is compared
        {7, 0, true, true},    //   ... and 7 is right when 7 is expected
        {7, 1, true, true},    // the first tap shows 7 without counting
        {2, 8, false, false},  // the eighth tap reaches 0 and is judged at once
        {0, 8, false, true},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE("expected " + std::to_string(c.expected) + ", " + std::to_string(c.taps) + " taps");
        Taps t(c.expected);
        t.tap(c.taps);
        if (c.pressOk) t.ctrl->checkTap(t.counter);
        EXPECT_EQ(t.f.count("RightIndication"), c.right ? 1 : 0);
        EXPECT_EQ(t.f.count("WrongIndication"), c.right ? 0 : 1);
        EXPECT_EQ(t.f.plays("Failure"), c.right ? 0 : 1);
        t.expectHiddenSeven();  // every check starts the count over
        t.f.step(0.25);
        EXPECT_EQ(t.f.completions(), c.right ? 1 : 0);  // a right count completes once its mark has grown
    }
}

TEST(TapCount, ReachingZeroStartsOverAtSeven) {
    Taps t(2);
    EXPECT_EQ(t.tap(10), (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1", "hidden", "7", "6"}));
    EXPECT_EQ(t.f.count("WrongIndication"), 1);  // only the zero was judged
    t.f.step(0.7);
    EXPECT_EQ(t.f.count("WrongIndication"), 0);
    EXPECT_EQ(t.tap(4).back(), "2");  // six taps into the fresh count
    t.ctrl->checkTap(t.counter);
    EXPECT_EQ(t.f.count("RightIndication"), 1);
}

TEST(TapCount, ClearHidesTheCounterWithItsSound) {
    Taps t(2);
    t.tap(4);
    t.ctrl->clear(t.counter);
    EXPECT_EQ(t.f.plays("Clear"), 1);
    t.expectHiddenSeven();
    EXPECT_EQ(t.f.count("RightIndication") + t.f.count("WrongIndication"), 0);  // Clear judges nothing
    EXPECT_EQ(t.tap(6).back(), "2");
    t.ctrl->checkTap(t.counter);
    EXPECT_EQ(t.f.count("RightIndication"), 1);
}

TEST(TapCount, DraggedPiecesStayWhereReleased) {
    Taps t(2);
    Scene& s = t.f.scene();
    t.f.rt.frames(1);
    t.f.rt.haptics().pulses.clear();
    auto screenOf = [&](const char* name) { return s.camera().worldToScreen(t.f.find(name)->worldPosition()).xy(); };
    auto drag = [&](Vec2 from, Vec2 to) {
        t.f.rt.down(0, from);
        t.f.rt.frames(1);
        t.f.rt.move(0, to);
        t.f.rt.frames(2);
        t.f.rt.up(0, to);
        t.f.rt.frames(1);
    };

    const Vec2 grab = screenOf("Piece") + Vec2{15, -10};  // off the pivot: the piece keeps the offset
    const Vec2 drop = grab + Vec2{250, -300};
    drag(grab, drop);
    EXPECT_TRUE(t.ctrl->SnappedElement.isNone());
    t.f.step(0.5);  // no tween takes it anywhere
    const Vec2 pivot = drop - Vec2{15, -10};
    const Vec3 expected = s.camera().screenToWorld({pivot.x, pivot.y, 0});
    EXPECT_NEAR(t.f.find("Piece")->worldPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(t.f.find("Piece")->worldPosition().y, expected.y, 0.01f);

    const Vec3 fixedAt = t.f.find("Fixed")->worldPosition();
    drag(screenOf("Fixed"), screenOf("Fixed") + Vec2{-200, 100});
    EXPECT_EQ(t.f.find("Fixed")->worldPosition(), fixedAt);  // picked, but not Draggable

    EXPECT_TRUE(t.f.rt.audio().plays.empty());  // no pick-up or release sound
    EXPECT_TRUE(t.f.rt.haptics().pulses.empty());
}

}  // namespace
}  // namespace qw
