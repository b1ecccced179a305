// Typed-answer puzzles as their templates build them: every number puzzle's
// field takes the same input.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/typed/typed.h"
#include "support/test_support.h"

namespace qw {
namespace {

InputField* answerField(HeadlessRuntime& rt) {
    InputField* found = nullptr;
    rt.scene().walkFrom(GameManager::instance->loadedPuzzle(), [&](GameObject& o) {
        if (auto* f = o.get<InputField>()) found = f;
        return !found;
    });
    return found;
}

TEST(TypedTemplates, EveryNumberPuzzleFieldTakesDigitsOnly) {
    int numberPuzzles = 0;
    for (int n = 1; n <= 78; ++n) {
        if (puzzleRow(n).family != Family::Typed) continue;
        HeadlessRuntime rt;
        rt.prefs().setInt(keys::kPuzzleNumber, n);
        ASSERT_EQ(rt.boot(), "");
        rt.advance(0.4);
        InputField* field = answerField(rt);
        ASSERT_NE(field, nullptr) << "puzzle " << n;
        const bool number = puzzleRow(n).answer == AnswerKind::Number;
        numberPuzzles += number;
        EXPECT_EQ(field->contentType == ContentType::IntegerNumber, number) << "puzzle " << n;
        // The same keys give the same text in every number field.
        if (number) {
            EXPECT_FALSE(field->typeText("eight"));
            EXPECT_EQ(field->text, "") << "puzzle " << n;
        }
    }
    EXPECT_EQ(numberPuzzles, 7);  // 4, 5, 16, 25, 34, 45, 74
}

}  // namespace
}  // namespace qw
