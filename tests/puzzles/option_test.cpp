// Option choice: wrong indications at the pressed option, right ones beside it, 41's green label, the
// reveals of 58, 59 and 75.
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/events.h"
#include "puzzles/option/option.h"
#include "puzzles/pieces/properties.h"
#include "support/puzzle_fixture.h"
#include "support/test_support.h"

namespace qw {
namespace {

// A controller with a right option at (300, -200) and a wrong one at
// (-300, 100), each a button bound to SelectOption with a text label.
std::string optionFixture(int n, const std::string& extraChildren = "", const std::string& extraFields = "") {
    auto option = [](const char* name, int x, int y, bool right) {
        return std::string(R"({"name": ")") + name + R"(", "rect": {"pos": [)" + std::to_string(x) + ", " +
               std::to_string(y) + R"(], "size": [200, 200]},
          "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "/", "method": "SelectOption"}]},
                         {"type": "Properties", "NeedsToBeSelected": )" + (right ? "true" : "false") + R"(}],
          "children": [{"name": "Text", "components": [{"type": "Label", "text": ")" + name + R"(", "color": "#000000"}]}]})";
    };
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller")" + extraFields + R"(}],
      "children": [)" + option("Right", 300, -200, true) + ", " + option("Wrong", -300, 100, false) + extraChildren + "]}";
}

struct Options {
    test::PuzzleFixture f;
    OptionChoiceController* ctrl;
    explicit Options(int n, const std::string& extraChildren = "", const std::string& extraFields = "")
        : f(n, optionFixture(n, extraChildren, extraFields)), ctrl(f.scene().get(f.root)->get<OptionChoiceController>()) {}
    void press(const char* option) { f.component<Button>(option)->press(); }
    // Plays whole frames up to `t` seconds after the clock was started, so
    // rounding does not add up over many steps.
    int framesSoFar = 0;
    void until(double t) {
        const int target = static_cast<int>(std::ceil(t * 120 - 1e-6));
        f.rt.frames(target - framesSoFar);
        framesSoFar = target;
    }
    // Presses the option twice, 0.1 s apart: where the option stands, and
    // where its indications (the "Right" or "Wrong" one) stand right after.
    struct Pressed {
        Vec3 at;
        std::vector<Vec3> places;
    };
    Pressed pressTwice(const std::string& option) {
        const Vec3 at = f.find(option)->worldPosition();
        press(option.c_str());
        f.step(0.1);
        press(option.c_str());
        return {at, placesOf(option + "Indication")};
    }
    // World positions of the root's children with this name.
    std::vector<Vec3> placesOf(const std::string& childName) {
        std::vector<Vec3> out;
        GameObject* r = f.scene().get(f.root);
        for (size_t i = 0; i < r->childCount(); ++i)
            if (r->child(i)->name == childName) out.push_back(r->child(i)->worldPosition());
        return out;
    }
};

// Test names carry the puzzle: ".../P41".
std::string puzzleName(const ::testing::TestParamInfo<int>& p) { return "P" + std::to_string(p.param); }

class EveryOptionChoice : public ::testing::TestWithParam<int> {};
class OptionChoiceWithoutReveal : public ::testing::TestWithParam<int> {};

void expectNear(Vec3 a, Vec3 b, int n) {
    EXPECT_NEAR(a.x, b.x, 0.01) << n;
    EXPECT_NEAR(a.y, b.y, 0.01) << n;
}

TEST_P(EveryOptionChoice, WrongOptionTwiceGrowsTwoIndicationsAtThatOption) {
    const int n = GetParam();
    Options o(n);
    const auto [at, places] = o.pressTwice("Wrong");
    ASSERT_EQ(places.size(), 2u) << n;
    for (Vec3 p : places) expectNear(p, at, n);
    EXPECT_EQ(o.f.plays("Failure"), 2) << n;
    EXPECT_EQ(o.f.count("RightIndication"), 0) << n;
    o.f.step(0.55);  // 0.65 s after the first: that one is gone
    EXPECT_EQ(o.f.count("WrongIndication"), 1) << n;
    o.f.step(0.1);
    EXPECT_EQ(o.f.count("WrongIndication"), 0) << n;
    EXPECT_EQ(o.f.completions(), 0) << n;
    EXPECT_TRUE(o.f.component<Button>("Wrong")->interactable) << n;
}

INSTANTIATE_TEST_SUITE_P(OptionChoice, EveryOptionChoice, ::testing::Values(2, 3, 8, 9, 41, 58, 59, 75), puzzleName);

