// Number pads: appending keys, checking, the green reveal of 42, and puzzle
// 68's upside-down test.
#include <gtest/gtest.h>

#include "puzzles/number_pad/number_pad.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Builds a card with a display label, ten keys and the expected answer stored beside the label,
// then types on it and watches the outcome. Keys go through the scene's selected object, as the
// controller is passed only the label to change. Ordinary pads are judged by an explicit check;
// puzzle 68 is judged by tilting the device and letting the clock run. Extra children and fields
// let a test add what its puzzle needs.
std::string padFixture(int n, const std::string& start, const std::string& expected, const std::string& extraChildren = "",
                       const std::string& extraFields = "") {
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "IndicationAppearingPlace": "Place")" +
           extraFields + R"(}],
      "children": [{"name": "Place"},
        {"name": "Display", "components": [{"type": "Label", "text": ")" + start + R"("}, {"type": "Properties", )" +
           expected + R"(}]},
        {"name": "Keys", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"}, {"name": "4"},
                                      {"name": "5"}, {"name": "6"}, {"name": "7"}, {"name": "8"}, {"name": "9"}]})" +
           extraChildren + "]}";
}

// The controller and label pointers belong to the scene inside f, so f is declared first and they
// are valid only while the Pad lives.
template <class Controller>
struct Pad {
    test::PuzzleFixture f;
    Controller* ctrl;
    Label* display;
    Pad(int n, const std::string& start, const std::string& expected, const std::string& extraChildren = "",
        const std::string& extraFields = "")
        : f(n, padFixture(n, start, expected, extraChildren, extraFields)),
          ctrl(f.scene().get(f.root)->template get<Controller>()),
          display(f.component<Label>("Display")) {}
    void keys(const std::string& digits) {
        for (char d : digits) {
            // Must be set before the call, since selectNumber is given the label but not the key.
            f.scene().selectedObject = f.find(std::string("Keys/") + d)->id();
            ctrl->selectNumber(display);
        }
    }
};

TEST(NumberPad, KeysAppendWithoutALeadingZero) {
    struct Case {
        int puzzle;
        const char* keys;
        const char* shown;
    };
    // On 43 a lone "0" is replaced, so "07" shows "7"; on 68 it is kept, so "7734" typed after the
    // starting "0" shows "07734".
    for (const Case& c : {Case{43, "50", "50"}, Case{43, "0", "0"}, Case{43, "07", "7"}, Case{42, "123456789012", "123456789012"},
                          Case{68, "7734", "07734"}, Case{68, "07734", "007734"}}) {
        if (c.puzzle == 68) {
            Pad<UpsideDownPadController> pad(68, "0", R"("StringValue": "07734")", "", R"(, "text": "Display")");
            pad.keys(c.keys);
            EXPECT_EQ(pad.display->text, c.shown) << c.keys;
            EXPECT_EQ(pad.f.plays("Click"), static_cast<int>(std::string(c.keys).size()));
        } else {
            Pad<NumberPadController> pad(c.puzzle, "0", R"("IntegerValue": 6)");
            pad.keys(c.keys);
            EXPECT_EQ(pad.display->text, c.shown) << c.keys;
        }
    }
}

TEST(NumberPad, CheckJudgesTheNumber) {
    // One game at a time: the sound manager is one per run.
    {
        Pad<NumberPadController> right(43, "0", R"("IntegerValue": 6)");
        right.keys("6");
        right.ctrl->checkText(right.display);
        EXPECT_EQ(right.f.count("RightIndication"), 1);
        EXPECT_EQ(right.display->text, "6");
    }
    {
        Pad<NumberPadController> wrong(43, "0", R"("IntegerValue": 6)");
        wrong.keys("60");
        wrong.ctrl->checkText(wrong.display);
        EXPECT_EQ(wrong.f.count("WrongIndication"), 1);
        EXPECT_EQ(wrong.f.plays("Failure"), 1);
        // A wrong number is wiped back to "0", while a right one stays on display.
        EXPECT_EQ(wrong.display->text, "0");
    }

    // Too long for 32 bits: not judged at all; Clear starts over.
    Pad<NumberPadController> huge(43, "0", R"("IntegerValue": 6)");
    // 99999999999 is above 2147483647, the largest signed 32-bit value.
    huge.keys("99999999999");
    huge.ctrl->checkText(huge.display);
    EXPECT_EQ(huge.f.count("WrongIndication") + huge.f.count("RightIndication"), 0);
    EXPECT_EQ(huge.display->text, "99999999999");
    huge.ctrl->clearNumber(huge.display);
    EXPECT_EQ(huge.display->text, "0");
    EXPECT_EQ(huge.f.plays("Clear"), 1);
}

