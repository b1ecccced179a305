// [SECTION] page calls   [SECTION] session   [SECTION] frame
#include "backends/web/web_app.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/game_session.h"
#include "backends/jsonl_analytics.h"
#include "backends/screen_query.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_imaging.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/store/sqlite_store.h"
#include "backends/web/web_services.h"
#include "backends/web/web_store.h"
#include "backends/window_events.h"
#include "engine/ui/events.h"
#include "game/player_settings.h"

namespace qw {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] page calls (web/pre.js)
// ---------------------------------------------------------------------------
// clang-format off
EM_JS(void, qw_page_want_text, (int want), { Module.qwPage.wantText(!!want); });
// Text typed into the hidden field since the last call, as UTF-8 on the heap
// (the caller frees it); backspaces are counted apart.
EM_JS(char*, qw_page_take_text, (), {
    return Module.qwPage.heapString(Module.qwPage.takeText());
});
EM_JS(int, qw_page_take_backspaces, (), { return Module.qwPage.takeBackspaces(); });
// A phone keyboard's Enter (Go, Done), which SDL does not see.
EM_JS(int, qw_page_take_enters, (), { return Module.qwPage.takeEnters(); });
// The word the keyboard composes, when it changed since the last call (null
// when it did not; "" once it is committed or dropped).
EM_JS(char*, qw_page_take_composing, (), {
    var word = Module.qwPage.takeComposing();
    return word === null ? 0 : Module.qwPage.heapString(word);
});
// Where the focused field is, in canvas pixels (the page keeps it in view
// above a phone's keyboard and under the finger for a long press's Paste).
EM_JS(void, qw_page_field_at, (float x0, float y0, float x1, float y1), { Module.qwPage.fieldAt(x0, y0, x1, y1); });
// The topmost panel's way out (its index, 0 with none open): the page keeps
// a history entry while there is one, for a phone's Back.
EM_JS(void, qw_page_panel, (int top), { Module.qwPage.panel(top); });
// Whether the page got news for the game since the last call that is no
// input (the clipboard's text the browser read): the frame is then due.
EM_JS(int, qw_page_take_news, (), { return Module.qwPage.takeNews() ? 1 : 0; });
// Gravity in the game's convention (units of g, y +1 upside down) from the
// last orientation event; 0 while there has been none.
EM_JS(int, qw_page_gravity, (float* out), {
    var g = Module.qwPage.gravity();
    if (!g) return 0;
    HEAPF32[(out >> 2) + 0] = g[0];
    HEAPF32[(out >> 2) + 1] = g[1];
    HEAPF32[(out >> 2) + 2] = g[2];
    return 1;
});
EM_JS(void, qw_page_started, (void* session), { Module.qwPage.started(session); });
// The next frame in `seconds`: the next animation frame when that is soon,
// else a timer, and none at all for Infinity (only input wakes the game).
EM_JS(void, qw_page_next_frame, (double seconds), { Module.qwPage.nextFrame(seconds); });
// The safe area's insets in canvas pixels: top, right, bottom, left.
EM_JS(void, qw_page_insets, (float* out), {
    var i = Module.qwPage.insets();
    for (var k = 0; k < 4; k++) HEAPF32[(out >> 2) + k] = i[k];
});
EM_JS(void, qw_page_failed, (const char* why), { Module.qwPage.failed(UTF8ToString(why)); });
// When a step of the start ended, for the benchmark's account of where the time goes.
EM_JS(void, qw_page_mark, (const char* step), { Module.qwTimes[UTF8ToString(step)] = performance.now(); });
// clang-format on

// ---------------------------------------------------------------------------
// [SECTION] session
// ---------------------------------------------------------------------------
struct SdlContext {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlContext() {
        // The page sizes the canvas with CSS; SDL follows it at the device's pixel ratio.
        window = SDL_CreateWindow("Quizzlewick", 0, 0, 360, 640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~SdlContext() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;
};

class WebSession {
public:
    explicit WebSession(const WebOptions& options)
        : dataDir_(options.dataDir.empty() ? kWebDataDir : options.dataDir),
          prefs_(std::make_unique<BrowserStore>(SqlitePreferenceStore::open(dataDir_, log_))),
          audio_(log_),
          haptics_(log_),
          system_(log_, dataDir_),
          share_(log_),
          analytics_(log_, dataDir_),
          settings_(options.settings),
          // A capture draws the current frame afresh: the loop draws only frames that changed.
          imaging_(log_, [this] { return painter_.get(); }, [this] { painter_->draw(session_.scene()); }),
          session_(log_, {prefs_.get(), &audio_, &haptics_, &system_, &imaging_, &share_, nullptr, &analytics_},
                   {options.assetsDir, options.adsOff, options.ads}) {}

