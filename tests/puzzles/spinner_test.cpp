// Spinner puzzles, the clock of puzzle 36, and the timed reveals of 12 and 62.
#include <gtest/gtest.h>

#include "puzzles/spinner/spinner.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

std::string spinnerFixture(int n, const std::string& start, int answer, const std::string& extraChildren = "",
                           const std::string& extraFields = "") {
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "IndicationAppearingPlace": "Place")" +
           extraFields + R"(}],
      "children": [{"name": "Place", "rect": {"size": [10, 10]}},
                   {"name": "Value", "rect": {"size": [300, 200]},
                    "components": [{"type": "Label", "text": ")" + start + R"("}, {"type": "Properties", "IntegerValue": )" +
           std::to_string(answer) + "}]}" + extraChildren + "]}";
}

struct Spinner {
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
    const Case cases[] = {
        {"0", &SpinnerController::onLeft, "0", "ValueChange"},  {"1", &SpinnerController::onLeft, "0", "ValueChange"},
        {"9", &SpinnerController::onRight, "10", "ValueChange"}, {"99", &SpinnerController::onRight, "100", "ValueChange"},
        {"57", &SpinnerController::onClear, "0", "Clear"},
    };
    for (const Case& c : cases) {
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
        right.f.step(0.19);
        EXPECT_EQ(right.f.completions(), 0);
        right.f.step(0.02);
        EXPECT_EQ(right.f.completions(), 1);
    }
    Spinner wrong(17, "5", 4);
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
    EXPECT_EQ(s.f.count("RightIndication"), 2);
}

TEST(Spinner, PuzzleTwentyNineMakesNoSound) {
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
    Spinner s(12, "1", 1,
              R"(, {"name": "R1", "active": false}, {"name": "R2", "active": false}, {"name": "R3", "active": false},
                   {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
              R"(, "Results": ["R1", "R2", "R3"], "ContinueButton": "Continue")");
    s.ctrl->check();
    auto active = [&] {
        return int(s.f.find("R1")->activeSelf()) + int(s.f.find("R2")->activeSelf()) + int(s.f.find("R3")->activeSelf());
    };
    s.f.step(0.01);
    EXPECT_EQ(active(), 1);
    s.f.step(0.3);
    EXPECT_EQ(active(), 2);
    s.f.step(0.3);
    EXPECT_EQ(active(), 3);
    s.f.step(0.85);  // 1.46 s
    EXPECT_EQ(s.f.find("Continue")->localScale().x, 0.f);
    s.f.step(0.6);   // 2.06 s
    EXPECT_EQ(s.f.find("Continue")->localScale().x, 1.f);
}

// Three children, the second inactive: 1 green with its first child for
// 0.5 s, 2 shown green for 0.3 s and hidden again, 3 like 1; 1.3 s in all;
// the continue button starts growing 5 s after Check.
TEST(Spinner, PuzzleSixtyTwoHighlightsEachSquareInTurn) {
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
    s.f.step(0.51);
    EXPECT_EQ(colour("A"), Color::white());
    EXPECT_FALSE(on("A/AMark"));
    EXPECT_TRUE(on("B"));
    EXPECT_EQ(colour("B"), Color::green());
    s.f.step(0.3);  // 0.81 s
    EXPECT_FALSE(on("B"));
    EXPECT_EQ(colour("C"), Color::green());
    EXPECT_TRUE(on("C/CMark"));
    s.f.step(0.45);  // 1.26 s
    EXPECT_TRUE(on("C/CMark"));
    s.f.step(0.06);  // 1.32 s: over
    EXPECT_FALSE(on("C/CMark"));
    EXPECT_EQ(colour("C"), Color::white());
    s.f.step(3.6);  // about 4.94 s (the steps round up to whole frames)
    EXPECT_EQ(s.f.find("Continue")->localScale().x, 0.f);
    s.f.step(0.1);
    EXPECT_GT(s.f.find("Continue")->localScale().x, 0.f);
}

// -- the clock ----------------------------------------------------------------

struct Clock {
    test::PuzzleFixture f;
    ClockController* ctrl;
    Clock()
        : f(36, R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
            "components": [{"type": "Puzzle36Controller", "IndicationAppearingPlace": "Place",
                            "texts": ["D1", "D2", "D3", "D4"]}],
            "children": [{"name": "Place"},
              {"name": "D1", "components": [{"type": "Label", "text": "-"}]},
              {"name": "D2", "components": [{"type": "Label", "text": "-"}]},
              {"name": "D3", "components": [{"type": "Label", "text": "-"}]},
              {"name": "D4", "components": [{"type": "Label", "text": "-"}]},
              {"name": "Keys", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"}, {"name": "4"},
                                            {"name": "5"}, {"name": "6"}, {"name": "7"}, {"name": "8"}, {"name": "9"}]}]})"),
          ctrl(f.scene().get(f.root)->get<ClockController>()) {}
    void key(char digit) {
        f.scene().selectedObject = f.find(std::string("Keys/") + digit)->id();
        ctrl->onButtonClick();
    }
    std::string shown() {
        std::string s;
        for (const char* d : {"D1", "D2", "D3", "D4"}) s += f.component<Label>(d)->text + ",";
        return s;
    }
};

TEST(Clock, TheLabelsMaySpellTheTimeAsEitherClockStyleShowsIt) {
    struct Case {
        int hour, minute;
        std::vector<std::string> right;
        const char* wrong;
    };
    const Case cases[] = {
        {0, 7, {"0007", "1207"}, "2407"},  {12, 30, {"1230"}, "0030"},
        {13, 5, {"0105", "1305"}, "0113"}, {15, 42, {"0342", "1542"}, "1242"},
        {23, 59, {"1159", "2359"}, "1259"}, {10, 10, {"1010"}, "2210"},
    };
    for (const Case& c : cases) {
        {
            Clock probe;
            probe.f.rt.system().setLocalTime(c.hour, c.minute, 0);
            EXPECT_EQ(probe.ctrl->expectedTimes(), c.right) << c.hour << ":" << c.minute;
        }
        for (const std::string& digits : c.right) {
            Clock clock;
            clock.f.rt.system().setLocalTime(c.hour, c.minute, 0);
            for (char d : digits) clock.key(d);
            clock.ctrl->checkText();
            EXPECT_EQ(clock.f.count("RightIndication"), 1) << digits;
            EXPECT_EQ(clock.f.count("WrongIndication"), 0) << digits;
        }
        Clock clock;
        clock.f.rt.system().setLocalTime(c.hour, c.minute, 0);
        for (const char* d = c.wrong; *d; ++d) clock.key(*d);
        clock.ctrl->checkText();
        EXPECT_EQ(clock.f.count("WrongIndication"), 1) << c.wrong;
    }
}

TEST(Clock, ThreeDigitsLeaveTheFourthAndAFifthKeyOnlyClicks) {
    Clock clock;
    clock.f.rt.system().setLocalTime(13, 5, 0);
    for (char d : {'0', '1', '0'}) clock.key(d);
    EXPECT_EQ(clock.shown(), "0,1,0,-,");
    clock.key('5');
    clock.key('9');  // a fifth: ignored, but it still sounds
    EXPECT_EQ(clock.shown(), "0,1,0,5,");
    EXPECT_EQ(clock.f.plays("ValueChange"), 5);
    clock.ctrl->onClear();
    EXPECT_EQ(clock.shown(), "0,0,0,0,");
    for (char d : {'1', '2', '3'}) clock.key(d);
    clock.ctrl->checkText();  // 1230 is wrong at 13:05: everything back to "0"
    EXPECT_EQ(clock.f.count("WrongIndication"), 1);
    EXPECT_EQ(clock.shown(), "0,0,0,0,");
}

}  // namespace
}  // namespace qw
