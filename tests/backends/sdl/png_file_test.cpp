// Screenshots are written with the fast PNG encoder: what it writes reads
// back pixel for pixel, and a broken picture is refused with a reason.
#include "backends/sdl/png_encode.h"

#include <gtest/gtest.h>

#include "backends/temp_dir.h"
#include "support/png_read_back.h"

namespace qw {
namespace {

RgbaImage gradient(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 3), p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    return img;
}

TEST(PngEncode, WhatIsWrittenReadsBackExactly) {
    const RgbaImage img = gradient(67, 41);
    test::TempDir dir;
    const std::string path = dir.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(writePngFast(img, path, error)) << error;
    RgbaImage back;
    ASSERT_EQ(test::readPngBack(path, back), "");
    ASSERT_EQ(back.width, 67);
    ASSERT_EQ(back.height, 41);
    ASSERT_EQ(back.pixels.size(), img.pixels.size());
    int wrong = 0;
    for (size_t i = 0; i < img.pixels.size(); ++i) wrong += back.pixels[i] != img.pixels[i];
    EXPECT_EQ(wrong, 0);
}

TEST(PngEncode, ABrokenPictureIsRefusedWithAReason) {
    RgbaImage img = gradient(4, 4);
    img.pixels.pop_back();
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_FALSE(encodePngFast(img, png, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(encodePngFast(RgbaImage{}, png, error));
    test::TempDir dir;
    EXPECT_FALSE(writePngFast(gradient(2, 2), dir.path() + "/no/such/folder/x.png", error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace qw
