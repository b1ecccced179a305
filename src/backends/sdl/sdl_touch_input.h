// SDL's mouse and finger events as the engine's fingers: the mouse is finger
// 0, each real finger takes the lowest free id from 1. SDL reports a touch
// also as a mouse event (and, where asked, the mouse also as a finger); those
// copies are dropped, so every tap counts once. Main thread only.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input.h"

namespace qw {

class SdlTouchInput {
public:
    // Feeds a mouse or finger event to `touches`; true when it was a touch,
    // false for a copy, a hover, another button or any other event.
    bool handle(const SDL_Event& e, TouchTracker& touches, SDL_Window* window, SDL_Renderer* renderer);

private:
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace qw
