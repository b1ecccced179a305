// Pictures read back from PNG files by libpng's row reader, apart from the game's own
// reader, so that a test can hold what the game wrote against it. A header of
// its own: the tests that only read pictures need nothing of the game.
#pragma once

#include <string>

#include "platform/imaging.h"

namespace qw::test {

// A PNG file as libpng reads it, whatever its pixel format, in packed RGBA
// rows. "" when it was read, else why not.
std::string readPngBack(const std::string& path, RgbaImage& out);

}  // namespace qw::test
