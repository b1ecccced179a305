// Looking at a small scene as a player would: rectangles in screen pixels,
// which texts are on show, and which element a name presses.
#include "backends/screen_query.h"

#include <gtest/gtest.h>

namespace qw {

namespace {

// An empty scene on a 1080 by 1920 screen, with helpers that add labels and buttons. An object
// without a parent is placed from the middle of the screen, so position {0, 0} is pixel 540, 960.
class Screen : public testing::Test {
protected:
    Screen() { scene.camera().setScreenSize(1080, 1920); }

    // Without a parent the label goes to the top of the scene. The scene keeps the object; callers
    // get a reference to adjust it.
    GameObject& label(const std::string& text, ObjectId parent = {}) {
        GameObject& o = scene.create("Label " + text, parent);
        o.add<Label>().text = text;
        return o;
    }
    // The object is called "Button Next" while its child label reads "Next", so a press on "Next"
    // has to go by the caption.
    GameObject& button(const std::string& caption, Vec2 pos) {
        GameObject& o = scene.create("Button " + caption);
        o.rect.anchoredPosition = pos;
        o.rect.sizeDelta = {200, 100};
        o.add<Image>();
        o.add<Button>();
        label(caption, o.id()).rect.sizeDelta = {200, 100};
        return o;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> r;
        for (const auto& t : visibleTexts(scene)) r.push_back(t.text);
        return r;
    }

    Log log;
    // Declared after log because it is built with it.
    Scene scene{log, nullptr};
};

TEST_F(Screen, RectanglesAreInScreenPixelsFromTheTopLeft) {
    GameObject& o = scene.create("Box");
    o.rect.anchoredPosition = {100, 200};  // world y goes up, screen y down
    o.rect.sizeDelta = {300, 100};
    // The centre is 540 + 100 = 640 across and 960 - 200 = 760 down. Half of 300 by 100 on each
    // side gives 490 to 790 and 710 to 810.
    const ScreenRect r = screenRect(scene, o);
    EXPECT_FLOAT_EQ(r.x0, 540 + 100 - 150);
    EXPECT_FLOAT_EQ(r.x1, 540 + 100 + 150);
    EXPECT_FLOAT_EQ(r.y0, 960 - 200 - 50);
    EXPECT_FLOAT_EQ(r.y1, 960 - 200 + 50);
    EXPECT_FLOAT_EQ(r.centre().x, 640);
    EXPECT_FLOAT_EQ(r.centre().y, 760);
}

// Each label but the first breaks one condition. A width scaled to 0 is enough to hide a text, and
// the one at x 2000 has its centre at pixel 2540, far beyond 1080.
TEST_F(Screen, OnlyTextsAPlayerCanSeeAreShown) {
    label("shown");
    label("inactive").setActive(false);
    label("shrunk").setLocalScale({0, 1, 1});
    label("clear").get<Label>()->color.a = 0;
    label("off screen").rect.anchoredPosition = {2000, 0};
    GameObject& parent = scene.create("Closed");
    label("under an inactive parent", parent.id());
    parent.setActive(false);
    label("");
    EXPECT_EQ(texts(), std::vector<std::string>{"shown"});
}

TEST_F(Screen, ATextFieldShowsItsPlaceholderUntilTypedInto) {
    GameObject& o = scene.create("Field");
    auto& f = o.add<InputField>();
    f.placeholder = "Type your answer";
    EXPECT_EQ(texts(), std::vector<std::string>{"Type your answer"});
    f.text = "42";
    EXPECT_EQ(texts(), std::vector<std::string>{"42"});
}

// The second button is both created later and higher on the screen. Once disabled it is passed
// over for the one below, yet visiblePressTargets still lists it: that list asks what is on show,
// not what reacts.
TEST_F(Screen, APressFindsTheTopmostInteractableElementOfThatName) {
    GameObject& below = button("Next", {0, 0});
    GameObject& above = button("Next", {0, 300});
    EXPECT_EQ(findPressable(scene, "Next"), above.id());
    above.get<Button>()->interactable = false;
    EXPECT_EQ(findPressable(scene, "Next"), below.id());
    EXPECT_EQ(visiblePressTargets(scene), (std::vector<ObjectId>{below.id(), above.id()}));
    below.setActive(false);
    EXPECT_TRUE(findPressable(scene, "Next").isNone());
    EXPECT_TRUE(findPressable(scene, "Back").isNone());
}

// Being a target and being interactable are separate answers: a disabled field is still a target,
// and a label is neither.
TEST_F(Screen, PressTargetsAreButtonsAndFields) {
    GameObject& b = button("Go", {0, 0});
    GameObject& f = scene.create("Field");
    f.add<InputField>().interactable = false;
    GameObject& plain = label("plain");
    EXPECT_TRUE(isPressTarget(b));
    EXPECT_TRUE(isInteractable(b));
    EXPECT_TRUE(isPressTarget(f));
    EXPECT_FALSE(isInteractable(f));
    EXPECT_FALSE(isPressTarget(plain));
    EXPECT_FALSE(isInteractable(plain));
}

}  // namespace

}  // namespace qw
