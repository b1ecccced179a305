// A panel over the puzzle takes the keyboard away, as a phone hides it under
// a dialog: typing and Enter cannot answer the puzzle behind the panel, be it
// the completion panel, a hint panel, the gallery or the menu.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "support/test_support.h"

namespace qw {

TEST(Keyboard, GoesAwayWhenTheCompletionPanelOpens) {
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, 4);
    ASSERT_EQ(rt.boot(), "");
    rt.advance(0.5);
    ASSERT_TRUE(test::press(rt, "Type your answer"));
    ASSERT_FALSE(rt.scene().focusedField.isNone());
    rt.type("8");
    rt.enter();
    rt.advance(0.5);
    EXPECT_EQ(rt.prefs().getInt(keys::completed(4), 0), 1);
    EXPECT_TRUE(rt.scene().focusedField.isNone());

    auto marks = [&] {
        int n = 0;
        GameObject* puzzle = rt.scene().get(GameManager::instance->loadedPuzzle());
        for (size_t i = 0; puzzle && i < puzzle->childCount(); ++i) n += puzzle->child(i)->name == "RightIndication";
        return n;
    };
    EXPECT_EQ(marks(), 1);
    rt.enter();
    rt.type("8");
    rt.enter();
    rt.advance(0.5);
    EXPECT_EQ(marks(), 1);
}

struct Opening {
    const char* name;
    bool byPress;       // pressed on screen, or opened by the game itself
    const char* method;  // called by name on the game manager's object, as a binding is
    const char* button;
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.name; }

class PanelOpening : public ::testing::TestWithParam<Opening> {};

TEST_P(PanelOpening, TakesTheKeyboardFromTheAnswerField) {
    const Opening& o = GetParam();
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, 4);
    rt.prefs().setInt(keys::kHintKey, 3);
    ASSERT_EQ(rt.boot(), "");
    rt.advance(0.5);
    ASSERT_TRUE(test::press(rt, "Type your answer"));
    rt.type("8");
    rt.frames(1);
    ASSERT_FALSE(rt.scene().focusedField.isNone());
    if (o.byPress) {
        ASSERT_TRUE(test::press(rt, o.button));
    } else {
        ASSERT_TRUE(rt.scene().sendMessage(GameManager::instance->gameObjectId(), o.method));
    }
    rt.advance(0.5);
    EXPECT_TRUE(rt.scene().focusedField.isNone());
    rt.type("8");
    rt.enter();
    rt.advance(1);
    auto* field = rt.scene().find("Main/Canvas/PuzzleHolder/P4/AnswerBar/Field")->get<InputField>();
    EXPECT_EQ(field->text, "8") << "typing behind the panel reached the field";
    EXPECT_EQ(rt.prefs().getInt(keys::completed(4), 0), 0) << "Enter behind the panel answered";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelOpening,
    ::testing::Values(Opening{"HintPressed", true, nullptr, "Hint"}, Opening{"LevelsPressed", true, nullptr, "Levels"},
                      Opening{"MenuPressed", true, nullptr, "Menu"},
                      Opening{"HintOpened", false, "OnHint", ""},
                      Opening{"GalleryOpened", false, "OnGallery", ""},
                      Opening{"MenuOpened", false, "OnMenu", ""}),
    [](const ::testing::TestParamInfo<Opening>& i) { return std::string(i.param.name); });

}  // namespace qw
