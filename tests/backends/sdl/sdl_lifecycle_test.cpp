// Which SDL events hide the game and which bring it back: a minimised or
// hidden window and a phone app in the background each hide it, and it shows
// again only when neither holds.
#include "backends/sdl/sdl_lifecycle.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Step {
    SDL_Event event;
    bool told;    // apply() says it was a visibility event
    bool hidden;  // afterwards
};

TEST(SdlVisibility, FollowsWindowAndAppEvents) {
    const Step steps[] = {
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true, true},
        {windowEvent(SDL_WINDOWEVENT_EXPOSED), false, true},
        {windowEvent(SDL_WINDOWEVENT_RESTORED), true, false},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), true, true},
        {windowEvent(SDL_WINDOWEVENT_HIDDEN), true, true},
        {appEvent(SDL_APP_DIDENTERFOREGROUND), true, true},  // the window is still hidden
        {windowEvent(SDL_WINDOWEVENT_SHOWN), true, false},
        {appEvent(SDL_APP_DIDENTERBACKGROUND), true, true},
        {appEvent(SDL_APP_WILLENTERFOREGROUND), true, false},
        {appEvent(SDL_KEYDOWN), false, false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},  // behind another window, still seen
    };
    SdlVisibility v;
    EXPECT_FALSE(v.hidden());
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(v.apply(s.event), s.told) << "step " << i;
        EXPECT_EQ(v.hidden(), s.hidden) << "step " << i;
        ++i;
    }
}

}  // namespace
}  // namespace qw
