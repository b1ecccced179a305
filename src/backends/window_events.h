// What the desktop window and the browser page do alike with SDL's events:
// typing, the editing keys and the upside-down key go into the engine's next
// input, touches to its fingers, a new size to the camera, and whatever may
// change the picture wakes the frame loop; after each frame SDL's text input
// follows the focused field. Each runtime handles the rest itself (quitting,
// its own keys, the wheel, the tilt). Main thread only.
#pragma once

#include <SDL.h>

#include "backends/sdl/sdl_lifecycle.h"
#include "backends/sdl/sdl_touch_input.h"
#include "engine/handle.h"
#include "engine/input.h"

namespace qw {

class Engine;
class FrameLoop;

class WindowEvents {
public:
    // `window` may be null where no mouse or finger event is fed (tests).
    WindowEvents(Engine& engine, FrameLoop& loop, SDL_Window* window, SDL_Renderer* renderer)
        : engine_(engine), loop_(loop), window_(window), renderer_(renderer) {}

    // Takes `e` when it is one both runtimes treat alike; false leaves it to
    // the caller. Any key pressed wakes the loop, taken or not.
    bool take(const SDL_Event& e);
    // The camera takes the renderer's output size (drawable pixels) and the
    // safe area's insets last set.
    void sizeCamera();
    // Where the system draws over the window (drawable pixels): the browser
    // page reads them from the page; a desktop window has none.
    void setSafeInsets(const SafeInsets& insets) { insets_ = insets; }
    const SafeInsets& safeInsets() const { return insets_; }
    // After a frame: SDL's text input is on while a field has the focus;
    // true when that changed.
    bool followFocus();
    // Shows `banner` while the U key stands in for turning the phone over.
    void showUpsideDown(ObjectId banner);

    bool typing() const { return typing_; }
    bool upsideDownKey() const { return upsideDownKey_; }

private:
    Engine& engine_;
    FrameLoop& loop_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlVisibility visibility_;
    SdlTouchInput touchInput_;
    SafeInsets insets_;
    bool typing_ = false;
    bool upsideDownKey_ = false;
};

}  // namespace qw
