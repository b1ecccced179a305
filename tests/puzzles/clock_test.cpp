// The clock of puzzle 36: the digits it takes and the times it accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "puzzles/clock/clock.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Feeds key presses to the clock puzzle and checks the four digits it shows and the times it
// accepts. Each test sets the fixture's local time, presses keys, and then reads the labels or
// calls checkText() and counts the indications. The table test builds a new Clock for each answer,
// so digits and marks of one try cannot leak into the next.
struct Clock {
    test::PuzzleFixture f;
    // Declared after f because its initializer looks the controller up in f's scene, and members
    // are initialised in declaration order.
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
        // onButtonClick() takes no argument, so the pressed key has to be the scene's selected
        // object before the call.
        f.scene().selectedObject = f.find(std::string("Keys/") + digit)->id();
        ctrl->onButtonClick();
    }
    std::string shown() {
        std::string s;
        // A comma follows the last label too, so an untouched clock reads "-,-,-,-,".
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
    // The order within right matters, as the whole list is compared. Pairs are ascending: 0:07
    // puts the 24-hour "0007" first, 13:05 the 12-hour "0105". At 12:30 and 10:10 both styles
    // spell the same digits, so one entry is left.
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
    // Clearing writes "0", not the "-" the labels began with, so three keys afterwards already
    // make a full time.
    clock.ctrl->onClear();
    EXPECT_EQ(clock.shown(), "0,0,0,0,");
    for (char d : {'1', '2', '3'}) clock.key(d);
    clock.ctrl->checkText();  // 1230 is wrong at 13:05: everything back to "0"
    EXPECT_EQ(clock.f.count("WrongIndication"), 1);
    EXPECT_EQ(clock.shown(), "0,0,0,0,");
}

}  // namespace
}  // namespace qw
