// The game leaves the bottom of the screen to the banner: in every puzzle at
// rest, and in its continue button once it pops up, nothing the player
// presses, types into or drags reaches into the banner's strip; nor does the
// puzzle card's foot, nor anything drawn on the menu, the gallery or the
// panels the menu opens.
#include <gtest/gtest.h>

#include "backends/ads/simulated_ads.h"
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

TEST(BannerRoom, NothingThePlayerNeedsSitsUnderTheBanner) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    const float top = HeadlessRuntime::kHeight - SimulatedAdNetwork::kBannerHeight;
    std::vector<std::string> under;
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        const ObjectId puzzle = test::settleOnPuzzle(rt, n);
        Scene& scene = rt.scene();
        scene.walkFrom(puzzle, [&](GameObject& o) {
            // The continue button waits at scale zero; measure it as it will show.
            if (o.name == "ContinueButton") o.rect.localScale = {1, 1, 1};
            return true;
        }, true);
        scene.walkFrom(puzzle, [&](GameObject& o) {
            const bool needed = o.get<Button>() || o.get<InputField>() || o.get<BoxCollider2D>() || o.get<Properties>();
            if (!needed || !isVisible(scene, o)) return true;
            const ScreenRect r = screenRect(scene, o);
            if (r.y1 > top + 0.5f)
                under.push_back("puzzle " + std::to_string(n) + ": " + o.path() + " reaches " +
                                std::to_string(static_cast<int>(r.y1)));
            return true;
        });
    }
    for (const auto& u : under) ADD_FAILURE() << u;
}


TEST(BannerRoom, TheCardTheMenuItsPanelsAndTheGalleryEndAboveTheBanner) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    const float top = HeadlessRuntime::kHeight - SimulatedAdNetwork::kBannerHeight;
    Scene& scene = rt.scene();
    std::vector<std::string> under;
    auto check = [&](const GameObject& o) {
        const ScreenRect r = screenRect(scene, o);
        if (r.y1 > top + 0.5f) under.push_back(o.path() + " reaches " + std::to_string(static_cast<int>(r.y1)));
    };
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) check(*scene.get(test::settleOnPuzzle(rt, n)));
    // The menu's own panels open over it and keep above the banner as well.
    for (const char* panel : {"Main/Canvas/MenuPanel", "Main/Canvas/GalleryPanel", "Main/Canvas/CodePanel",
                              "Main/Canvas/ProgressPanel"}) {
        GameObject* root = scene.find(panel);
        ASSERT_NE(root, nullptr) << panel;
        scene.walkFrom(root->id(), [&](GameObject& o) {
            if (o.id() == root->id()) return true;  // the panel's own backdrop fills the screen
            if (o.get<ScrollRect>()) {               // the list scrolls inside its window
                check(o);
                return false;
            }
            if (o.get<Image>() || o.get<Label>() || o.get<Button>()) check(o);
            return true;
        }, true);  // the notices too, which wait hidden until they have something to say
    }
    for (const auto& u : under) ADD_FAILURE() << u;
}

}  // namespace
}  // namespace qw
