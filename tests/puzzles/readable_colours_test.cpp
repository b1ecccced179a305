// Every text of the main scene and of each puzzle stands out from what it is
// drawn on: a contrast ratio (WCAG 2) of at least 4.5:1, or 3:1 for large text.
//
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

#include "backends/headless/headless_runtime.h"
#include "engine/render/text_runs.h"
#include "engine/template/loader.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "support/test_support.h"
#include "platform/prefs_keys.h"

namespace qw {
namespace {

constexpr Color kLetterbox = Color::rgba8(18, 18, 24);  // the renderer's clear colour

double luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(const Color& a, const Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color over(const Color& top, const Color& below) {
    const float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}
std::string hex(const Color& c) {
    char buf[8];
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return buf;
}
bool hasText(const std::string& s) {
    for (const TextRun& run : splitEmojiRuns(s))
        if (!run.emoji && run.text.find_first_not_of(" \t\n\u00a0") != std::string::npos) return true;
    return false;
}
bool fills(const Image& img) {
    const Sprite& s = img.activeSprite();
    switch (s.kind) {
        case Sprite::Kind::Rect:
        case Sprite::Kind::RoundRect:
        case Sprite::Kind::Circle:
        case Sprite::Kind::Polygon: return !s.outline && img.fillAmount >= 1.f && img.color.a > 0.f;
        default: return false;
    }
}

// World bounding box of an object's rectangle.
Rect worldBox(const GameObject& o) { return test::boundingBox(o.worldMatrix(), o.localRect()); }

bool isAncestorOrSelf(const Scene& scene, ObjectId a, ObjectId of) {
    for (const GameObject* p = scene.get(of); p; p = scene.get(p->parent()))
        if (p->id() == a) return true;
    return false;
}
// Whether `image` shows whenever `text` does: each hidden object above it is
// one that hides the text too.
bool showsWith(const Scene& scene, const GameObject& image, const GameObject& text) {
    for (const GameObject* p = &image; p; p = scene.get(p->parent()))
        if (!p->activeSelf() && !isAncestorOrSelf(scene, p->id(), text.id())) return false;
    return true;
}
bool zeroScaled(const Scene& scene, const GameObject& o) {
    for (const GameObject* p = &o; p; p = scene.get(p->parent()))
        if (std::fabs(p->rect.localScale.x) < 1e-6f || std::fabs(p->rect.localScale.y) < 1e-6f) return true;
    return false;
}

struct Text {
    const GameObject* object;
    std::string text;
    Color color;
    float fontSize;
    bool bold;
};

// "P15 Question: 2.3:1 (#FFFFFF on #34C27A)" for each text below its ratio;
// `scope` tells whether an object is one to check in this pass.
std::vector<std::string> failures(const Scene& scene, const std::string& prefix,
                                  const std::function<bool(const GameObject&)>& scope, int& checked) {
    std::vector<const GameObject*> drawn;
    for (ObjectId root : rootsInDrawOrder(scene))
        scene.walkFrom(root, [&](GameObject& o) {
            drawn.push_back(&o);
            return true;
        }, true);
    std::vector<std::string> out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const GameObject& o = *drawn[i];
        if (!scope(o) || zeroScaled(scene, o)) continue;
        std::vector<Text> texts;
        if (const Label* l = o.get<Label>(); l && l->enabled && l->color.a > 0 && hasText(l->text))
            texts.push_back({&o, l->text, l->color, l->fontSize, l->bold});
        if (const InputField* f = o.get<InputField>(); f && f->enabled && f->textColor.a > 0) {
            // Both what the player types and the placeholder before it.
            texts.push_back({&o, "typed", f->textColor, f->fontSize, false});
            if (hasText(f->placeholder)) texts.push_back({&o, f->placeholder, InputField::kPlaceholderColor, f->fontSize, false});
        }
        if (texts.empty()) continue;
        const Rect box = worldBox(o);
        const Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
        const GameObject* parent = scene.get(o.parent());
        const Image* parentImage = parent ? parent->get<Image>() : nullptr;
        if (parentImage && (!parentImage->enabled || !fills(*parentImage))) parentImage = nullptr;
        Color behind = kLetterbox;
        bool parentSeen = false;
        // The object's own image is drawn before its text, so it counts too.
        for (size_t k = 0; k <= i; ++k) {
            const GameObject& b = *drawn[k];
            const Image* img = b.get<Image>();
            if (!img || !img->enabled || !fills(*img) || zeroScaled(scene, b) || !showsWith(scene, b, o)) continue;
            const bool isParent = parent && &b == parent;
            if (!isParent && !worldBox(b).contains(centre)) continue;
            parentSeen |= isParent;
            behind = over(img->color, behind);
        }
        if (parentImage && !parentSeen) behind = over(parentImage->color, behind);
        for (const Text& t : texts) {
            ++checked;
            const Color fg = over(t.color, behind);
            const bool large = t.fontSize >= 72 || (t.bold && t.fontSize >= 56);
            const double ratio = contrast(fg, behind);
            if (ratio >= (large ? 3.0 : 4.5)) continue;
            char r[16];
            std::snprintf(r, sizeof r, "%.1f", std::floor(ratio * 10) / 10);
            out.push_back(prefix + " " + o.name + ": " + r + ":1 (" + hex(fg) + " on " + hex(behind) + ")  [" +
                          o.path() + " \"" + t.text.substr(0, 40) + "\"]");
        }
    }
    return out;
}

TEST(ReadableColours, EveryTextOfTheSceneAndOfEachPuzzleStandsOut) {
    std::vector<std::string> all;
    int checked = 0;
    for (int n = 1; n <= 78; ++n) {
        HeadlessRuntime rt;
        rt.prefs().setInt(keys::kPuzzleNumber, n);
        ASSERT_EQ(rt.boot(), "") << "puzzle " << n;
        rt.advance(1.5);  // flipped in
        const Scene& scene = rt.scene();
        const ObjectId puzzle = GameManager::instance->loadedPuzzle();
        ASSERT_TRUE(scene.get(puzzle)) << "puzzle " << n;
        auto inPuzzle = [&](const GameObject& o) { return isAncestorOrSelf(scene, puzzle, o.id()); };
        for (std::string& f : failures(scene, "P" + std::to_string(n), inPuzzle, checked)) all.push_back(std::move(f));
        // The scene around the puzzle is the same each time: once is enough.
        if (n == 1)
            for (std::string& f : failures(scene, "Main", [&](const GameObject& o) { return !inPuzzle(o); }, checked))
                all.push_back(std::move(f));
    }
    for (const std::string& f : all) std::printf("%s\n", f.c_str());
    EXPECT_TRUE(all.empty()) << all.size() << " of " << checked << " texts are hard to read";
    // A walk that found almost nothing would pass anything.
    EXPECT_GT(checked, 78 * 3);
}

// The measure itself, on pairs with known ratios.
TEST(ReadableColours, ContrastRatioMatchesKnownPairs) {
    EXPECT_NEAR(contrast(Color::black(), Color::white()), 21.0, 1e-6);
    EXPECT_NEAR(contrast(Color::white(), Color::white()), 1.0, 1e-6);
    EXPECT_NEAR(contrast(Color::rgba8(0x76, 0x76, 0x76), Color::white()), 4.54, 0.01);
    EXPECT_EQ(hex(over(Color{1, 1, 1, 0.5f}, Color::black())), "#808080");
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
        EXPECT_GE(contrast(label->color, disc->color), 3.0) << path;
        marks[i++] = label->text;
    }
    EXPECT_NE(marks[0], marks[1]) << "right and wrong differ only in colour";
    EXPECT_FALSE(marks[0].empty());
    EXPECT_FALSE(marks[1].empty());
}

}  // namespace
}  // namespace qw
