/*
 * Decodes a file with SDL_image, converts it to byte-ordered RGBA and copies it out, freeing both
 * surfaces on the way. When loading or converting fails, the error text is returned and out is
 * left as it was.
 */
#include "support/png_read_back.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace qw::test {

std::string readPngBack(const std::string& path, RgbaImage& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return SDL_GetError();
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    out.pixels.resize(row * static_cast<size_t>(rgba->h));
    // A surface's pitch may be wider than its pixels, so rows are copied one by one to leave the
    // padding out.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[row * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    row);
    SDL_FreeSurface(rgba);
    return "";
}

}  // namespace qw::test
