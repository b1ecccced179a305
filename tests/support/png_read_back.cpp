/*
 * Decodes a PNG through libpng's step-by-step calls into packed RGBA, four bytes a pixel. The
 * conversions are asked for after the header is read and before the size and row length are taken,
 * so the row length checked is that of the converted rows.
 */
#include "support/png_read_back.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace qw::test {

// libpng's row-by-row reader, not the simple one the game uses.
std::string readPngBack(const std::string& path, RgbaImage& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return "cannot open " + path;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "libpng has no memory";
    }
    std::vector<png_bytep> rows;
    // An error in any later libpng call jumps back here and leaves by an ordinary return. By then
    // `out` may already hold the new size and part of the picture.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return path + " is no PNG libpng reads";
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds, 8-bit RGBA comes out.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    const size_t row = static_cast<size_t>(out.width) * 4;
    // A picture 3 pixels wide must give 12 bytes a row; longer rows would overrun the buffer laid
    // out below.
    if (png_get_rowbytes(png, info) != row) {
        png_destroy_read_struct(&png, &info, nullptr);
        return path + ": rows of an unexpected size";
    }
    out.pixels.assign(row * static_cast<size_t>(out.height), 0);
    // libpng writes through these pointers straight into the pixels, which must not be resized
    // before the read ends.
    for (int y = 0; y < out.height; ++y) rows.push_back(&out.pixels[row * static_cast<size_t>(y)]);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return "";
}

}  // namespace qw::test