TEST(NumberPad, FortyTwoTurnsItsResultsGreenThenCompletes) {
    // The display starts with the expected 789, so check() succeeds without typing.
    Pad<NumberPadController> pad(42, "789", R"("IntegerValue": 789)",
                                 R"(, {"name": "A", "components": [{"type": "Image"}]},
                                      {"name": "B", "components": [{"type": "Image"}]},
                                      {"name": "C", "components": [{"type": "Image"}]},
                                      {"name": "D", "components": [{"type": "Image"}]})",
                                 R"(, "Results": ["A", "B", "C", "D"])");
    pad.ctrl->check();
    auto greens = [&] {
        int n = 0;
        for (const char* p : {"A", "B", "C", "D"}) n += pad.f.component<Image>(p)->color == Color::green();
        return n;
    };
    const int expected[] = {1, 2, 3, 4};
    pad.f.step(0.01);
    // Samples at 0.01, 0.31, 0.61 and 0.91 s, just after each result is due, and leaves the clock
    // at 1.21 s.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(greens(), expected[i]) << i;
        pad.f.step(0.3);
    }
    pad.f.step(0.25);  // 1.46 s
    EXPECT_EQ(pad.f.completions(), 0);
    // Now at 1.52 s, so the completion falls between 1.46 and 1.52 s.
    pad.f.step(0.06);
    EXPECT_EQ(pad.f.completions(), 1);
}

struct UpsideDown : Pad<UpsideDownPadController> {
    // Starts from an empty display because 68 keeps a leading zero: from "0" the same keys would
    // give "007734".
    UpsideDown() : Pad(68, "", R"("StringValue": "07734")", "", R"(, "text": "Display")") { keys("07734"); }
    void tilt(float y) { f.rt.tilt({0, y, 0}); }
};

TEST(UpsideDownPad, ATurnBackWithinTheSecondShowsNothing) {
    UpsideDown p;
    p.tilt(1);
    p.f.step(0.5);
    // The turn back comes at 0.5 s, so the tilt no longer holds when the second is up.
    p.tilt(-1);
    p.f.step(1.0);
    EXPECT_EQ(p.f.count("RightIndication"), 0);
    // A failed wait leaves the puzzle ready: a fresh turn starts a new full second.
    p.tilt(1);
    p.f.step(1.1);
    EXPECT_EQ(p.f.count("RightIndication"), 1);
    p.f.step(3);  // held longer: still one
    EXPECT_EQ(p.f.count("RightIndication"), 1);
}

// The limit is strict at both tests: 0.6 does not start the wait, and a wait begun at 0.61 fails
// if the tilt is back at 0.6 when it ends.
TEST(UpsideDownPad, ExactlyPointSixIsNotUpsideDown) {
    UpsideDown p;
    p.tilt(0.6f);
    p.f.step(2);
    EXPECT_EQ(p.f.count("RightIndication"), 0);
    p.tilt(0.61f);
    p.f.step(0.5);
    p.tilt(0.6f);  // at the second test
    p.f.step(0.6);
    EXPECT_EQ(p.f.count("RightIndication"), 0);
}

TEST(UpsideDownPad, ClearingDuringTheWaitDoesNotStopIt) {
    UpsideDown p;
    p.tilt(1);
    p.f.step(0.3);
    p.ctrl->clearNumber(p.display);
    // 1.1 s after the turn the indication appears although the display no longer matches: the
    // digits matter when the wait starts, not when it ends.
    p.f.step(0.8);
    EXPECT_EQ(p.f.count("RightIndication"), 1);
}

TEST(UpsideDownPad, WrongDigitsNeverStartTheTest) {
    UpsideDown p;
    p.ctrl->clearNumber(p.display);
    p.keys("7734");  // "07734" after the clear's "0"... which matches
    EXPECT_EQ(p.display->text, "07734");
    // Cleared before any tilt, because the matching "07734" would otherwise start the wait.
    p.ctrl->clearNumber(p.display);
    // Shows "01234", so the full tilt held for two seconds has nothing to confirm.
    p.keys("1234");
    p.tilt(1);
    p.f.step(2);
    EXPECT_EQ(p.f.count("RightIndication"), 0);
}

}  // namespace
}  // namespace qw
