// Imaging: read the drawn frame into an RGBA image, encode and decode PNG,
// and capture the screen straight to a PNG file. Main thread only; read the
// screen at the end of a frame, once it is fully drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace qw {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // row-major RGBA, top row first
};

class Imaging {
public:
    virtual ~Imaging() = default;
    // The current frame as drawn; false with a log line when it cannot be read.
    virtual bool readScreen(RgbaImage& out) = 0;
    virtual bool encodePng(const RgbaImage& image, std::vector<uint8_t>& png) = 0;
    // A PNG file (of any pixel format) as RGBA; false with a log line.
    virtual bool loadPng(const std::string& path, RgbaImage& out) = 0;
    // The current frame straight to a PNG file, which appears complete or not
    // at all; when it fails, a log line and what went wrong.
    virtual FileWrite captureScreenshot(const std::string& path) = 0;
};

}  // namespace qw
