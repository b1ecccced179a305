/*
 * Folds SDL events into two separate flags, one for the application and one for its window. Each
 * event changes only its own flag, so restoring a window cannot undo a background state.
 */
#include "backends/sdl/sdl_lifecycle.h"

namespace qw {

bool SdlVisibility::apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: inBackground_ = true; return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: inBackground_ = false; return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: windowHidden_ = true; return true;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: windowHidden_ = false; return true;
                // Other window events, such as a move, leave both flags alone.
                default: return false;
            }
        default: return false;
    }
}

}  // namespace qw
