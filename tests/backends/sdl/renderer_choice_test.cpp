// The desktop draws a phone-sized window in software and a big one on the
// GPU, unless the player names a renderer.
#include "backends/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(RendererChoice, SizeDecidesUnlessARendererIsNamed) {
    struct Case {
        int w, h;
        const char* asked;
        RendererKind expected;
    } cases[] = {
        {489, 870, nullptr, RendererKind::Software},        // 85% of a 1024-line screen
        {688, 1224, nullptr, RendererKind::Software},       // of a 1440p screen
        {1032, 1836, nullptr, RendererKind::Accelerated},   // of a 4K screen
        {489, 870, "", RendererKind::Software},
        {489, 870, "opengl", RendererKind::Accelerated},
        {1032, 1836, "software", RendererKind::Software},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferredRenderer(c.w, c.h, c.asked), c.expected) << c.w << "x" << c.h << " " << (c.asked ? c.asked : "-");
}

}  // namespace
}  // namespace qw
