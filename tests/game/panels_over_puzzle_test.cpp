// What is drawn over the puzzle keeps the touches that begin on it: with the
// gallery, the menu, a hint panel or the completion panel showing, a drag on
// the panel moves no piece of the real puzzles beneath, whatever it does to
// the panel itself (the gallery scrolls).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/pieces/properties.h"
#include "support/test_support.h"

namespace qw {
namespace {

struct Stroke {
    Vec2 from, to;
};

struct Case {
    const char* name;
    int puzzle;
    const char* opener;  // the button that opens the panel; "" when the puzzle is solved first
    std::vector<Stroke> solve;   // the drags that solve it, made before the panel opens when opener is ""
    std::vector<Stroke> strokes; // the drags made on the panel
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void drag(HeadlessRuntime& rt, Stroke s) {
    rt.down(0, s.from);
    rt.frames(1);
    for (int i = 1; i <= 20; ++i) {
        rt.move(0, s.from + (s.to - s.from) * (static_cast<float>(i) / 20.f));
        rt.frames(1);
    }
    rt.up(0, s.to);
    rt.frames(1);
}

std::map<std::string, Vec3> piecePlaces(HeadlessRuntime& rt) {
    std::map<std::string, Vec3> places;
    rt.scene().walkFrom(GameManager::instance->loadedPuzzle(), [&](GameObject& o) {
        if (o.get<Properties>()) places[o.path()] = o.worldPosition();
        return true;
    });
    return places;
}

class PanelOverPuzzle : public ::testing::TestWithParam<Case> {};

TEST_P(PanelOverPuzzle, KeepsTheTouchesThatBeginOnIt) {
    const Case& c = GetParam();
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, c.puzzle);
    rt.prefs().setInt(keys::kHintKey, 3);
    ASSERT_EQ(rt.boot(), "");
    rt.advance(1);
    if (*c.opener) {
        ASSERT_TRUE(test::press(rt, c.opener));
    } else {
        for (const Stroke& s : c.solve) drag(rt, s);
        rt.advance(0.5);
        ASSERT_EQ(rt.prefs().getInt(keys::completed(c.puzzle), 0), 1) << "the solving drags did not solve it";
    }
    rt.advance(0.5);
    const auto before = piecePlaces(rt);
    ASSERT_FALSE(before.empty());
    for (const Stroke& s : c.strokes) drag(rt, s);
    rt.advance(0.5);
    for (const auto& [path, place] : piecePlaces(rt)) {
        EXPECT_NEAR(place.x, before.at(path).x, 0.01f) << path << " moved under the panel";
        EXPECT_NEAR(place.y, before.at(path).y, 0.01f) << path << " moved under the panel";
    }
    if (*c.opener) {
        EXPECT_EQ(rt.prefs().getInt(keys::completed(c.puzzle), 0), 0);
    }
}

const Stroke kOneToEquals{{540, 1395}, {710, 935}};

INSTANTIATE_TEST_SUITE_P(
    RealPuzzles, PanelOverPuzzle,
    ::testing::Values(Case{"OneBehindTheGallery", 1, "Levels", {}, {kOneToEquals}},
                      Case{"OneBehindTheMenu", 1, "Menu", {}, {kOneToEquals}},
                      Case{"OneBehindTheHint", 1, "Hint", {}, {kOneToEquals}},
                      // Scrolling the list up and down over the question and the balls.
                      Case{"FifteenScrollingTheGallery", 15, "Levels", {},
                           {{{540, 1500}, {540, 700}}, {{540, 475}, {540, 1450}}, {{240, 865}, {440, 1495}}}},
                      Case{"NineteenScrollingTheGallery", 19, "Levels", {},
                           {{{500, 1395}, {150, 1700}}, {{630, 1365}, {930, 1700}}, {{480, 1265}, {540, 1720}}}},
                      Case{"FiftyFourBehindTheGallery", 54, "Levels", {}, {{{874, 1021}, {206, 909}}}},
                      Case{"FiftyFourBehindTheHint", 54, "Hint", {}, {{{874, 1021}, {206, 909}}}},
                      Case{"SeventySevenBehindTheMenu", 77, "Menu", {}, {{{320, 915}, {720, 1025}}}},
                      // The placed ONE stays across the equals sign under the completion panel.
                      Case{"OnePlacedUnderTheCompletionPanel", 1, "", {kOneToEquals},
                           {{{710, 935}, {540, 1600}}, {{710, 935}, {900, 300}}}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qw
