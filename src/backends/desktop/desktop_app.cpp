// [SECTION] display   [SECTION] services   [SECTION] window   [SECTION] run
#include "backends/desktop/desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "backends/desktop/desktop_links.h"
#include "backends/desktop/desktop_motion.h"
#include "backends/desktop/outbox_share.h"
#include "backends/game_session.h"
#include "backends/jsonl_analytics.h"
#include "backends/sdl/app_icon.h"
#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_haptics.h"
#include "backends/sdl/sdl_imaging.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_system.h"
#include "backends/sdl/sdl_wait.h"
#include "backends/store/sqlite_store.h"
#include "backends/window_events.h"
#include "game/live_reload.h"
#include "platform/prefs_keys.h"
#include "share/share_updated.h"

namespace qw {

namespace {

constexpr int kIconSize = 64;
// Below this the puzzles' texts no longer fit (a quarter of the reference canvas).
constexpr int kMinWindowWidth = 270, kMinWindowHeight = 480;

// ---------------------------------------------------------------------------
// [SECTION] display
// ---------------------------------------------------------------------------
// SDL with a display that shows something, quit when the game ends.
struct SdlDisplay {
    bool open = false;
    SdlDisplay() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr,
                         "quizzlewick: no display could be opened (%s).\n"
                         "To play without a window, run a script headless:\n"
                         "  quizzlewick --headless --play FILE [--data-dir DIR] [--screenshots DIR]\n",
                         SDL_GetError());
            return;
        }
        // Without a display SDL may settle for a driver that shows nothing;
        // only when asked for one by name is that what the player wants.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const std::string current = driver ? driver : "";
        if ((current == "offscreen" || current == "dummy" || current == "evdev") && !(asked && *asked)) {
            std::fprintf(stderr,
                         "quizzlewick: no display was found (SDL chose the \"%s\" driver, which shows nothing).\n"
                         "To play without a window, run a script headless:\n"
                         "  quizzlewick --headless --play FILE [--data-dir DIR] [--screenshots DIR]\n",
                         current.c_str());
            return;
        }
        SDL_InitSubSystem(SDL_INIT_SENSOR);
        SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
        open = true;
    }
    ~SdlDisplay() { SDL_Quit(); }
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
};

// ---------------------------------------------------------------------------
// [SECTION] services
// ---------------------------------------------------------------------------
// What the desktop gives the game, over one data folder. A capture draws the
// current frame afresh: the loop draws only frames that changed.
struct DesktopServices {
    std::string dataDir;
    std::unique_ptr<SqlitePreferenceStore> prefs;
    SdlAudioDevice audio;
    SdlHaptics haptics;
    SdlSystemServices system;
    OutboxShareSheet share;
    JsonlAnalytics analytics;
    SdlRenderer* painter = nullptr;  // the window's, once it has one
    Scene* drawn = nullptr;
    SdlImaging imaging;

    DesktopServices(Log& log, std::string dir)
        : dataDir(std::move(dir)),
          prefs(SqlitePreferenceStore::open(dataDir, log)),
          audio(log),
          haptics(log),
          system(log, dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/"),
          share(log, dataDir),
          analytics(log, dataDir),
          imaging(log, [this] { return painter; }, [this] { painter->draw(*drawn); }) {
        system.askForLessMotion = askForLessMotionAhead(currentMotionSources());
        system.opensScheme = [](const std::string& scheme) { return desktopOpensScheme(scheme); };
    }
    Platform platform() { return {prefs.get(), &audio, &haptics, &system, &imaging, &share, nullptr, &analytics}; }
};

// ---------------------------------------------------------------------------
// [SECTION] window
// ---------------------------------------------------------------------------
// A portrait window of most of the screen's height, hidden until its first
// picture is drawn, at the drawable's own pixels on a high-DPI screen.
struct DesktopWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Sensor* sensor = nullptr;