TEST_P(OptionChoiceWithoutReveal, RightOptionTwiceCompletesTwiceAfterEachIndicationGrows) {
    const int n = GetParam();
    Options o(n);
    const auto [at, places] = o.pressTwice("Right");
    ASSERT_EQ(places.size(), 2u) << n;
    // Beside the option, in line with it, the whole 230-wide mark clear of
    // the option's 200-wide box (there is room for it at full size).
    for (Vec3 p : places) {
        const float dx = std::fabs(p.x - at.x), dy = std::fabs(p.y - at.y);
        EXPECT_TRUE(dx < 0.01f || dy < 0.01f) << n << ": " << p.x << ", " << p.y;
        EXPECT_GE(std::max(dx, dy), 100 + 115) << n;
    }
    EXPECT_EQ(o.f.plays("Failure"), 0) << n;
    o.f.step(0.05);  // 0.15 s: neither has grown
    EXPECT_EQ(o.f.completions(), 0) << n;
    o.f.step(0.07);  // 0.22 s
    EXPECT_EQ(o.f.completions(), 1) << n;
    o.f.step(0.1);
    EXPECT_EQ(o.f.completions(), 2) << n;
}

INSTANTIATE_TEST_SUITE_P(OptionChoice, OptionChoiceWithoutReveal, ::testing::Values(2, 3, 8, 9, 41), puzzleName);

// Only a row with a mark colour (41's green) colours the right option's text.
struct LabelCase {
    int puzzle;
    const char* option;
    Color after;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << "puzzle " << c.puzzle << ", " << c.option << " pressed: text " << (c.after == Color::green() ? "green" : "black");
}

class PressedLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PressedLabel, TurnsGreenOnlyForFortyOnesRightOption) {
    const LabelCase& c = GetParam();
    Options o(c.puzzle);
    o.press(c.option);
    EXPECT_EQ(o.f.component<Label>(std::string(c.option) + "/Text")->color, c.after) << c.puzzle << c.option;
    EXPECT_EQ(o.f.count("RightIndication") + o.f.count("WrongIndication"), 1);
}

INSTANTIATE_TEST_SUITE_P(OptionChoice, PressedLabel,
                         ::testing::Values(LabelCase{41, "Right", Color::green()}, LabelCase{41, "Wrong", Color{0, 0, 0, 1}},
                                           LabelCase{2, "Right", Color{0, 0, 0, 1}}),
                         [](const ::testing::TestParamInfo<LabelCase>& p) {
                             return "P" + std::to_string(p.param.puzzle) + p.param.option;
                         });

const char* kFourObjects = R"(, {"name": "O1"}, {"name": "O2"}, {"name": "O3"}, {"name": "O4"})";
const char* kFourFields = R"(, "ObjectsToClose": ["O1", "O2", "O3", "O4"])";

TEST(OptionChoice, FiftyEightClosesObjectsQuarterSecondsApartAndCompletesAtTwo) {
    Options o(58, kFourObjects, kFourFields);
    auto off = [&] {
        int k = 0;
        for (const char* name : {"O1", "O2", "O3", "O4"}) k += o.f.find(name)->activeSelf() ? 0 : 1;
        return k;
    };
    o.ctrl->check();
    EXPECT_EQ(off(), 1);
    const struct { double to; int off; } steps[] = {{0.24, 1}, {0.27, 2}, {0.49, 2}, {0.52, 3}, {0.74, 3}, {0.77, 4}};
    for (auto s : steps) {
        o.until(s.to);
        EXPECT_EQ(off(), s.off) << s.to;
    }
    o.until(1.98);
    EXPECT_EQ(o.f.completions(), 0);
    o.until(2.02);
    EXPECT_EQ(o.f.completions(), 1);
}

TEST(OptionChoice, FiftyEightRightTwiceRunsTwoSequencesAndTwoCompletions) {
    Options o(58, kFourObjects, kFourFields);
    o.press("Right");
    o.f.step(1.0);  // the first sequence has closed all four
    for (const char* name : {"O1", "O2", "O3", "O4"}) {
        EXPECT_FALSE(o.f.find(name)->activeSelf());
        o.f.find(name)->setActive(true);
    }
    o.press("Right");
    o.f.step(0.21);  // the second Check has run: its sequence closes the first at once
    EXPECT_FALSE(o.f.find("O1")->activeSelf());
    EXPECT_TRUE(o.f.find("O2")->activeSelf());
    o.f.step(1.02);  // 2.23 s after the first press
    EXPECT_EQ(o.f.completions(), 1);
    o.f.step(1.0);
    EXPECT_EQ(o.f.completions(), 2);
}

