// Every text of the main scene and of each puzzle stands out from what it is
// drawn on: a contrast ratio (WCAG 2) of at least 4.5:1, or 3:1 for large text.
// The rule is the content check's (contrastProblems, content_check.cpp):
// Large text is WCAG's 18 pt, or 14 pt bold: 24 and 18.7 CSS pixels. The game
// is laid out for a 1080-pixel-wide reference phone, which a browser would
// show 360 CSS pixels wide, so large text is a font size of at least 72
// reference pixels, or 56 bold.
//
// What a text is drawn on: the filled shapes drawn before it whose rectangle
// holds the text's centre, blended in drawing order over the letterbox; the
// image of the text's own parent counts even where the text stands out of it.
// Objects hidden at boot count as shown (panels, later states), each drawn
// over what is active and over the hidden objects that show with it. Emoji
// runs are pictures, not text; PNG and emoji images have no one colour and are
// not backdrops; outlines and lines do not fill what they surround.
// Right and wrong are also told apart by the shape of their marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/headless/content_check.h"
#include "backends/headless/headless_runtime.h"
#include "engine/render/text_runs.h"
#include "engine/template/loader.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "support/test_support.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"

namespace qw {
namespace {

bool isAncestorOrSelf(const Scene& scene, ObjectId a, ObjectId of) {
    for (const GameObject* p = scene.get(of); p; p = scene.get(p->parent()))
        if (p->id() == a) return true;
    return false;
}

TEST(ReadableColours, EveryTextOfTheSceneAndOfEachPuzzleStandsOut) {
    std::vector<std::string> all;
    int checked = 0;
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        HeadlessRuntime rt;
        rt.engine().loader().keepOrigins(true);
        rt.prefs().setInt(keys::kPuzzleNumber, n);
        ASSERT_EQ(rt.boot(), "") << "puzzle " << n;
        rt.advance(1.5);  // flipped in
        const Scene& scene = rt.scene();
        const ObjectId puzzle = GameManager::instance->loadedPuzzle();
        ASSERT_TRUE(scene.get(puzzle)) << "puzzle " << n;
        auto inPuzzle = [&](const GameObject& o) { return isAncestorOrSelf(scene, puzzle, o.id()); };
        for (const ContentProblem& f : contrastProblems(scene, rt.engine().loader(), inPuzzle, checked))
            all.push_back(f.line());
        // The scene around the puzzle is the same each time: once is enough.
        if (n == 1)
            for (const ContentProblem& f :
                 contrastProblems(scene, rt.engine().loader(), [&](const GameObject& o) { return !inPuzzle(o); }, checked))
                all.push_back(f.line());
    }
    for (const std::string& f : all) std::printf("%s\n", f.c_str());
    EXPECT_TRUE(all.empty()) << all.size() << " of " << checked << " texts are hard to read";
    // A walk that found almost nothing would pass anything.
    EXPECT_GT(checked, static_cast<int>(puzzleCatalog().size()) * 3);
}

// The measure itself, on pairs with known ratios.
TEST(ReadableColours, ContrastRatioMatchesKnownPairs) {
    EXPECT_NEAR(contrastRatio(Color::black(), Color::white()), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(Color::white(), Color::white()), 1.0, 1e-6);
    EXPECT_NEAR(contrastRatio(Color::rgba8(0x76, 0x76, 0x76), Color::white()), 4.54, 0.01);
    EXPECT_EQ(hexColour(blendOver(Color{1, 1, 1, 0.5f}, Color::black())), "#808080");
}

// The right and wrong marks are told apart by shape, not only by colour, and
// their white marks stand out from their discs (3:1, large text).
TEST(ReadableMarks, RightAndWrongDifferInShapeAndStandOut) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    std::string marks[2];
    int i = 0;
    for (const char* path : {"PREFABS/RightIndication", "PREFABS/WrongIndication"}) {
        const LoadResult r = rt.scene().templates()->instantiate(rt.scene(), path);
        ASSERT_TRUE(r) << path << ": " << r.error;
        GameObject* root = rt.scene().get(r.root);
        const Image* disc = root->get<Image>();
        const GameObject* mark = rt.scene().find("Mark", r.root);
        ASSERT_NE(disc, nullptr) << path;
        ASSERT_NE(mark, nullptr) << path;
        const Label* label = mark->get<Label>();
        ASSERT_NE(label, nullptr) << path;
        ASSERT_GE(label->fontSize, 36.f) << path << ": the mark counts as large text";
        EXPECT_GE(contrastRatio(label->color, disc->color), 3.0) << path;
        marks[i++] = label->text;
    }
    EXPECT_NE(marks[0], marks[1]) << "right and wrong differ only in colour";
    EXPECT_FALSE(marks[0].empty());
    EXPECT_FALSE(marks[1].empty());
}

}  // namespace
}  // namespace qw