    // "" when the game is on screen.
    std::string start() {
        if (prefs_->sqlite().refused()) return prefs_->sqlite().refusal();
        for (const auto& [key, value] : settings_) prefs_->setString(key, value);
        if (!sdl_.renderer) return std::string("the page could not draw (") + SDL_GetError() + ")";
        painter_ = std::make_unique<SdlRenderer>(log_, sdl_.renderer, session_.engine().loader().assetsDir());
        events_.sizeCamera();
        if (std::string error = session_.start(); !error.empty()) return "the main scene could not be loaded: " + error;
        qw_page_mark("scene");
        // The first picture the player sees is the finished first screen.
        session_.settle();
        return {};
    }

    void frame();
    // A frame run from inside the player's gesture (a touch's end, a click):
    // at once, whatever the frame rate.
    void inputFrame() {
        loop_.hurry();
        frame();
    }
    // The browser's Back (a phone's Back gesture): closes the topmost panel.
    void back();
    // The tab hidden or shown: nothing runs and the sound is paused while hidden.
    void setHidden(bool hidden);
    // "frames run, frames drawn, hidden (0/1), sound paused (0/1)".
    std::string loopState() const;
    // The page's copy of the store began or stopped failing, perhaps while
    // nothing moves: the next frame runs, and the save notice looks.
    void saveTroubleChanged() { loop_.inputArrived(); }
    PreferenceStore& prefs() { return *prefs_; }
    Scene& scene() { return session_.scene(); }
    // A text handed to the page; it stays valid until the next one.
    const char* answer(std::string text) {
        answer_ = std::move(text);
        return answer_.c_str();
    }

private:
    void takeEvents();
    void takeTyping();
    void takeTilt();
    void takeInsets();
    void followField();
    void followPanels();
    double clock() const { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

    Log log_;
    std::string dataDir_;
    std::unique_ptr<BrowserStore> prefs_;
    SdlAudioDevice audio_;
    WebHaptics haptics_;
    WebSystemServices system_;
    WebShareSheet share_;
    JsonlAnalytics analytics_;
    std::vector<std::pair<std::string, std::string>> settings_;
    SdlImaging imaging_;
    SdlContext sdl_;
    GameSession session_;
    FrameLoop& loop_ = session_.loop();
    WindowEvents events_{session_.engine(), loop_, sdl_.window, sdl_.renderer};
    std::unique_ptr<SdlRenderer> painter_;
    Vec3 gravity_ = GameSession::heldGravity(false);
    std::string answer_;
    bool drawnOnce_ = false;
    ScreenRect fieldAt_{0, 0, 0, 0};
    uint32_t panelTop_ = 0;
    uint64_t followedAt_ = 0;  // the frame followField and followPanels last looked after
};

// ---------------------------------------------------------------------------
// [SECTION] frame
// ---------------------------------------------------------------------------
// A hardware keyboard's keys reach SDL, which keeps them from the hidden
// field; a phone's keyboard types into the field instead (takeTyping). Each
// key arrives by one of the two ways. The page has no keys of its own.
void WebSession::takeEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (events_.take(e)) continue;
        // Escape closes the topmost panel, as on the desktop.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) session_.engine().nextInput().back = true;
    }
}

void WebSession::takeTyping() {
    std::unique_ptr<char, decltype(&std::free)> text(qw_page_take_text(), &std::free);
    if (text && *text) {
        session_.engine().nextInput().typedText += text.get();
        loop_.inputArrived();
    }
    if (qw_page_take_backspaces() > 0) {
        session_.engine().nextInput().backspace = true;
        loop_.inputArrived();
    }
    if (std::unique_ptr<char, decltype(&std::free)> word(qw_page_take_composing(), &std::free); word) {
        session_.engine().nextInput().composing = std::string(word.get());
        loop_.inputArrived();
    }
    if (qw_page_take_enters() > 0) {
        session_.engine().nextInput().enter = true;
        loop_.inputArrived();
    }
}

void WebSession::followField() {
    const Scene& scene = session_.engine().scene();
    const GameObject* field = scene.get(scene.focusedField);
    ScreenRect at{0, 0, 0, 0};
    // Only while a finger there would reach the field: a dialog come up over
    // it keeps its buttons.
    if (field && field->activeInHierarchy()) {
        const ScreenRect r = screenRect(scene, *field);
        if (pressHandlerFor(scene, uiHit(scene, r.centre())) == field->id()) at = r;
    }
    if (at.x0 == fieldAt_.x0 && at.y0 == fieldAt_.y0 && at.x1 == fieldAt_.x1 && at.y1 == fieldAt_.y1) return;
    fieldAt_ = at;
    qw_page_field_at(at.x0, at.y0, at.x1, at.y1);
}

void WebSession::followPanels() {
    const uint32_t top = topmostCancel(session_.engine().scene()).index;
    if (top == panelTop_) return;
    panelTop_ = top;
    qw_page_panel(static_cast<int>(top));
}

void WebSession::back() {
    session_.engine().nextInput().back = true;
    loop_.inputArrived();
}

void WebSession::takeTilt() {
    Vec3 g = GameSession::heldGravity(events_.upsideDownKey());
    float sensed[3];
    if (!events_.upsideDownKey() && qw_page_gravity(sensed)) g = {sensed[0], sensed[1], sensed[2]};
    // A phone in the hand never holds still; only a real turn wakes the game.
    const float moved = std::abs(g.x - gravity_.x) + std::abs(g.y - gravity_.y) + std::abs(g.z - gravity_.z);
    if (moved > 0.05f) {
        gravity_ = g;
        loop_.inputArrived();
    }
    session_.engine().nextInput().acceleration = gravity_;
    events_.showUpsideDown(session_.upsideDownNotice());
}

void WebSession::takeInsets() {
    float i[4];
    qw_page_insets(i);
    const SafeInsets now{i[0], i[1], i[2], i[3]};
    if (now == events_.safeInsets()) return;
    events_.setSafeInsets(now);
    events_.sizeCamera();
    loop_.pictureLost();
}

// Runs when the page asks (web/pre.js: at an animation frame, a timer, or
// straight from a touch handler); a game frame runs only when one is due and
// draws only a changed picture. Each frame tells the page when the next is
// due: soon, at the next animation frame; later, by a timer; never, not at
// all until input wakes it. So a still puzzle costs the browser nothing.
void WebSession::frame() {
    loop_.wake(clock());
    takeEvents();
    takeTyping();
    if (qw_page_take_news()) loop_.inputArrived();
    takeTilt();
    takeInsets();
    if (loop_.step(clock(), [&] { painter_->draw(session_.scene()); })) {
        SDL_RenderPresent(sdl_.renderer);
        if (!drawnOnce_) qw_page_mark("drawn");
        drawnOnce_ = true;
    }

    // After the frame, so a tap that focused a field raises the keyboard
    // while the page still counts it as the player's gesture.
    if (events_.followFocus()) qw_page_want_text(events_.typing());
    // What the page keeps in step with the scene, looked at only after a frame that ran.
    if (loop_.framesRun() != followedAt_) {
        followedAt_ = loop_.framesRun();
        followField();
        followPanels();
    }

    // Events that arrived during the frame need the next one (SDL keeps a
    // marker of its own in the queue).
    qw_page_next_frame(SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ? 0 : loop_.timeout(clock()));
}

void WebSession::setHidden(bool hidden) {
    loop_.setHidden(hidden);
    qw_page_next_frame(hidden ? FrameLoop::kForever : 0);
}

std::string WebSession::loopState() const {
    return std::to_string(loop_.framesRun()) + " " + std::to_string(loop_.framesDrawn()) + " " +
           (loop_.hidden() ? "1" : "0") + " " + (audio_.paused() ? "1" : "0");
}

void frameOf(void* session) { static_cast<WebSession*>(session)->frame(); }

}  // namespace

}  // namespace qw

