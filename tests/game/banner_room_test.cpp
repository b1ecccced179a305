// The game leaves the bottom of the screen to the banner: in every puzzle at
// rest, and in its continue button once it pops up, nothing the player
// presses, types into or drags reaches into the banner's strip; nor does the
// puzzle card's foot, nor anything drawn on the menu, the gallery or the
// panels the menu opens.
#include <gtest/gtest.h>

#include "backends/ads/simulated_ads.h"
#include "backends/headless/content_check.h"
#include "backends/headless/headless_runtime.h"
#include "backends/screen_query.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_rect.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/pieces/properties.h"
#include "support/test_support.h"

namespace qw {
namespace {

// The rules are the content check's (bannerProblems, menuBannerProblems).
TEST(BannerRoom, NothingThePlayerNeedsSitsUnderTheBanner) {
    HeadlessRuntime rt;
    rt.engine().loader().keepOrigins(true);
    ASSERT_EQ(rt.boot(), "");
    const float top = HeadlessRuntime::kHeight - SimulatedAdNetwork::kBannerHeight;
    int needed = 0;
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        const ObjectId puzzle = test::settleOnPuzzle(rt, n);
        for (const ContentProblem& p : bannerProblems(rt.scene(), rt.engine().loader(), puzzle, top))
            ADD_FAILURE() << "puzzle " << n << ": " << p.line();
        rt.scene().walkFrom(puzzle, [&](GameObject& o) {
            needed += o.get<Button>() || o.get<InputField>() || o.get<BoxCollider2D>() || o.get<Properties>();
            return true;
        });
    }
    EXPECT_GT(needed, static_cast<int>(puzzleCatalog().size())) << "a walk that found almost nothing would pass anything";
}

// The check finds a button moved into the strip, and the card's foot.
TEST(BannerRoom, TheCheckFindsAButtonInTheStrip) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    const float top = HeadlessRuntime::kHeight - SimulatedAdNetwork::kBannerHeight;
    const ObjectId puzzle = test::settleOnPuzzle(rt, 8);
    ASSERT_TRUE(bannerProblems(rt.scene(), rt.engine().loader(), puzzle, top).empty());
    GameObject* option = rt.scene().find("Circle", puzzle);
    ASSERT_NE(option, nullptr);
    option->rect.anchoredPosition.y = -900;
    const ContentProblems found = bannerProblems(rt.scene(), rt.engine().loader(), puzzle, top);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].what.find("P8/Circle: is needed and reaches"), std::string::npos) << found[0].line();
}

TEST(BannerRoom, TheCardTheMenuItsPanelsAndTheGalleryEndAboveTheBanner) {
    HeadlessRuntime rt;
    rt.engine().loader().keepOrigins(true);
    ASSERT_EQ(rt.boot(), "");
    const float top = HeadlessRuntime::kHeight - SimulatedAdNetwork::kBannerHeight;
    Scene& scene = rt.scene();
    std::vector<std::string> under;
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        const ScreenRect r = screenRect(scene, *scene.get(test::settleOnPuzzle(rt, n)));
        if (r.y1 > top + 0.5f) under.push_back("puzzle " + std::to_string(n) + "'s card reaches " + std::to_string(static_cast<int>(r.y1)));
    }
    // The menu's own panels open over it and keep above the banner as well.
    for (const ContentProblem& p : menuBannerProblems(scene, rt.engine().loader(), top)) under.push_back(p.line());
    for (const auto& u : under) ADD_FAILURE() << u;
}

}  // namespace
}  // namespace qw
