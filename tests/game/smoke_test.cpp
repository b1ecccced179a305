/*
 * Boots the game without a display, lets half a second pass, then expects puzzle 1 loaded and a
 * screenshot written.
 */
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "support/test_support.h"

namespace qw {

TEST(MainScene, BootsAndLoadsPuzzleOne) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    rt.advance(0.5);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 1);
    EXPECT_TRUE(rt.screenshot(test::outputPath("main.png")));
}

}  // namespace qw
