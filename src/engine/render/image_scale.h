// Smooth resizing of 32-bit pixels, for textures drawn far from the size they
// were made at (the emoji font has a single bitmap size; the software renderer
// samples textures without filtering). Filtering is done on premultiplied
// colour so that the transparent surroundings of a glyph do not darken its edge.
#pragma once

#include <cstdint>

namespace qw {

struct PixelView {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // bytes per row
};

// Resizes `src` into `dst` (both four bytes per pixel, alpha in byte
// `alphaIndex` of each pixel) with a tent filter: bilinear when enlarging,
// an average over each output pixel's footprint when shrinking.
void resizePixels(const PixelView& src, const PixelView& dst, int alphaIndex);

}  // namespace qw
