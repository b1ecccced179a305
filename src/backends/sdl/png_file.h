// PNG through libpng's own simple interface, the one image format the game
// reads and writes. Screen pictures are written for speed rather than size: a
// full 1080 x 1920 screenshot is encoded several times faster than at zlib's
// default level, for files about a third larger, and stored as opaque RGB (the
// screen has no transparency). Pictures that may be translucent (a shared
// card) keep their alpha at the default level. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/imaging.h"

namespace qw {

// False, with `error` saying why, for an empty or inconsistent image.
bool encodePngFast(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error);
// encodePngFast written to `path`; false with `error` naming the path.
bool writePngFast(const RgbaImage& image, const std::string& path, std::string& error);
// The same for a picture already in packed RGB rows (`rgb` holds width x
// height x 3 bytes): a screenshot read straight from the screen.
bool writeRgbPngFast(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path,
                     std::string& error);
// RGBA at zlib's default level.
bool encodePngRgba(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error);
// A PNG file of any colour type and depth as packed 8-bit RGBA; false with
// `error` saying why (no such file, not a PNG, cut off, damaged).
bool readPng(const std::string& path, RgbaImage& out, std::string& error);

}  // namespace qw
