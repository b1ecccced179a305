/*
 * Checks resizePixels on images of one to four pixels, small enough to work out the results by
 * hand, through a helper that passes tightly packed RGBA arrays and returns the resized pixels.
 */
#include "engine/render/image_scale.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace qw {
namespace {

using Px = std::array<uint8_t, 4>;  // r, g, b, a

std::vector<Px> resize(std::vector<Px> src, int sw, int sh, int dw, int dh) {
    std::vector<Px> dst(static_cast<size_t>(dw * dh));
    // Rows have no padding, so the stride is the width times four bytes.
    resizePixels({reinterpret_cast<uint8_t*>(src.data()), sw, sh, sw * 4},
                 {reinterpret_cast<uint8_t*>(dst.data()), dw, dh, dw * 4}, 3);
    return dst;
}

TEST(ImageScale, ShrinkingAveragesTheFootprint) {
    const auto out = resize({Px{255, 0, 0, 255}, Px{0, 0, 255, 255}, Px{0, 255, 0, 255}, Px{255, 255, 255, 255}}, 2, 2,
                            1, 1);
    // Each colour channel is 255 in two of the four pixels: 510 / 4 = 127.5, rounded up to 128.
    EXPECT_EQ(out[0], (Px{128, 128, 128, 255}));
}

TEST(ImageScale, TransparentNeighboursDoNotDarkenAnEdge) {
    const auto out = resize({Px{255, 0, 0, 255}, Px{0, 0, 0, 0}}, 2, 1, 1, 1);
    // Alpha halves to 128, but the colour is weighted by alpha, so the clear pixel's black counts
    // for nothing and red stays 255.
    EXPECT_EQ(out[0], (Px{255, 0, 0, 128}));
}

TEST(ImageScale, EnlargingAUniformImageKeepsItUniform) {
    for (const Px& p : resize({Px{10, 200, 30, 255}}, 1, 1, 3, 3)) EXPECT_EQ(p, (Px{10, 200, 30, 255}));
}

TEST(ImageScale, EnlargingBlendsBetweenNeighbours) {
    const auto out = resize({Px{0, 0, 0, 255}, Px{255, 255, 255, 255}}, 2, 1, 4, 1);
    EXPECT_EQ(out[0][0], 0);    // outer quarter: the pixel itself
    EXPECT_EQ(out[3][0], 255);
    EXPECT_GT(out[1][0], 0);    // the middle ones mix the two
    EXPECT_LT(out[1][0], out[2][0]);
}

}  // namespace
}  // namespace qw