TEST(OptionChoice, FiftyNineDrawsTheLineOverOneAndAHalfSeconds) {
    Options o(59,
              R"(, {"name": "Line", "components": [{"type": "Image", "fillAmount": 0,
                   "sprite": {"shape": "line", "points": [[0, 0], [1, 1]]}}]},
                 {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
              R"(, "Line": "Line", "ContinueButton": "Continue")");
    Image* line = o.f.component<Image>("Line");
    o.ctrl->check();
    EXPECT_EQ(line->fillAmount, 0.f);
    o.until(0.05);
    EXPECT_GT(line->fillAmount, 0.f);
    EXPECT_LT(line->fillAmount, 0.6f);
    o.until(0.75);
    EXPECT_GT(line->fillAmount, 0.6f);
    EXPECT_LT(line->fillAmount, 1.f);
    o.until(1.49);
    EXPECT_LT(line->fillAmount, 1.f);
    EXPECT_EQ(o.f.find("Continue")->localScale().x, 0.f);
    o.until(1.51);
    EXPECT_EQ(line->fillAmount, 1.f);
    o.until(2.02);
    EXPECT_EQ(o.f.find("Continue")->localScale().x, 1.f);
    EXPECT_EQ(o.f.completions(), 0);
    o.ctrl->delayedCall();
    EXPECT_EQ(o.f.completions(), 1);
}

// A dot to join to an option, as 59 asks: a drag from the dot draws a line to
// the finger and, let go over an option, chooses it as a tap would.
struct Join {
    Options o{59,
              R"(, {"name": "JoinLine", "active": false, "rect": {"size": [1, 1]},
                   "components": [{"type": "Image", "sprite": {"shape": "line", "points": [[0, 0], [1, 1]]}}]},
                 {"name": "Dot", "rect": {"pos": [-300, -500], "size": [70, 70]},
                  "components": [{"type": "Image", "raycastTarget": false, "sprite": {"shape": "circle"}}]})",
              R"(, "JoinFrom": "Dot", "JoinLine": "JoinLine")"};
    Vec2 at(const char* path) { return test::screenCentre(o.f.rt, o.f.find(path)->id()); }
    // Down at `from`, along to `to` in a few frames, up there.
    void drag(Vec2 from, Vec2 to, int steps = 6) {
        o.f.rt.down(0, from);
        o.f.rt.frames();
        for (int i = 1; i <= steps; ++i) {
            o.f.rt.move(0, from + (to - from) * (static_cast<float>(i) / steps));
            o.f.rt.frames();
        }
        o.f.rt.up(0, to);
        o.f.rt.frames();
    }
    int marks() { return o.f.count("RightIndication") + o.f.count("WrongIndication"); }
};

TEST(OptionChoice, ADragFromTheDotChoosesTheOptionItEndsOn) {
    struct Case {
        const char* name;
        bool fromDot;      // else from an empty spot of the card
        const char* to;    // an option, or nullptr for an empty spot
        int right, wrong;
    };
    const Case cases[] = {
        {"to the right option", true, "Right", 1, 0},
        {"to the wrong option", true, "Wrong", 0, 1},
        {"from the dot to no option", true, nullptr, 0, 0},
        {"to the right option, not from the dot", false, "Right", 0, 0},
    };
    for (const Case& c : cases) {
        Join j;
        const Vec2 empty = j.at("Dot") + Vec2{400, 0};
        // A little off the dot's middle, as a finger lands.
        j.drag(c.fromDot ? j.at("Dot") + Vec2{25, -20} : empty + Vec2{0, 150}, c.to ? j.at(c.to) : empty);
        EXPECT_EQ(j.o.f.count("RightIndication"), c.right) << c.name;
        EXPECT_EQ(j.o.f.count("WrongIndication"), c.wrong) << c.name;
        EXPECT_FALSE(j.o.f.find("JoinLine")->activeSelf()) << c.name << ": the drawn line stays after the drag";
    }
}

TEST(OptionChoice, TheLineADragDrawsRunsFromTheDotToTheFinger) {
    Join j;
    const Vec2 dot = j.at("Dot");
    HeadlessRuntime& rt = j.o.f.rt;
    rt.down(0, dot);
    rt.frames();
    for (Vec2 finger : {dot + Vec2{300, -250}, dot + Vec2{-120, -60}, dot + Vec2{500, 400}}) {
        rt.move(0, finger);
        rt.frames();
        GameObject* line = j.o.f.find("JoinLine");
        ASSERT_TRUE(line->activeInHierarchy());
        // Its points, from the line's rectangle to the screen: one end on the
        // dot, the other under the finger.
        const Image* img = line->get<Image>();
        ASSERT_EQ(img->sprite.points.size(), 2u);
        Vec2 corners[4];
        worldCorners(*line, corners);  // bottom left, then counter-clockwise
        auto onScreen = [&](Vec2 unit) {
            const Vec2 world = corners[0] + (corners[1] - corners[0]) * unit.x + (corners[3] - corners[0]) * unit.y;
            return rt.scene().camera().worldToScreen({world.x, world.y, 0}).xy();
        };
        const Vec2 a = onScreen(img->sprite.points[0]), b = onScreen(img->sprite.points[1]);
        EXPECT_NEAR(a.x, dot.x, 1.5f);
        EXPECT_NEAR(a.y, dot.y, 1.5f);
        EXPECT_NEAR(b.x, finger.x, 1.5f);
        EXPECT_NEAR(b.y, finger.y, 1.5f);
    }
    if (std::getenv("QW_SCREENSHOTS")) {
        EXPECT_TRUE(rt.screenshot(test::outputPath("P59-joining.png")));
    }
    rt.up(0, dot + Vec2{500, 400});
    rt.frames();
    EXPECT_EQ(j.marks(), 0);
}

