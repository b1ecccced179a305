// The events the desktop window and the browser page treat alike: typing and
// the editing keys reach the engine's next input, U turns the phone over
// unless a field takes the letter, other keys are left to the runtime, a new
// size reaches the camera, and whatever may change the picture wakes the loop.
#include "backends/window_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "backends/frame_loop.h"
#include "engine/engine_fixture.h"

namespace qw::test {
namespace {

SDL_Event keyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A renderer drawing into a 360 x 640 picture in memory: no display needed.
class WindowEventsTest : public UiTest {
protected:
    // Members are built in the order they are declared, not in the order of this list: renderer
    // needs surface, and events needs loop and renderer. Keep the declarations in that order.
    WindowEventsTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr),
          loop(engine),
          events(engine, loop, nullptr, renderer) {}
    ~WindowEventsTest() override {
        // The software renderer draws into the surface, so it has to go first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // Runs frames until nothing is left to change: only an event wakes it now.
    void settle() {
        loop.settle(1.0);
        loop.step(1.0, [] {});
        // ASSERT leaves only settle(); the calling test is marked as failed but goes on.
        ASSERT_TRUE(loop.settled());
    }
    Input& next() { return engine.nextInput(); }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    FrameLoop loop;
    WindowEvents events;
};

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    bool repeat;
    bool typing;  // a text field has the focus
    // The expected result of take(); the flags after it are the state expected once the key has
    // been taken or refused.
    bool taken;
    bool backspace, enter, turnsOver;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public WindowEventsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReachTheNextInputOrAreLeftToTheRuntimeAndAlwaysWakeTheLoop) {
    const KeyCase& c = GetParam();
    if (c.typing) scene().focusedField = canvas;
    // The focus set on the scene reaches the event handling through this call, so it has to come
    // before the key.
    events.followFocus();
    // With the loop at rest beforehand, the unsettled state checked at the end can come only from
    // the key. That holds for refused keys too: f12 returns false and still wakes the loop.
    settle();
    EXPECT_EQ(events.take(keyDown(c.key, c.repeat)), c.taken);
    EXPECT_EQ(next().backspace, c.backspace);
    EXPECT_EQ(next().enter, c.enter);
    EXPECT_EQ(events.upsideDownKey(), c.turnsOver);
    EXPECT_FALSE(next().back) << "Escape and Back are each runtime's own";
    EXPECT_FALSE(loop.settled());
}

// The three u rows differ in one flag each: a fresh press turns the phone over, a repeat from
// holding the key does not, and a press while a field has the focus is left alone. keypad_enter
// shows that Enter counts without a focused field.
INSTANTIATE_TEST_SUITE_P(WindowEvents, Keys,
                         ::testing::Values(KeyCase{"backspace", SDLK_BACKSPACE, false, true, true, true, false, false},
                                           KeyCase{"enter", SDLK_RETURN, false, true, true, false, true, false},
                                           KeyCase{"keypad_enter", SDLK_KP_ENTER, false, false, true, false, true, false},
                                           KeyCase{"u", SDLK_u, false, false, true, false, false, true},
                                           KeyCase{"u_held", SDLK_u, true, false, false, false, false, false},
                                           KeyCase{"u_typed_into_a_field", SDLK_u, false, true, false, false, false, false},
                                           KeyCase{"escape", SDLK_ESCAPE, false, false, false, false, false, false},
                                           KeyCase{"f12", SDLK_F12, false, false, false, false, false, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(WindowEventsTest, UTurnsThePhoneOverAndBackAndTheBannerSaysSo) {
    GameObject& banner = scene().create("Banner");
    events.showUpsideDown(banner.id());
    EXPECT_FALSE(banner.activeSelf());
    events.take(keyDown(SDLK_u));
    // The key changes only the state inside events; the banner follows when showUpsideDown() is
    // called again.
    events.showUpsideDown(banner.id());
    EXPECT_TRUE(events.upsideDownKey());
    EXPECT_TRUE(banner.activeSelf());
    events.take(keyDown(SDLK_u));
    events.showUpsideDown(banner.id());
    EXPECT_FALSE(events.upsideDownKey());
    EXPECT_FALSE(banner.activeSelf());
    events.showUpsideDown(ObjectId{});  // no banner: nothing to show
}

TEST_F(WindowEventsTest, TypedTextAddsUpForTheNextFrame) {
    settle();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "12");
    EXPECT_TRUE(events.take(e));
    std::strcpy(e.text.text, "é");
    EXPECT_TRUE(events.take(e));
    // No frame runs between the two events, so the second must be appended to the first and not
    // replace it. The é takes two bytes in UTF-8 and has to arrive whole.
    EXPECT_EQ(next().typedText, "12é");
    EXPECT_FALSE(loop.settled());
}

TEST_F(WindowEventsTest, ANewSizeReachesTheCameraAndAnExposedWindowIsDrawnAgain) {
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Starts from a size other than 360 x 640, so the checks below fail if the event changes
    // nothing.
    engine.scene().camera().setScreenSize(100, 100);
    settle();
    // windowEvent() leaves the size fields of the event at zero, so the 360 x 640 expected here
    // has to come from the renderer's picture.
    EXPECT_TRUE(events.take(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_EQ(engine.scene().camera().screenWidth(), 360);
    EXPECT_EQ(engine.scene().camera().screenHeight(), 640);
    EXPECT_FALSE(loop.settled());
    // Brings the loop back to rest, so that the next wake-up is the exposed event's own doing.
    settle();
    EXPECT_TRUE(events.take(windowEvent(SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_FALSE(loop.settled());
    int drawn = 0;
    loop.step(2.0, [&] { ++drawn; });
    EXPECT_EQ(drawn, 1) << "the same picture, drawn again";
}

TEST_F(WindowEventsTest, AHiddenWindowHidesTheGameUntilItIsShownAgain) {
    EXPECT_TRUE(events.take(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_TRUE(loop.hidden());
    EXPECT_TRUE(events.take(windowEvent(SDL_WINDOWEVENT_RESTORED)));
    EXPECT_FALSE(loop.hidden());
}

// followFocus() answers whether the focus changed since its last call. No field at the start gives
// false, focusing the canvas gives true once and then false, and clearing the focus gives true
// again.
TEST_F(WindowEventsTest, TextInputFollowsTheFocusedFieldOnlyWhenItChanges) {
    EXPECT_FALSE(events.followFocus());
    scene().focusedField = canvas;
    EXPECT_TRUE(events.followFocus());
    EXPECT_TRUE(events.typing());
    EXPECT_FALSE(events.followFocus());
    scene().focusedField = {};
    EXPECT_TRUE(events.followFocus());
    EXPECT_FALSE(events.typing());
}

// A false return from take() is what tells the caller that the event is still its own to handle.
TEST_F(WindowEventsTest, EventsOfNoConcernAreLeftToTheRuntime) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(events.take(quit));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    EXPECT_FALSE(events.take(wheel));
}

}  // namespace
}  // namespace qw::test
