/*
 * Draws the icon template off screen with SDL's software renderer, so no window is needed.
 * renderAppIcon builds a temporary engine, paints its scene on a tall canvas and copies the middle
 * square into a new surface. writeAppIcon takes that surface, packs its rows into an RgbaImage and
 * writes the PNG.
 */
#include "backends/sdl/app_icon.h"

#include "backends/sdl/png_file.h"
#include "backends/sdl/sdl_renderer.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace qw {

SurfacePtr renderAppIcon(Log& log, const std::string& assetsDir, int size) {
    if (size <= 0) return nullptr;
    // The camera shows the 1080 x 1920 reference canvas; the icon is its
    // middle 1080 x 1080 square, so draw a 9:16 picture and keep that square.
    const int tall = size * 16 / 9;
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, size, tall, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Renderer* sdl = canvas ? SDL_CreateSoftwareRenderer(canvas.get()) : nullptr;
    if (!sdl) {
        log.error(std::string("icon: cannot draw: ") + SDL_GetError());
        return nullptr;
    }
    bool drawn = false;
    {
        // This block ends before SDL_DestroyRenderer, because painter works on sdl and must be
        // gone first.
        Platform none;
        Engine engine(log, none, assetsDir);
        engine.scene().camera().setScreenSize(size, tall);
        if (LoadResult r = engine.loader().instantiate(engine.scene(), "ICON/AppIcon"); !r) {
            log.error("icon: " + r.error);
        } else {
            SdlRenderer painter(log, sdl, assetsDir);
            painter.draw(engine.scene());
            // SDL may queue draw commands; without the flush the canvas pixels read below could be
            // incomplete.
            SDL_RenderFlush(sdl);
            drawn = true;
        }
    }
    SDL_DestroyRenderer(sdl);
    if (!drawn) return nullptr;
    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!icon) return nullptr;
    // Copies alpha as it is. Blending onto the empty icon would darken half-transparent pixels:
    // white at alpha 128 would turn grey.
    SDL_SetSurfaceBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
    // For size 64, tall is 113 and the square starts at row (113 - 64) / 2 = 24.
    SDL_Rect middle{0, (tall - size) / 2, size, size};
    SDL_BlitSurface(canvas.get(), &middle, icon.get(), nullptr);
    return icon;
}

bool writeAppIcon(Log& log, const std::string& assetsDir, int size, const std::string& path) {
    SurfacePtr icon = renderAppIcon(log, assetsDir, size);
    if (!icon) return false;
    RgbaImage image;
    image.width = icon->w;
    image.height = icon->h;
    image.pixels.resize(static_cast<size_t>(icon->w) * icon->h * 4);
    SDL_LockSurface(icon.get());
    // Copied row by row because a surface's pitch may exceed width * 4, while image.pixels has no
    // padding.
    for (int y = 0; y < icon->h; ++y)
        SDL_memcpy(&image.pixels[static_cast<size_t>(y) * icon->w * 4],
                   static_cast<const uint8_t*>(icon->pixels) + static_cast<size_t>(y) * icon->pitch,
                   static_cast<size_t>(icon->w) * 4);
    SDL_UnlockSurface(icon.get());
    std::string error;
    if (!writePngFast(image, path, error)) {
        log.error("icon: " + error);
        return false;
    }
    return true;
}

}  // namespace qw