// The page runs a frame straight from a touch or click handler, so a keyboard
// or share dialog that frame asks for counts as the player's own gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void qw_web_input_frame(void* session) {
    static_cast<qw::WebSession*>(session)->inputFrame();
}
// Every other frame, at the time the last one asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void qw_web_frame(void* session) { qw::frameOf(session); }
extern "C" EMSCRIPTEN_KEEPALIVE void qw_web_back(void* session) { static_cast<qw::WebSession*>(session)->back(); }
extern "C" EMSCRIPTEN_KEEPALIVE void qw_web_set_hidden(void* session, int hidden) {
    static_cast<qw::WebSession*>(session)->setHidden(hidden != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void qw_web_save_trouble_changed(void* session) {
    static_cast<qw::WebSession*>(session)->saveTroubleChanged();
}
// For the browser tests and the benchmark: how the frame loop stands.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qw_web_loop_state(void* session) {
    auto* s = static_cast<qw::WebSession*>(session);
    return s->answer(s->loopState());
}

// What the store holds under `key` (the browser tests read progress back
// after a reload with it).
extern "C" EMSCRIPTEN_KEEPALIVE int qw_web_pref_int(void* session, const char* key, int fallback) {
    return static_cast<qw::WebSession*>(session)->prefs().getInt(key, fallback);
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* qw_web_pref_string(void* session, const char* key) {
    auto* s = static_cast<qw::WebSession*>(session);
    return s->answer(s->prefs().getString(key, ""));
}
// When puzzle `puzzle` was first solved, "" when it was not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qw_web_solved_at(void* session, int puzzle) {
    auto* s = static_cast<qw::WebSession*>(session);
    for (const qw::SolveRecord& r : s->prefs().solveRecords())
        if (r.puzzle == puzzle) return s->answer(r.solvedAt.empty() ? "unknown" : r.solvedAt);
    return s->answer("");
}
// Where the button or field a player would press by this name sits, as "x y"
// in the canvas's pixels, or "" while nothing of that name takes presses (the
// browser tests touch what they find, as scripted play presses by name).
extern "C" EMSCRIPTEN_KEEPALIVE const char* qw_web_press_point(void* session, const char* name) {
    auto* s = static_cast<qw::WebSession*>(session);
    const qw::Scene& scene = s->scene();
    const qw::GameObject* target = scene.get(qw::findPressable(scene, name));
    if (!target) return s->answer("");
    const qw::Vec2 c = qw::screenRect(scene, *target).centre();
    return s->answer(std::to_string(std::lround(c.x)) + " " + std::to_string(std::lround(c.y)));
}
// Every text a player can see now, one a line, in drawing order (the browser
// tests read what the game tells with it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* qw_web_shown_text(void* session) {
    auto* s = static_cast<qw::WebSession*>(session);
    std::string all;
    for (const qw::ShownText& t : qw::visibleTexts(s->scene())) all += t.text + "\n";
    return s->answer(std::move(all));
}
// A field's text and the word composed in it, apart by a unit separator:
// the field of that name, or with "" the focused one; "" with no such field.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qw_web_field(void* session, const char* name) {
    auto* s = static_cast<qw::WebSession*>(session);
    const qw::Scene& scene = s->scene();
    const auto* f = scene.getComponent<qw::InputField>(*name ? qw::findPressable(scene, name) : scene.focusedField);
    return s->answer(f ? f->text + "\x1f" + f->composing : "");
}
// Whether the game plays with less motion now (the player's choice, else the browser's).
extern "C" EMSCRIPTEN_KEEPALIVE int qw_web_reduce_motion(void* session) {
    return qw::PlayerSettings::reduceMotion(static_cast<qw::WebSession*>(session)->scene()) ? 1 : 0;
}

namespace qw {

int runWeb(const WebOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = std::string("the page could not start SDL (") + SDL_GetError() + ")";
        std::fprintf(stderr, "quizzlewick: %s\n", why.c_str());
        qw_page_failed(why.c_str());
        return 1;
    }
    auto session = std::make_unique<WebSession>(options);
    qw_page_mark("session");
    if (std::string why = session->start(); !why.empty()) {
        std::fprintf(stderr, "quizzlewick: %s\n", why.c_str());
        qw_page_failed(why.c_str());
        return 1;
    }
    // The session lives as long as the tab: the page's frame loop owns it
    // from here, and the page never returns to main.
    WebSession* live = session.release();
    qw_page_started(live);
    qw_page_next_frame(0);
    emscripten_exit_with_live_runtime();
    return 0;
}

}  // namespace qw
