// Spinner puzzles and the timed reveals of 12 and 62.
#include <gtest/gtest.h>

#include "puzzles/spinner/spinner.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Drives spinner puzzles through their controller's public calls and checks the label text, the
// marks, the sounds and the timed reveals. A fixture string describes a small scene with one label
// that holds both the shown number and the expected answer, and a wrapper loads it and looks up
// the controller and the label. Tests press Left, Right or Clear on that label, ask for a
// judgement, then step time forward where an effect is delayed. Each scenario builds its own
// scene, so no value, mark or sound carries over.
std::string spinnerFixture(int n, const std::string& start, int answer, const std::string& extraChildren = "",
                           const std::string& extraFields = "") {
    // Both extra strings are spliced in straight after an existing JSON value, so a non-empty one
    // must begin with a comma. The start text goes between quotes unescaped, while the answer is
    // written as a bare integer.
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "IndicationAppearingPlace": "Place")" +
           extraFields + R"(}],
      "children": [{"name": "Place", "rect": {"size": [10, 10]}},
                   {"name": "Value", "rect": {"size": [300, 200]},
                    "components": [{"type": "Label", "text": ")" + start + R"("}, {"type": "Properties", "IntegerValue": )" +
           std::to_string(answer) + "}]}" + extraChildren + "]}";
}

struct Spinner {
    // Must stay the first member: members are initialised in declaration order, and the two
    // pointers below are looked up through this fixture.
    test::PuzzleFixture f;
    SpinnerController* ctrl;
    Label* value;
    Spinner(int n, const std::string& start, int answer, const std::string& extraChildren = "",
            const std::string& extraFields = "")
        : f(n, spinnerFixture(n, start, answer, extraChildren, extraFields)),
          ctrl(f.scene().get(f.root)->get<SpinnerController>()),
          value(f.component<Label>("Value")) {}
};

TEST(Spinner, StepsAndClears) {
    struct Case {
        const char* start;
        void (SpinnerController::*op)(Label*);
        const char* after;
        const char* sound;
    };
    // Left stops at 0 but still plays its sound, and Right carries into a further digit, 9 to 10
    // and 99 to 100.
    const Case cases[] = {
        {"0", &SpinnerController::onLeft, "0", "ValueChange"},  {"1", &SpinnerController::onLeft, "0", "ValueChange"},
        {"9", &SpinnerController::onRight, "10", "ValueChange"}, {"99", &SpinnerController::onRight, "100", "ValueChange"},
        {"57", &SpinnerController::onClear, "0", "Clear"},
    };
    for (const Case& c : cases) {
        // The answer 4 plays no part here, since nothing is judged.
        Spinner s(17, c.start, 4);
        (s.ctrl->*c.op)(s.value);
        EXPECT_EQ(s.value->text, c.after) << c.start;
        EXPECT_EQ(s.f.plays(c.sound), 1) << c.start;
    }
}

TEST(Spinner, RightKeepsTheValueWrongResetsItAtOnce) {
    {
        Spinner right(17, "3", 4);
        right.ctrl->onRight(right.value);
        right.ctrl->checkText(right.value);
        EXPECT_EQ(right.value->text, "4");
        EXPECT_EQ(right.f.count("RightIndication"), 1);
        // Completion lags behind the mark: none after 0.19 s, one after a further 0.02 s.
        right.f.step(0.19);
        EXPECT_EQ(right.f.completions(), 0);
        right.f.step(0.02);
        EXPECT_EQ(right.f.completions(), 1);
    }
    Spinner wrong(17, "5", 4);
    // No time is stepped before the expectations, so the reset to 0, the mark and the sound must
    // all happen inside this call.
    wrong.ctrl->checkText(wrong.value);
    EXPECT_EQ(wrong.value->text, "0");
    EXPECT_EQ(wrong.f.count("WrongIndication"), 1);
    EXPECT_EQ(wrong.f.plays("Failure"), 1);
}

// A value is right however the player got to it: stepped, cleared, left as a
// wrong answer reset it, or as it came up.
TEST(Spinner, ARightValueIsRightHoweverItGotThere) {
    using S = SpinnerController;
    struct Case {
        const char* start;
        std::vector<void (S::*)(Label*)> presses;
    };
    const Case cases[] = {
        {"1", {&S::onLeft}},                 // stepped to it
        {"1", {&S::onClear}},                // cleared to it
        {"0", {}},                           // as it came up
        {"0", {&S::onLeft}},                 // Left at 0 stays there
        {"0", {&S::onRight, &S::onLeft}},    // away and back
        {"0", {&S::onRight, &S::onClear}},   // away and cleared back
    };
    for (const Case& c : cases) {
        Spinner s(37, c.start, 0);
        for (auto op : c.presses) (s.ctrl->*op)(s.value);
        // Stops the test if the presses did not end on 0, because the judgement below would then
        // be about another number.
        ASSERT_EQ(s.value->text, "0");
        s.ctrl->checkText(s.value);
        EXPECT_EQ(s.f.count("RightIndication"), 1) << c.start << " after " << c.presses.size();
        EXPECT_EQ(s.f.count("WrongIndication"), 0) << c.start << " after " << c.presses.size();
    }
}

TEST(Spinner, AfterAWrongAnswerTheValueItLeavesIsJudgedLikeAnyOther) {
    Spinner s(37, "1", 0);
    s.ctrl->onRight(s.value);
    s.ctrl->checkText(s.value);  // 2: wrong, back to 0
    EXPECT_EQ(s.value->text, "0");
    EXPECT_EQ(s.f.count("WrongIndication"), 1);
    s.ctrl->checkText(s.value);  // 0 is the answer, whoever put it there
    EXPECT_EQ(s.f.count("RightIndication"), 1);
    s.ctrl->checkText(s.value);  // a right answer keeps its value
    EXPECT_EQ(s.value->text, "0");
    // Two marks are counted because no time passes between the two right checks.
    EXPECT_EQ(s.f.count("RightIndication"), 2);
}

TEST(Spinner, PuzzleTwentyNineMakesNoSound) {
    // The label runs 3, 2, 3, 4, is judged right and keeps 4, so one more Right makes the wrong 5,
    // which resets it to 0 before Clear.
    Spinner s(29, "3", 4);
    s.ctrl->onLeft(s.value);
    s.ctrl->onRight(s.value);
    s.ctrl->onRight(s.value);
    s.ctrl->checkText(s.value);  // 4: right
    s.ctrl->onRight(s.value);
    s.ctrl->checkText(s.value);  // 5: wrong, silently
    s.ctrl->onClear(s.value);
    EXPECT_EQ(s.f.count("WrongIndication"), 1);
    EXPECT_TRUE(s.f.rt.audio().plays.empty());
}

TEST(Spinner, PuzzleTwelveRevealsOneResultEveryThreeTenths) {
    // The label starts on its answer, so the check succeeds without a press. The results start
    // inactive and the button at scale 0, which makes each reveal visible to the test.
    Spinner s(12, "1", 1,
              R"(, {"name": "R1", "active": false}, {"name": "R2", "active": false}, {"name": "R3", "active": false},
                   {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
              R"(, "Results": ["R1", "R2", "R3"], "ContinueButton": "Continue")");
    s.ctrl->check();
    // Counts how many results are on, not which ones.
    auto active = [&] {
        return int(s.f.find("R1")->activeSelf()) + int(s.f.find("R2")->activeSelf()) + int(s.f.find("R3")->activeSelf());
    };
    s.f.step(0.01);
    EXPECT_EQ(active(), 1);
    // 0.31 s in all, just past the second reveal; the next step reaches 0.61 s, just past the
    // third.
    s.f.step(0.3);
    EXPECT_EQ(active(), 2);
    s.f.step(0.3);
    EXPECT_EQ(active(), 3);
    s.f.step(0.85);  // 1.46 s
    EXPECT_EQ(s.f.find("Continue")->localScale().x, 0.f);
    // The exact 1 means the growth has finished by now, having not begun at 1.46 s.
    s.f.step(0.6);   // 2.06 s
    EXPECT_EQ(s.f.find("Continue")->localScale().x, 1.f);
}

// Three children, the second inactive: 1 green with its first child for
// 0.5 s, 2 shown green for 0.3 s and hidden again, 3 like 1; 1.3 s in all;
// the continue button starts growing 5 s after Check.
TEST(Spinner, PuzzleSixtyTwoHighlightsEachSquareInTurn) {
    // The order of the children sets the order of the highlights. A and C each carry a hidden mark
    // to switch on, while B has none and is itself hidden.
    Spinner s(62, "14", 14,
              R"(, {"name": "Squares", "children": [
                   {"name": "A", "components": [{"type": "Image"}], "children": [{"name": "AMark", "active": false}]},
                   {"name": "B", "active": false, "components": [{"type": "Image"}]},
                   {"name": "C", "components": [{"type": "Image"}], "children": [{"name": "CMark", "active": false}]}]},
                 {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
              R"(, "Result": "Squares", "ContinueButton": "Continue")");
    auto colour = [&](const char* name) { return s.f.component<Image>(std::string("Squares/") + name)->color; };
    auto on = [&](const char* path) { return s.f.find(std::string("Squares/") + path)->activeSelf(); };
    s.ctrl->check();
    EXPECT_EQ(colour("A"), Color::green());  // the first step runs inside Check
    EXPECT_TRUE(on("A/AMark"));
    // Just past A's 0.5 s, so one step shows both A being restored and B taking over.
    s.f.step(0.51);
    EXPECT_EQ(colour("A"), Color::white());
    EXPECT_FALSE(on("A/AMark"));
    EXPECT_TRUE(on("B"));
    EXPECT_EQ(colour("B"), Color::green());
    // B's turn ends at 0.5 + 0.3 = 0.8 s, and C follows at once.
    s.f.step(0.3);  // 0.81 s
    EXPECT_FALSE(on("B"));
    EXPECT_EQ(colour("C"), Color::green());
    EXPECT_TRUE(on("C/CMark"));
    // C's turn lasts until 0.8 + 0.5 = 1.3 s, so its mark must still be on here.
    s.f.step(0.45);  // 1.26 s
    EXPECT_TRUE(on("C/CMark"));
    s.f.step(0.06);  // 1.32 s: over
    EXPECT_FALSE(on("C/CMark"));
    EXPECT_EQ(colour("C"), Color::white());
    s.f.step(3.6);  // about 4.94 s (the steps round up to whole frames)
    EXPECT_EQ(s.f.find("Continue")->localScale().x, 0.f);
    // Crosses the 5 s point by a few hundredths, so the button is only expected to have begun
    // growing, not to be full size.
    s.f.step(0.1);
    EXPECT_GT(s.f.find("Continue")->localScale().x, 0.f);
}

}  // namespace
}  // namespace qw
