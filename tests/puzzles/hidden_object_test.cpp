// Hidden objects: finds, 49's every-object rule, the one-object puzzles that
// complete on every press, and no indications.
#include <string>

#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/hidden_object/hidden_object.h"
#include "support/png_read_back.h"
#include "support/puzzle_fixture.h"
#include "support/test_support.h"

namespace qw {
namespace {

// Test names carry the puzzle: ".../P51".
std::string puzzleName(const ::testing::TestParamInfo<int>& p) { return "P" + std::to_string(p.param); }

// Builds cards of hidden objects and checks what a find changes at once and when the puzzle
// completes. A find is made by pressing the object's button directly or by a touch at its place on
// screen, and the clock is then stepped to just before and just after the expected moment. One
// test boots the whole game instead and measures red pixels in screenshots.
class OneObjectPuzzle : public ::testing::TestWithParam<int> {};

// Hidden objects tinted dark, each with a cover that stays on until it is found.
std::string hiddenFixture(int n, int objects, bool listed) {
    std::string children, all;
    for (int i = 0; i < objects; ++i) {
        const std::string name = "H" + std::to_string(i);
        // Objects stand 250 apart from x = -250: three of them sit at -250, 0 and 250, and at 160
        // wide they leave gaps of 90, so a tap on one cannot land on another.
        children += (i ? ", " : "") + std::string(R"({"name": ")") + name + R"(", "rect": {"pos": [)" +
                    std::to_string(i * 250 - 250) + R"(, 0], "size": [160, 160]},
          "components": [{"type": "Image", "color": "#335533"},
                         {"type": "Button", "onClick": [{"target": "/", "method": "SelectOption"}]},
                         {"type": "Properties", "Reference": ")" + name + R"(Cover"}]},
          {"name": ")" + name + R"(Cover"})";
        // Without this the AllObjects list stays empty while the objects themselves are still
        // built.
        if (listed) all += (i ? ", \"" : "\"") + name + "\"";
    }
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "AllObjects": [)" + all + R"(]}],
      "children": [)" + children + "]}";
}

struct Hidden {
    test::PuzzleFixture f;
    HiddenObjectController* ctrl;
    // The controller pointer is looked up in the scene that f owns, so f has to be declared, and
    // so constructed, first.
    Hidden(int n, int objects, bool listed = true)
        : f(n, hiddenFixture(n, objects, listed)), ctrl(f.scene().get(f.root)->get<HiddenObjectController>()) {}
    // Calls the button directly, with no touch and no frame played; use tap() where hit testing
    // matters.
    void press(int i) { f.component<Button>("H" + std::to_string(i))->press(); }
    // Sends a real touch at the object's screen position, with a frame after the press and another
    // after the release so that input is processed in between.
    void tap(int i) {
        const Vec3 s = f.scene().camera().worldToScreen(f.find("H" + std::to_string(i))->worldPosition());
        f.rt.down(0, {s.x, s.y});
        f.rt.frames(1);
        f.rt.up(0, {s.x, s.y});
        f.rt.frames(1);
    }
};

TEST(HiddenObjects, FortyNineCompletesHalfASecondAfterTheLastFind) {
    Hidden h(49, 3);
    for (int i = 0; i < 2; ++i) {
        h.press(i);
        EXPECT_EQ(h.f.component<Image>("H" + std::to_string(i))->color, Color::white());
        EXPECT_FALSE(h.f.find("H" + std::to_string(i) + "Cover")->activeSelf());
        // A found object is retired by switching the button component off; interactable stays
        // true.
        EXPECT_FALSE(h.f.component<Button>("H" + std::to_string(i))->enabled);
        EXPECT_TRUE(h.f.component<Button>("H" + std::to_string(i))->interactable);
        // Twice the completion delay passes after each early find, which shows that a partial set
        // never starts the countdown.
        h.f.step(1.0);
        EXPECT_EQ(h.f.completions(), 0);
    }
    EXPECT_NE(h.f.component<Image>("H2")->color, Color::white());
    h.press(2);
    EXPECT_EQ(h.f.plays("Select"), 3);
    // 0.48 s and then 0.52 s after the last press bracket the half second.
    h.f.step(0.48);
    EXPECT_EQ(h.f.completions(), 0);
    h.f.step(0.04);
    EXPECT_EQ(h.f.completions(), 1);
    EXPECT_EQ(h.f.count("RightIndication") + h.f.count("WrongIndication"), 0);
}