    explicit DesktopWindow(Log& log) {
        SDL_DisplayMode mode;
        int h = 960;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) h = std::clamp(mode.h * 85 / 100, 480, 1920);
        // Scaled or turned textures are sampled smoothly.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window = SDL_CreateWindow("Quizzlewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, h * 9 / 16, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window) SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
        renderer = createWindowRenderer(window, log);
        for (int i = 0; i < SDL_NumSensors() && !sensor; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor = SDL_SensorOpen(i);
    }
    ~DesktopWindow() {
        if (sensor) SDL_SensorClose(sensor);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The accelerometer's gravity in g, the game's way up; false without one.
    bool sensed(Vec3& g) const {
        float v[3] = {0, 0, 0};
        if (!sensor || SDL_SensorGetData(sensor, v, 3) != 0) return false;
        g = {v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY, v[2] / SDL_STANDARD_GRAVITY};
        return true;
    }
};

// A line for every frame presented, for measurements.
class FrameLog {
public:
    FrameLog(Log& log, const std::string& path) {
        if (path.empty()) return;
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) log.error("cannot write the frame log " + path);
    }
    ~FrameLog() {
        if (file_) std::fclose(file_);
    }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    void presented() {
        if (!file_) return;
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(file_, "present %lld\n", static_cast<long long>(ns.count()));
        std::fflush(file_);
    }

private:
    std::FILE* file_ = nullptr;
};

// The game in the window: what the browser page does alike is taken by
// WindowEvents; the wheel, Escape, F12, the sensor and quitting are the
// window's own.
class DesktopGame {
public:
    DesktopGame(Log& log, DesktopServices& services, DesktopWindow& window, const DesktopOptions& options)
        : log_(log),
          services_(services),
          window_(window),
          session_(log, services.platform(), {options.assetsDir, options.adsOff, options.ads}),
          painter_(log, window.renderer, session_.engine().loader().assetsDir()),
          events_(session_.engine(), session_.loop(), window.window, window.renderer),
          frameLog_(log, options.frameLog),
          watch_(options.watch) {
        services_.painter = &painter_;
        services_.drawn = &session_.scene();
        services_.share.onDelivered = [this](const std::string& where) { session_.showShareNotice(where); };
        services_.share.onRefused = [this](const std::string& why, bool noRoom) {
            session_.showNotSharedNotice(why, noRoom);
        };
    }
    ~DesktopGame() {
        // They speak of the scene that ends here.
        services_.share.onDelivered = nullptr;
        services_.share.onRefused = nullptr;
        services_.painter = nullptr;
        services_.drawn = nullptr;
    }
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // The first screen, made and drawn while the window is still hidden: the
    // first picture anyone sees is the finished one, fonts and all.
    bool start() {
        events_.sizeCamera();
        if (std::string error = session_.start(); !error.empty()) {
            std::fprintf(stderr, "quizzlewick: the main scene could not be loaded: %s\n", error.c_str());
            return false;
        }
        if (watch_) live_ = std::make_unique<LiveReload>(session_.scene(), session_.engine().loader(), session_.mainRoot(), kMainScene);
        session_.settle();
        session_.loop().step(clock(), [&] { painter_.draw(session_.scene()); });
        present();
        SDL_ShowWindow(window_.window);
        session_.loop().pictureLost();
        // After the first picture, not before: nobody waits for the icon.
        if (SurfacePtr icon = renderAppIcon(log_, session_.engine().loader().assetsDir(), kIconSize))
            SDL_SetWindowIcon(window_.window, icon.get());
        return true;
    }

    bool running() const { return running_; }
    void quit() { running_ = false; }

    // Pitfalls: nothing runs while nothing can change: the loop sleeps in SDL
    // until the next due timer or an event, and a frame that runs presents
    // only a picture that differs from the last one.
    void waitAndTakeEvents() {
        FrameLoop& loop = session_.loop();
        double wait = loop.timeout(clock());
        if (live_) wait = std::min(wait, live_->dueIn(clock()));
        SDL_Event e;
        bool have = wait <= 0 ? SDL_PollEvent(&e) != 0 : waitForEvent(wait, e);
        loop.wake(clock());
        while (have) {
            take(e);
            have = SDL_PollEvent(&e) != 0;
        }
    }

