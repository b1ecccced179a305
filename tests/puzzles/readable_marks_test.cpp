// The right and wrong marks are told apart by shape, not only by colour, and
// their white marks stand out from their discs (3:1, large text).
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/headless_runtime.h"
#include "engine/template/loader.h"
#include "engine/ui/widgets.h"

namespace qw {
namespace {

// Checks, in a booted headless game, that the right and wrong indication prefabs carry different,
// non-empty mark texts and that each mark has a contrast of at least 3:1 with the disc image on
// its root. Both colours are turned into relative luminance, which undoes the sRGB curve channel
// by channel, and then into one ratio. Alpha plays no part, so colours are compared as if opaque.
double luminance(const Color& c) {
    auto lin = [](float v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The lighter colour goes on top, so the order of the arguments does not matter; black and white
// give 1.05 / 0.05 = 21.
double contrast(const Color& a, const Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
