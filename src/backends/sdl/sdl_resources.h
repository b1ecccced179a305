// Owning pointers for the SDL, SDL_ttf and SDL_image objects the renderer
// keeps, so every texture, surface and font is released exactly once, and
// pictures read from files through the game's one reader.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/files.h"

namespace qw {

struct SdlRelease {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlRelease>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlRelease>;
using FontPtr = std::unique_ptr<TTF_Font, SdlRelease>;

// The picture in an image file (a PNG), read whole first so that SDL_image
// never opens a FIFO or a device itself; null with `error` saying why.
inline SurfacePtr loadImageFile(const std::string& path, std::string& error) {
    const FileText file = readFile(path, FileKind::Picture);
    if (!file) {
        error = file.reason();
        return nullptr;
    }
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(file.text.data(), static_cast<int>(file.text.size())), 1));
    if (!loaded) error = IMG_GetError();
    return loaded;
}

}  // namespace qw
