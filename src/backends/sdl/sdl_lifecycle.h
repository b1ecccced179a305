// Whether the game can be seen, from SDL's window and application events:
// hidden or minimised windows and a phone app sent to the background draw
// nothing. Either reason alone hides it; both must clear before it shows.
// Main thread only (SDL delivers these events there when they are polled).
#pragma once

#include <SDL.h>

namespace qw {

class SdlVisibility {
public:
    // Takes note of `e`; true when it was one of the events that tell.
    bool apply(const SDL_Event& e);
    bool hidden() const { return windowHidden_ || inBackground_; }

private:
    bool windowHidden_ = false;
    bool inBackground_ = false;
};

}  // namespace qw