// A touch that lands on an option is that option's, even beside the dot; and
// a puzzle under a panel takes no join.
TEST(OptionChoice, AJoinNeverStartsOnAButtonNorUnderAPanel) {
    {
        Join j;
        j.drag(j.at("Wrong"), j.at("Right"));
        EXPECT_EQ(j.marks(), 0);
        EXPECT_FALSE(j.o.f.find("JoinLine")->activeSelf());
    }
    Join j;
    ASSERT_TRUE(test::press(j.o.f.rt, "Menu"));
    j.o.f.step(1);
    j.drag(j.at("Dot"), j.at("Right"));
    EXPECT_EQ(j.marks(), 0);
    EXPECT_FALSE(j.o.f.find("JoinLine")->activeSelf());
}

TEST(OptionChoice, SeventyFiveMirrorsEachObjectSixTenthsApart) {
    Options o(75,
              R"(, {"name": "A", "children": [{"name": "Digit"}]}, {"name": "B", "children": [{"name": "Digit"}]},
                 {"name": "C", "children": [{"name": "Digit"}]},
                 {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
              R"(, "ObjectsToReverse": ["A", "B", "C"], "ContinueButton": "Continue")");
    auto x = [&](const std::string& path) { return o.f.find(path)->localScale().x; };
    o.ctrl->check();
    // At each time: the scale of A, B, C (1 before folding, between 0 and 1
    // while folding, below 0 while unfolding, -1 once mirrored).
    struct Moment {
        double at;
        // Per object: '1' untouched, 'f' folding, 'u' early in unfolding, 'n'
        // nearly mirrored, 'm' mirrored.
        const char* state;
    };
    const Moment moments[] = {{0.05, "f11"}, {0.35, "u11"}, {0.59, "n11"}, {0.61, "mf1"},
                              {0.95, "mu1"}, {1.19, "mn1"}, {1.21, "mmf"}, {1.85, "mmm"}};
    for (const Moment& m : moments) {
        o.until(m.at);
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, char('A' + i));
            const float s = x(name);
            switch (m.state[i]) {
                case '1': EXPECT_EQ(s, 1.f) << m.at << name; EXPECT_EQ(x(name + "/Digit"), 1.f); break;
                case 'f': EXPECT_GT(s, 0.f) << m.at << name; EXPECT_LT(s, 1.f) << m.at << name; break;
                case 'u': EXPECT_LT(s, 0.f) << m.at << name; EXPECT_GT(s, -1.f) << m.at << name;
                          EXPECT_EQ(x(name + "/Digit"), -1.f); break;
                case 'n': EXPECT_LT(s, -0.9f) << m.at << name; break;
                case 'm': EXPECT_EQ(s, -1.f) << m.at << name; EXPECT_EQ(x(name + "/Digit"), -1.f); break;
            }
        }
    }
    EXPECT_LT(x("Continue"), 1.f);
    o.until(2.01);
    EXPECT_EQ(x("Continue"), 1.f);
}

TEST(OptionChoice, SeventyFiveContinueButtonGrowsAtTwoSecondsWithNothingToMirror) {
    Options o(75, R"(, {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
              R"(, "ContinueButton": "Continue")");
    o.ctrl->check();
    o.until(1.49);
    EXPECT_EQ(o.f.find("Continue")->localScale().x, 0.f);
    o.until(1.6);
    EXPECT_GT(o.f.find("Continue")->localScale().x, 0.f);
    o.until(2.01);
    EXPECT_EQ(o.f.find("Continue")->localScale().x, 1.f);
}

TEST(OptionChoice, TakesTheIndications) {
    for (int n : {2, 41, 58, 75}) {
        Options o(n);
        EXPECT_FALSE(o.ctrl->RightIndication.empty()) << n;
        EXPECT_FALSE(o.ctrl->WrongIndication.empty()) << n;
        EXPECT_TRUE(o.f.scene().get(o.ctrl->Panel)) << n;
    }
}

}  // namespace
}  // namespace qw
