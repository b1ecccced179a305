/*
 * Chooses between SDL's software and accelerated renderers, then opens one for a window. The
 * driver setting decides if there is one, otherwise the window's size in pixels does. A failed
 * first choice leads to one try with the other kind, and the caller gets null only after both
 * fail.
 */
#include "backends/sdl/renderer_choice.h"

#include <string>

namespace qw {

RendererKind preferredRenderer(int pixelWidth, int pixelHeight, const char* asked) {
    // Only the exact name "software" selects software; another name, such as "opengl", means
    // accelerated at every size. An empty setting counts as none.
    if (asked && *asked) return std::string(asked) == "software" ? RendererKind::Software : RendererKind::Accelerated;
    const long pixels = static_cast<long>(pixelWidth) * static_cast<long>(pixelHeight);
    // The limit itself is still software: 540 x 960 is 518,400 pixels and stays below it, 1080 x
    // 1920 is 2,073,600 and goes to the GPU.
    return pixels <= kSoftwareMaxPixels ? RendererKind::Software : RendererKind::Accelerated;
}

namespace {

SDL_Renderer* open(SDL_Window* window, RendererKind kind) {
    if (kind == RendererKind::Software) {
        // Without this SDL puts the window's framebuffer on a GL texture,
        // which brings back the whole GL start-up the software path avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);  // some drivers have no framebuffer of their own
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window, Log& log) {
    if (!window) return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    const RendererKind first = preferredRenderer(w, h, SDL_getenv("SDL_RENDER_DRIVER"));
    SDL_Renderer* r = open(window, first);
    if (!r) {
        // SDL's error text is read before the second attempt, which could replace it.
        log.info(std::string("renderer: the first choice did not open (") + SDL_GetError() + "); trying the other");
        r = open(window, first == RendererKind::Software ? RendererKind::Accelerated : RendererKind::Software);
    }
    if (!r) log.error(std::string("renderer: no renderer opens for the window: ") + SDL_GetError());
    return r;
}

}  // namespace qw
