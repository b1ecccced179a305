/*
 * Routes each SDL event to the engine or the frame loop and tells the caller whether it was used.
 * Visibility is tried first, then window, text and key events; the touch handler gets the other
 * types. The typing state that followFocus sets after a frame decides whether a later U press
 * counts as text.
 */
#include "backends/window_events.h"

#include "backends/frame_loop.h"
#include "engine/engine.h"

namespace qw {

bool WindowEvents::take(const SDL_Event& e) {
    if (visibility_.apply(e)) {
        loop_.setHidden(visibility_.hidden());
        return true;
    }
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                sizeCamera();
                loop_.pictureLost();
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) loop_.pictureLost();
            return true;
        case SDL_TEXTINPUT:
            // Appended, since several text events can arrive before the next frame takes them.
            engine_.nextInput().typedText += e.text.text;
            loop_.inputArrived();
            return true;
        case SDL_KEYDOWN: {
            loop_.inputArrived();
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_BACKSPACE) engine_.nextInput().backspace = true;
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) engine_.nextInput().enter = true;
            // A letter typed into a field is text, not a turn of the phone.
            else if (key == SDLK_u && !e.key.repeat && !typing_) upsideDownKey_ = !upsideDownKey_;
            else return false;
            return true;
        }
        default:
            if (!touchInput_.handle(e, engine_.touches(), window_, renderer_)) return false;
            loop_.inputArrived();
            return true;
    }
}

void WindowEvents::sizeCamera() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    engine_.scene().camera().setScreenSize(w, h, insets_);
}

bool WindowEvents::followFocus() {
    const bool wantText = !engine_.scene().focusedField.isNone();
    // Only a change goes further, so SDL's text input is not restarted on each frame, nor when the
    // focus moves straight from one field to another.
    if (wantText == typing_) return false;
    typing_ = wantText;
    if (typing_) SDL_StartTextInput();
    else SDL_StopTextInput();
    return true;
}

void WindowEvents::showUpsideDown(ObjectId banner) {
    // Looked up on each call; a banner that no longer exists is skipped.
    if (GameObject* b = engine_.scene().get(banner)) b->setActive(upsideDownKey_);
}

}  // namespace qw