// The share of clearly red pixels in a square of the screenshot around a point.
double redShare(const std::string& png, Vec2 centre, int half) {
    // Counts over a square of 2 * half pixels a side: half = 30 gives at most 60 x 60 = 3600
    // samples.
    RgbaImage image;
    if (!test::readPngBack(png, image).empty()) return -1;
    int red = 0, all = 0;
    for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
        for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
            // Pixels beyond the picture are left out of the total too, so a square cut by the edge
            // still gives a share of what is visible.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            // Four bytes a pixel, row after row; the cast makes the index arithmetic size_t rather
            // than int.
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            ++all;
            red += p[0] > 170 && p[1] < 90 && p[2] < 90;
        }
    // A square wholly outside the picture has no samples, and this avoids dividing by zero.
    return all ? static_cast<double>(red) / all : 0;
}

// In the real garden of 49 a found ladybird is drawn in its own red, as its
// checklist icon is; still hidden it shows none.
TEST(HiddenObjects, FortyNinesFoundCreatureShowsInItsOwnColours) {
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, 49);
    ASSERT_EQ(rt.boot(), "");
    rt.advance(1.0);
    GameObject* card = rt.scene().get(GameManager::instance->loadedPuzzle());
    ASSERT_NE(card, nullptr);
    const GameObject* bug = rt.scene().find("Garden/Ladybird", card->id());
    const GameObject* icon = rt.scene().find("Checklist/Slot1/Icon", card->id());
    ASSERT_TRUE(bug && icon);
    const std::string before = test::outputPath("P49-hidden-ladybird.png"), after = test::outputPath("P49-found-ladybird.png");
    ASSERT_TRUE(rt.screenshot(before));
    EXPECT_LT(redShare(before, test::screenCentre(rt, bug->id()), 30), 0.02);
    ASSERT_TRUE(test::press(rt, "Ladybird"));
    rt.advance(0.2);
    ASSERT_TRUE(rt.screenshot(after));
    const double found = redShare(after, test::screenCentre(rt, bug->id()), 30);
    const double listed = redShare(after, test::screenCentre(rt, icon->id()), 30);
    EXPECT_GT(listed, 0.1);  // the probe sees the ladybird's red where it is drawn plainly
    // Measured against the icon in the same screenshot rather than a fixed share: if the icon is
    // 0.30 red, the found creature must exceed 0.18.
    EXPECT_GT(found, listed * 0.6);
}

TEST(HiddenObjects, AFoundObjectCannotBeTappedAgain) {
    Hidden h(49, 3);
    h.f.step(1.0);  // the card has flipped in
    h.tap(1);
    EXPECT_EQ(h.f.plays("Select"), 1);
    EXPECT_FALSE(h.f.find("H1Cover")->activeSelf());
    // The second touch lands on the same spot, so an unchanged sound count shows that it was not
    // taken as another find.
    h.tap(1);
    EXPECT_EQ(h.f.plays("Select"), 1);
}

TEST(HiddenObjects, FortyNineWithNothingListedCompletesAtTheFirstPress) {
    // With an empty AllObjects there is no other object to wait for, so one press starts the usual
    // half second.
    Hidden h(49, 1, false);
    h.press(0);
    h.f.step(0.52);
    EXPECT_EQ(h.f.completions(), 1);
}

TEST_P(OneObjectPuzzle, CompletesOnEveryPress) {
    const int n = GetParam();
    Hidden h(n, 1);
    h.press(0);
    h.f.step(0.1);
    // Pressed 0.1 s into the first press's delay, so two completions are pending at once and
    // neither replaces the other.
    h.press(0);
    EXPECT_TRUE(h.f.component<Button>("H0")->interactable) << n;
    EXPECT_TRUE(h.f.find("H0Cover")->activeSelf()) << n;
    EXPECT_EQ(h.f.component<Image>("H0")->color, Color::white()) << n;
    EXPECT_EQ(h.f.plays("Select"), 2) << n;
    h.f.step(0.18);  // 0.28 s
    EXPECT_EQ(h.f.completions(), 0) << n;
    // 0.32 s after the first press but only 0.22 s after the second, so just one has come due; the
    // next step brings them to 0.42 s and 0.32 s.
    h.f.step(0.04);
    EXPECT_EQ(h.f.completions(), 1) << n;
    h.f.step(0.1);
    EXPECT_EQ(h.f.completions(), 2) << n;
}

INSTANTIATE_TEST_SUITE_P(HiddenObjects, OneObjectPuzzle, ::testing::Values(51, 53, 57, 70), puzzleName);

// The hidden-object puzzles mark no answer right or wrong: the find is its own telling.
TEST(HiddenObjects, TakeNoIndications) {
    for (int n : {49, 51, 70}) {
        Hidden h(n, 1);
        EXPECT_TRUE(h.ctrl->RightIndication.empty()) << n;
        EXPECT_TRUE(h.ctrl->WrongIndication.empty()) << n;
        // The panel is still handed over, so empty indications do not mean that the shared
        // references were never copied.
        EXPECT_TRUE(h.f.scene().get(h.ctrl->Panel)) << n;
    }
}

}  // namespace
}  // namespace qw
