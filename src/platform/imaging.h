// Imaging: capture the screen, read it into an RGBA image, encode PNG.
// Main thread only; a capture is taken after drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // row-major RGBA, top row first
};

class Imaging {
public:
    virtual ~Imaging() = default;
    // Draws the current frame and reads it back.
    virtual bool readScreen(RgbaImage& out) = 0;
    virtual bool encodePng(const RgbaImage& image, std::vector<uint8_t>& png) = 0;
    // Capture straight to a PNG file; false with a log line when it fails.
    virtual bool captureScreenshot(const std::string& path) = 0;
};

}  // namespace qw
