/*
 * Turns SDL pointer events into down, move and up calls on the tracker, with positions in output
 * pixels. Mouse positions are scaled from window units, while finger positions arrive as fractions
 * of the window and are multiplied by the output size. The finger map ties SDL's id to a small one
 * from press to release, so one object has to see the whole gesture.
 */
#include "backends/sdl/sdl_touch_input.h"

#include <algorithm>

namespace qw {

bool SdlTouchInput::handle(const SDL_Event& e, TouchTracker& touches, SDL_Window* window, SDL_Renderer* renderer) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    // With a window 800 wide and an output of 1600, mouse x 100 becomes 200; the max below avoids
    // dividing by zero.
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Mouse positions are in window units, the screen is in output pixels.
    auto toScreen = [&](int x, int y) { return Vec2{x * float(ow) / std::max(1, ww), y * float(oh) / std::max(1, wh)}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN) touches.down(0, toScreen(e.button.x, e.button.y));
            else touches.up(0, toScreen(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // A mouse that only hovers touches nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            touches.move(0, toScreen(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse already counts
            const Vec2 p{e.tfinger.x * ow, e.tfinger.y * oh};
            if (e.type == SDL_FINGERDOWN) {
                // With 1 and 3 held, the next finger gets 2.
                int id = 1;
                while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; })) ++id;
                fingers_[e.tfinger.fingerId] = id;
                touches.down(id, p);
            } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    touches.move(it->second, p);
                } else {
                    touches.up(it->second, p);
                    fingers_.erase(it);
                }
            }
            // A motion or release without a recorded press changes nothing, yet counts as handled.
            return true;
        }
        default: return false;
    }
}

}  // namespace qw
