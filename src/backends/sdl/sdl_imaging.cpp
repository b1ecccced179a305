#include "backends/sdl/sdl_imaging.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "backends/log_text.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_resources.h"
#include "platform/files.h"

namespace qw {

namespace {


// An SDL_RWops that appends what is written to a byte vector.
SDL_RWops* vectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(r->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* r, Sint64, int whence) -> Sint64 {
        // PNG writing only ever asks where it is; it never moves back.
        auto* v = static_cast<std::vector<uint8_t>*>(r->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(v->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(r->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(p);
        v->insert(v->end(), bytes, bytes + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

SdlImaging::SdlImaging(Log& log, std::function<SdlRenderer*()> painter, std::function<void()> draw)
    : log_(log), painter_(std::move(painter)), draw_(std::move(draw)) {}

bool SdlImaging::readScreen(RgbaImage& out) {
    SdlRenderer* painter = painter_ ? painter_() : nullptr;
    if (!painter) {
        log_.warning("imaging: no renderer to read the screen from");
        return false;
    }
    if (draw_) draw_();
    return painter->readPixels(out);
}

bool SdlImaging::encodePng(const RgbaImage& image, std::vector<uint8_t>& png) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        log_.warning("imaging: cannot encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " image with " + std::to_string(image.pixels.size()) + " bytes of pixels");
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    png.clear();
    SDL_RWops* rw = surface ? vectorWriter(png) : nullptr;
    if (!rw || IMG_SavePNG_RW(surface.get(), rw, 1) != 0) {
        log_.warning(std::string("imaging: PNG encoding failed: ") + IMG_GetError());
        return false;
    }
    return true;
}

bool SdlImaging::loadPng(const std::string& path, RgbaImage& out) {
    std::string error;
    SurfacePtr loaded = loadImageFile(path, error);
    SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) {
        log_.warning("imaging: cannot load " + printable(path) + ": " + (loaded ? SDL_GetError() : error));
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    return true;
}

FileWrite SdlImaging::captureScreenshot(const std::string& path) {
    RgbaImage frame;
    std::vector<uint8_t> png;
    if (!readScreen(frame) || !encodePng(frame, png)) return {FileError::Failed, "the screen could not be captured"};
    const FileWrite w = writeFile(path, png, FileKind::Picture);
    if (!w) log_.warning("imaging: cannot write " + printable(path) + ": " + printable(w.reason()));
    return w;
}

}  // namespace qw