    // The tilt as sensed (or as the U key holds it), one frame if one is due,
    // and the picture presented when it changed.
    void step() {
        Engine& engine = session_.engine();
        if (live_ && live_->tick(clock())) session_.loop().inputArrived();
        Vec3 g = GameSession::heldGravity(events_.upsideDownKey());
        if (!events_.upsideDownKey()) window_.sensed(g);
        engine.nextInput().acceleration = g;
        events_.showUpsideDown(session_.upsideDownNotice());
        if (session_.loop().step(clock(), [&] { painter_.draw(engine.scene()); })) present();
        events_.followFocus();
    }

private:
    static double clock() {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void present() {
        SDL_RenderPresent(window_.renderer);
        frameLog_.presented();
    }

    void take(const SDL_Event& e) {
        if (events_.take(e)) return;
        Engine& engine = session_.engine();
        switch (e.type) {
            case SDL_QUIT: running_ = false; break;
            case SDL_SENSORUPDATE: session_.loop().inputArrived(); break;
            case SDL_MOUSEWHEEL: {
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                int mx = 0, my = 0, ww = 1, wh = 1, ow = 1, oh = 1;
                SDL_GetMouseState(&mx, &my);
                SDL_GetWindowSize(window_.window, &ww, &wh);
                SDL_GetRendererOutputSize(window_.renderer, &ow, &oh);
                engine.nextInput().wheel += flip * e.wheel.preciseY;
                engine.nextInput().wheelAt = {mx * float(ow) / std::max(1, ww), my * float(oh) / std::max(1, wh)};
                session_.loop().inputArrived();
                break;
            }
            case SDL_KEYDOWN:
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                    engine.nextInput().back = true;
                else if (e.key.keysym.sym == SDLK_F12)
                    screenshot();
                break;
            default: break;
        }
    }

    // The game's own screenshot: read at the end of the next frame, once drawn.
    void screenshot() {
        ShareUpdated* sharer = nullptr;
        session_.scene().walk([&](GameObject& o) {
            if (!sharer) sharer = o.get<ShareUpdated>();
            return !sharer;
        });
        if (sharer)
            sharer->screenshot();
        else
            log_.warning("F12: the scene has no ShareUpdated to take the screenshot");
        session_.loop().pictureLost();
    }

    Log& log_;
    DesktopServices& services_;
    DesktopWindow& window_;
    GameSession session_;
    SdlRenderer painter_;
    WindowEvents events_;
    FrameLog frameLog_;
    bool watch_ = false;
    std::unique_ptr<LiveReload> live_;  // with --watch
    bool running_ = true;
};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] run
// ---------------------------------------------------------------------------
int runDesktop(const DesktopOptions& options) {
    const SdlDisplay display;
    if (!display.open) return 1;
    Log log;
    DesktopServices services(log, options.dataDir.empty() ? sdlPrefPath("Quizzlewick", "quizzlewick") : options.dataDir);
    if (services.prefs->refused()) {
        std::fprintf(stderr, "quizzlewick: %s\n", services.prefs->refusal().c_str());
        return 1;
    }
    for (const auto& [key, value] : options.settings) services.prefs->setString(key, value);
    if (options.puzzle > 0) {
        services.prefs->setInt(keys::kPuzzleNumber, options.puzzle);
        services.prefs->setInt(keys::unlocked(options.puzzle), 1);
    }
    DesktopWindow window(log);
    if (!window.renderer) {
        std::fprintf(stderr, "quizzlewick: could not open a window (%s). Try --headless --play FILE.\n", SDL_GetError());
        return 1;
    }

    DesktopGame game(log, services, window, options);
    if (!game.start()) return 1;
    if (options.quitAfterFirstFrame) {
        game.step();
        return 0;
    }
    while (game.running()) {
        game.waitAndTakeEvents();
        if (game.running()) game.step();
    }
    return 0;
}

}  // namespace qw
