// PNG files of screen pictures, written for speed rather than size: a full
// 1080 x 1920 screenshot is encoded several times faster than at zlib's
// default level, for files about a third larger. The picture is stored as
// opaque RGB (the screen has no transparency). Any thread.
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

}  // namespace qw
