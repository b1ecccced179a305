// Screenshots are written with the fast PNG encoder, translucent pictures with
// their alpha: what is written reads back pixel for pixel through libpng's
// other reader and through the game's own; a broken picture or file is
// refused with a reason.
#include "backends/sdl/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "backends/temp_dir.h"
#include "support/png_read_back.h"

namespace qw {
namespace {

// Fills red by column, green by row and blue by both, so a shifted row or a swapped channel
// changes bytes. Pixel (40, 3) gets red 280 - 256 = 24, green 9 and blue 43. Alpha stays 255, as
// in a screenshot.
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

// The sizes are asserted before the bytes are compared, since the loop indexes both buffers by the
// length of the first.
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

// Three kinds of bad input: a buffer one byte short of its 4 x 4 pixels, a picture with nothing in
// it, and a sound picture bound for a folder that does not exist. The last must name the path in
// its reason.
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

// Returns a file's bytes, or none when it cannot be opened. Two unreadable files would therefore
// compare equal, so callers assert first that the writing succeeded.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    if (!f) return bytes;
    // The byte is held in an int so that 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

// Returns void because ASSERT_NE leaves the function with a plain return. A failure there marks
// the test failed but ends just this helper, and the caller goes on.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Writes one translucent and one opaque picture, then reads each with both readers. Comparing each
// reader with the picture in memory, not with the other reader, tells which of them is wrong.
TEST(PngEncode, TranslucentPicturesKeepTheirAlphaAndTheGameReadsBothKinds) {
    RgbaImage card = gradient(33, 20);
    // Gives each pixel its own alpha in steps of 20: 15, 35, 55 and so on, wrapping past 255.
    // Index 55 gives 275 - 256 = 19. None comes out as 0.
    for (size_t i = 3; i < card.pixels.size(); i += 4) card.pixels[i] = static_cast<uint8_t>(i * 5);
    test::TempDir dir;
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(encodePngRgba(card, png, error)) << error;
    writeBytes(dir.path() + "/card.png", png);
    ASSERT_TRUE(writePngFast(gradient(9, 5), dir.path() + "/shot.png", error)) << error;
    const struct {
        const char* file;
        RgbaImage made;
    } cases[] = {{"card.png", card}, {"shot.png", gradient(9, 5)}};
    for (const auto& c : cases) {
        const std::string path = dir.path() + "/" + c.file;
        RgbaImage other, ours;
        ASSERT_EQ(test::readPngBack(path, other), "") << c.file;
        ASSERT_TRUE(readPng(path, ours, error)) << c.file << ": " << error;
        EXPECT_EQ(other.width, c.made.width) << c.file;
        EXPECT_EQ(ours.width, c.made.width) << c.file;
        EXPECT_EQ(ours.height, c.made.height) << c.file;
        EXPECT_TRUE(other.pixels == c.made.pixels) << c.file << ": libpng's row reader differs";
        EXPECT_TRUE(ours.pixels == c.made.pixels) << c.file << ": the game's reader differs";
    }
}

// A screenshot packed to RGB as read from the screen writes the same file as
// the same picture in RGBA; a buffer of the wrong size is refused.
TEST(PngEncode, PackedRgbWritesTheSameFileAsRgba) {
    const RgbaImage img = gradient(31, 17);
    std::vector<uint8_t> rgb;
    // Copies three bytes of every four, dropping alpha. Nothing is lost by it, as the gradient is
    // opaque.
    for (size_t i = 0; i < img.pixels.size(); i += 4) rgb.insert(rgb.end(), img.pixels.begin() + i, img.pixels.begin() + i + 3);
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(writePngFast(img, dir.path() + "/rgba.png", error)) << error;
    ASSERT_TRUE(writeRgbPngFast(31, 17, rgb, dir.path() + "/rgb.png", error)) << error;
    EXPECT_EQ(fileBytes(dir.path() + "/rgba.png"), fileBytes(dir.path() + "/rgb.png"));
    // 31 x 17 pixels need 1581 bytes; this leaves 1580.
    rgb.pop_back();
    EXPECT_FALSE(writeRgbPngFast(31, 17, rgb, dir.path() + "/short.png", error));
    EXPECT_NE(error.find("short.png"), std::string::npos) << error;
}

// Starts from a whole file and spoils it in different ways. The missing.png in the list below is
// never written, so it stands for a file that cannot be opened.
TEST(PngEncode, AFileThatIsNoWholePngIsRefusedWithAReason) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(writePngFast(gradient(64, 64), dir.path() + "/whole.png", error)) << error;
    const std::vector<uint8_t> whole = fileBytes(dir.path() + "/whole.png");
    ASSERT_GT(whole.size(), 100u);
    writeBytes(dir.path() + "/cut.png", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    writeBytes(dir.path() + "/text.png", {'h', 'e', 'l', 'l', 'o'});
    writeBytes(dir.path() + "/empty.png", {});
    // A sound header, checksum and all, claiming 100,000 x 100,000 pixels.
    std::vector<uint8_t> huge = whole;
    // In a PNG the width starts at byte 16 and the height at byte 20, both big-endian. 0x000186A0
    // is 100,000.
    for (int at : {16, 20}) huge[at] = 0, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xA0;
    uint32_t crc = 0xFFFFFFFFu;
    // Recomputes the header's CRC-32 bit by bit over bytes 12 to 28: the four of the chunk type
    // and the thirteen of its data. With a stale checksum the file could be refused for that, and
    // the size would go untested.
    for (int i = 12; i < 29; ++i) {
        crc ^= huge[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // Stores the checksum right after the header's data, highest byte first as PNG wants it.
    for (int k = 0; k < 4; ++k) huge[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    writeBytes(dir.path() + "/huge.png", huge);
    {
        RgbaImage out;
        EXPECT_FALSE(readPng(dir.path() + "/huge.png", out, error));
        EXPECT_NE(error.find("100000 x 100000"), std::string::npos) << error;
    }
    for (const char* file : {"cut.png", "text.png", "empty.png", "missing.png", "huge.png"}) {
        RgbaImage out;
        // Cleared on each round, or the reason left by the previous file would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(readPng(dir.path() + "/" + file, out, error)) << file;
        EXPECT_FALSE(error.empty()) << file;
    }
}

}  // namespace
}  // namespace qw
