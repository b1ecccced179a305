// Owning pointers for the SDL and SDL_ttf objects the renderer
// keeps, so every texture, surface and font is released exactly once.
#pragma once

#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

namespace qw {

struct SdlRelease {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlRelease>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlRelease>;
using FontPtr = std::unique_ptr<TTF_Font, SdlRelease>;

}  // namespace qw
