// Every puzzle template loads into the real game without a rejected line and
// is drawn; the pictures land in the build folder for a look.
#include <gtest/gtest.h>

#include "backends/headless/content_check.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/pieces/properties.h"
#include "support/test_support.h"

namespace qw {

class EveryPuzzle : public ::testing::TestWithParam<int> {};

TEST_P(EveryPuzzle, LoadsIntoTheGame) {
    const int n = GetParam();
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, n);
    ASSERT_EQ(rt.boot(), "");
    // The content check's rule: the template and all it includes load.
    for (const ContentProblem& p : loadProblems(rt.scene(), rt.engine().loader(), "LEVELS/P" + std::to_string(n)))
        ADD_FAILURE() << p.line();
    rt.advance(0.4);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), n);
    EXPECT_FALSE(rt.log().contains("rejected")) << rt.log().lines().back();
    EXPECT_FALSE(GameManager::instance->HintText().empty());
    // Each puzzle's root carries its own controller class, named after it.
    GameObject* root = rt.scene().get(GameManager::instance->loadedPuzzle());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getByType("Puzzle" + std::to_string(n) + "Controller"), nullptr);
    if (std::getenv("QW_SCREENSHOTS")) {
        EXPECT_TRUE(rt.screenshot(test::outputPath("P" + std::to_string(n) + ".png")));
    }
}

// The number first on show is never the answer given away: every spinner
// label (the one its Properties give an answer) starts on another number.
TEST(SpinnerTemplates, NoSpinnerStartsOnItsAnswer) {
    int spinners = 0;
    for (const PuzzleInfo& row : puzzleCatalog()) {
        if (row.family != Family::Spinner) continue;
        HeadlessRuntime rt;
        rt.prefs().setInt(keys::kPuzzleNumber, row.number);
        ASSERT_EQ(rt.boot(), "");
        rt.advance(0.4);
        rt.scene().walkFrom(GameManager::instance->loadedPuzzle(), [&](GameObject& o) {
            const Label* label = o.get<Label>();
            const Properties* p = o.get<Properties>();
            if (!label || !p) return true;
            ++spinners;
            const auto start = PuzzleController::parseNumber(label->text);
            EXPECT_TRUE(start.has_value()) << "puzzle " << row.number << " starts on \"" << label->text << "\"";
            EXPECT_NE(start.value_or(p->IntegerValue), p->IntegerValue) << "puzzle " << row.number << " starts on its answer";
            return true;
        });
    }
    EXPECT_EQ(spinners, 20);  // one each in the twenty spinner puzzles
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryPuzzle, ::testing::Range(1, static_cast<int>(puzzleCatalog().size()) + 1),
                         [](const auto& tp) { return "P" + std::to_string(tp.param); });

}  // namespace qw
