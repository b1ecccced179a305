// Every puzzle template loads into the real game without a rejected line and
// is drawn; the pictures land in the build folder for a look.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "support/test_support.h"

namespace qw {

class EveryPuzzle : public ::testing::TestWithParam<int> {};

TEST_P(EveryPuzzle, LoadsIntoTheGame) {
    const int n = GetParam();
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, n);
    ASSERT_EQ(rt.boot(), "");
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

INSTANTIATE_TEST_SUITE_P(Templates, EveryPuzzle, ::testing::Range(1, 79),
                         [](const auto& tp) { return "P" + std::to_string(tp.param); });

}  // namespace qw
