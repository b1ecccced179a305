// Screenshots are written with the fast PNG encoder: what it writes reads
// back pixel for pixel, and a broken picture is refused with a reason.
#include "backends/sdl/png_encode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "backends/temp_dir.h"

namespace qw {
namespace {

// Makes a test picture whose bytes differ along both axes, so swapped channels, rows or columns
// would show. Pixel (10, 6), for one, is 70, 18, 12, 255. Red wraps past 255 from x = 37 on, and
// alpha is opaque throughout.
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

// Reads the file back through SDL_image and converts it to RGBA32 first, so the bytes compare in
// the order of RgbaImage whatever layout the loader chose.
TEST(PngEncode, WhatIsWrittenReadsBackExactly) {
    const RgbaImage img = gradient(67, 41);
    test::TempDir dir;
    const std::string path = dir.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(writePngFast(img, path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 67);
    ASSERT_EQ(rgba->h, 41);
    int wrong = 0;
    // Rows of the surface are found by its pitch, which may be wider than 67 * 4 bytes; the rows
    // of img are packed.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 67; ++x)
            for (int c = 0; c < 4; ++c)
                wrong += static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + c] !=
                         img.pixels[(static_cast<size_t>(y) * 67 + x) * 4 + c];
    SDL_FreeSurface(rgba);
    EXPECT_EQ(wrong, 0);
}

TEST(PngEncode, ABrokenPictureIsRefusedWithAReason) {
    RgbaImage img = gradient(4, 4);
    // Leaves 63 bytes where 4 x 4 pixels need 64.
    img.pixels.pop_back();
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_FALSE(encodePngFast(img, png, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(encodePngFast(RgbaImage{}, png, error));
    test::TempDir dir;
    // The temporary folder has no such subfolder, so the picture is sound and it is the path that
    // fails.
    EXPECT_FALSE(writePngFast(gradient(2, 2), dir.path() + "/no/such/folder/x.png", error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace qw
