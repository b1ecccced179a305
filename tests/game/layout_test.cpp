// Where things stand, measured on the headless screen: a list of options to
// choose from stands in the card's middle, and the menu's icons keep a gap
// before their captions.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/headless/headless_runtime.h"
#include "backends/screen_query.h"
#include "puzzles/catalog.h"
#include "puzzles/option/option.h"
#include "puzzles/pieces/properties.h"
#include "support/test_support.h"

namespace qw {
namespace {

// What a player chooses among stands balanced on the card: the options of
// every option puzzle, with the dot a puzzle has them joined to, have the
// card's middle for their own.
TEST(Layout, EveryOptionPuzzlesOptionsStandInTheCardsMiddle) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    int puzzles = 0;
    for (const PuzzleInfo& row : puzzleCatalog()) {
        if (row.family != Family::OptionChoice) continue;
        ++puzzles;
        const ObjectId card = test::settleOnPuzzle(rt, row.number);
        Scene& scene = rt.scene();
        float x0 = 1e9f, x1 = -1e9f;
        auto take = [&](const GameObject& o) {
            const ScreenRect r = screenRect(scene, o);
            x0 = std::min(x0, r.x0);
            x1 = std::max(x1, r.x1);
        };
        scene.walkFrom(card, [&](GameObject& o) {
            if (o.get<Button>() && o.get<Properties>()) take(o);
            return true;
        });
        if (const auto* ctrl = scene.get(card)->get<OptionChoiceController>())
            if (const GameObject* dot = scene.get(ctrl->JoinFrom)) take(*dot);
        const float middle = screenRect(scene, *scene.get(card)).centre().x;
        EXPECT_NEAR((x0 + x1) / 2, middle, 1.f) << "puzzle " << row.number << "'s options";
    }
    EXPECT_EQ(puzzles, 8);
}

// Each of the menu's switch rows: its icon, then a clear gap, then its caption
// (left-aligned, so its text starts where its box does).
TEST(Layout, TheMenusIconsKeepAGapBeforeTheirCaptions) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    Scene& scene = rt.scene();
    GameObject* switches = scene.find("Main/Canvas/MenuPanel/Switches");
    ASSERT_NE(switches, nullptr);
    ASSERT_EQ(switches->childCount(), 5u);
    for (size_t i = 0; i < switches->childCount(); ++i) {
        GameObject* row = switches->child(i);
        GameObject* icon = row->child(0);
        GameObject* caption = scene.find("Caption", row->id());
        ASSERT_NE(caption, nullptr) << row->name;
        ASSERT_EQ(caption->get<Label>()->align, HAlign::Left) << row->name;
        const float gap = screenRect(scene, *caption).x0 - screenRect(scene, *icon).x1;
        EXPECT_GE(gap, 24) << row->name << ": the icon's edge and the caption's first letter are " << gap << " px apart";
        // And the caption ends inside its row.
        EXPECT_LE(screenRect(scene, *caption).x1, screenRect(scene, *row).x1) << row->name;
    }
}

}  // namespace
}  // namespace qw
