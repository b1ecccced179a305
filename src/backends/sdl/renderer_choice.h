// Which renderer the desktop window draws with. SDL's own software renderer,
// drawing straight into the window's framebuffer, opens in no time, needs no
// GL stack in memory and draws a phone-sized window quickly; a window much
// bigger than a phone screen goes to the GPU, with vsync. Whatever the player
// names in SDL_RENDER_DRIVER wins. Main thread only.
#pragma once

#include <SDL.h>

#include "engine/log.h"

namespace qw {

enum class RendererKind { Software, Accelerated };

// Output pixels above which a software-drawn frame gets slow (about 1.2
// million: a window on a 1440p screen still draws in software).
inline constexpr long kSoftwareMaxPixels = 1'200'000;

// `asked`: the SDL_RENDER_DRIVER setting, or null.
RendererKind preferredRenderer(int pixelWidth, int pixelHeight, const char* asked);

// The preferred renderer for `window`, else the other one; null with a log
// line when neither opens.
SDL_Renderer* createWindowRenderer(SDL_Window* window, Log& log);

}  // namespace qw
