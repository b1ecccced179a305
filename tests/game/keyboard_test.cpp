// A panel over the puzzle takes the keyboard away, as a phone hides it under
// a dialog: Enter cannot answer the puzzle again behind the panel.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game/prefs_keys.h"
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

}  // namespace qw
