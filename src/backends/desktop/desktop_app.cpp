// [SECTION] set-up   [SECTION] events   [SECTION] loop
#include "backends/desktop/desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "backends/ads/off_ads.h"
#include "backends/ads/simulated_ads.h"
#include "backends/desktop/desktop_links.h"
#include "backends/desktop/desktop_motion.h"
#include "backends/desktop/jsonl_analytics.h"
#include "backends/desktop/outbox_share.h"
#include "backends/frame_loop.h"
#include "backends/headless/headless_runtime.h"
#include "backends/sdl/app_icon.h"
#include "backends/sdl/notice.h"
#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_haptics.h"
#include "backends/sdl/sdl_imaging.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_system.h"
#include "backends/store/sqlite_store.h"
#include "backends/window_events.h"
#include "engine/engine.h"
#include "engine/ui/widgets.h"
#include "game/boot.h"
#include "platform/platform.h"
#include "share/share_updated.h"

namespace qw {

namespace {

// Scene seconds the first screen may take to settle before it is shown anyway
// (a puzzle that moves for ever never settles).
constexpr double kSettleLimit = 1.0;
constexpr int kIconSize = 64;
// Below this the puzzles' texts no longer fit (a quarter of the reference canvas).
constexpr int kMinWindowWidth = 270, kMinWindowHeight = 480;

}  // namespace

int runDesktop(const DesktopOptions& options) {
    // -----------------------------------------------------------------------
    // [SECTION] set-up
    // -----------------------------------------------------------------------
    Log log;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "quizzlewick: no display could be opened (%s).\n"
                     "To play without a window, run a script headless:\n"
                     "  quizzlewick --headless --play FILE [--data-dir DIR] [--screenshots DIR]\n",
                     SDL_GetError());
        return 1;
    }
    // Without a display SDL may settle for a driver that shows nothing; only
    // when asked for one by name is that what the player wants.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string current = driver ? driver : "";
    if ((current == "offscreen" || current == "dummy" || current == "evdev") && !(asked && *asked)) {
        std::fprintf(stderr,
                     "quizzlewick: no display was found (SDL chose the \"%s\" driver, which shows nothing).\n"
                     "To play without a window, run a script headless:\n"
                     "  quizzlewick --headless --play FILE [--data-dir DIR] [--screenshots DIR]\n",
                     current.c_str());
        SDL_Quit();
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");

    const std::string dataDir = options.dataDir.empty() ? sdlPrefPath("Quizzlewick", "quizzlewick") : options.dataDir;
    auto prefs = SqlitePreferenceStore::open(dataDir, log);
    if (prefs->refused()) {
        std::fprintf(stderr, "quizzlewick: %s\n", prefs->refusal().c_str());
        SDL_Quit();
        return 1;
    }
    for (const auto& [key, value] : options.settings) prefs->setString(key, value);
    SdlAudioDevice audio(log);
    SdlHaptics haptics(log);
    SdlSystemServices system(log, dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/");
    system.askForLessMotion = [] { return desktopAsksForLessMotion(currentMotionSources()); };
    system.opensScheme = [](const std::string& scheme) { return desktopOpensScheme(scheme); };
    OutboxShareSheet share(log, dataDir);
    JsonlAnalytics analytics(log, dataDir);
    SimulatedAdNetwork simulatedAds(log, options.ads);
    OffAdNetwork offAds;
    AdNetwork* ads = options.adsOff ? static_cast<AdNetwork*>(&offAds) : &simulatedAds;
    SdlRenderer* drawn = nullptr;  // the painter, once the window has one
    Scene* drawnScene = nullptr;
    // A capture draws the current frame afresh: the loop draws only frames that changed.
    SdlImaging imaging(log, [&] { return drawn; }, [&] { drawn->draw(*drawnScene); });
    Platform platform{prefs.get(), &audio, &haptics, &system, &imaging, &share, ads, &analytics};

    SDL_DisplayMode mode;
    int winH = 960;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) winH = std::clamp(mode.h * 85 / 100, 480, 1920);
    const int winW = winH * 9 / 16;
    // Drawn at the drawable's own pixels on a high-DPI screen (the camera
    // takes the renderer's output size), and scaled or turned textures
    // sampled smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("Quizzlewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window) SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
    SDL_Renderer* renderer = createWindowRenderer(window, log);
    if (!renderer) {
        std::fprintf(stderr, "quizzlewick: could not open a window (%s). Try --headless --play FILE.\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    int exitCode = 0;
    {
        Engine engine(log, platform, options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir);
        SdlRenderer painter(log, renderer, engine.loader().assetsDir());
        drawn = &painter;
        drawnScene = &engine.scene();
        if (!options.adsOff) simulatedAds.attach(engine.scene());
        registerGameComponents(engine.types());
        FrameLoop loop(engine);
        WindowEvents events(engine, loop, window, renderer);
        events.sizeCamera();
        if (LoadResult r = engine.loadScene(kMainScene); !r) {
            std::fprintf(stderr, "quizzlewick: the main scene could not be loaded: %s\n", r.error.c_str());
            exitCode = 1;
        }
        const ObjectId banner = makeUpsideDownNotice(engine.scene());
        const ObjectId notice = makeShareNotice(engine.scene());
        share.onDelivered = [&](const std::string& where) {
            GameObject* t = engine.scene().find("Notice/Text", notice);
            if (!t) return;
            t->get<Label>()->text = shareNoticeText(where);
            GameObject* n = engine.scene().get(notice);
            n->setActive(true);
            engine.scene().invoke(n->get<NoticeTimer>()->id(), "Hide", 4.0f);
        };
        SDL_Sensor* sensor = nullptr;
        for (int i = 0; i < SDL_NumSensors() && !sensor; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor = SDL_SensorOpen(i);

        // -------------------------------------------------------------------
        // [SECTION] events
        // -------------------------------------------------------------------
        bool running = exitCode == 0;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        auto clock = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
        std::FILE* frameLog = options.frameLog.empty() ? nullptr : std::fopen(options.frameLog.c_str(), "w");
        if (!options.frameLog.empty() && !frameLog) log.error("cannot write the frame log " + options.frameLog);
        auto present = [&] {
            SDL_RenderPresent(renderer);
            if (frameLog) {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch());
                std::fprintf(frameLog, "present %lld\n", static_cast<long long>(ns.count()));
                std::fflush(frameLog);
            }
        };
        auto draw = [&] { painter.draw(engine.scene()); };
        // What the browser page does alike is taken first; the rest is the window's own.
        auto handle = [&](const SDL_Event& e) {
            if (events.take(e)) return;
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_SENSORUPDATE: loop.inputArrived(); break;
                case SDL_MOUSEWHEEL: {
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                    int mx = 0, my = 0, ww = 1, wh = 1, ow = 1, oh = 1;
                    SDL_GetMouseState(&mx, &my);
                    SDL_GetWindowSize(window, &ww, &wh);
                    SDL_GetRendererOutputSize(renderer, &ow, &oh);
                    engine.nextInput().wheel += flip * e.wheel.preciseY;
                    engine.nextInput().wheelAt = {mx * float(ow) / std::max(1, ww), my * float(oh) / std::max(1, wh)};
                    loop.inputArrived();
                    break;
                }
                case SDL_KEYDOWN:
                    if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                        engine.nextInput().back = true;
                    else if (e.key.keysym.sym == SDLK_F12) {
                        // The game's own screenshot: read at the end of the next frame, once drawn.
                        ShareUpdated* sharer = nullptr;
                        engine.scene().walk([&](GameObject& o) {
                            if (!sharer) sharer = o.get<ShareUpdated>();
                            return !sharer;
                        });
                        if (sharer) sharer->Screenshot();
                        else log.warning("F12: the scene has no ShareUpdated to take the screenshot");
                        loop.pictureLost();
                    }
                    break;
                default: break;
            }
        };

        // The first screen is made and drawn while the window is still hidden:
        // the first picture anyone sees is the finished one, fonts and all.
        if (running) {
            loop.settle(kSettleLimit);
            loop.step(clock(), draw);
            present();
            SDL_ShowWindow(window);
            loop.pictureLost();
            // After the first picture, not before: nobody waits for the icon.
            if (SurfacePtr icon = renderAppIcon(log, engine.loader().assetsDir(), kIconSize)) SDL_SetWindowIcon(window, icon.get());
            if (options.quitAfterFirstFrame) {
                if (loop.step(clock(), draw)) present();
                running = false;
            }
        }

        while (running) {
            // ---------------------------------------------------------------
            // [SECTION] loop
            // Pitfalls: nothing runs while nothing can change: the loop sleeps
            // in SDL until the next due timer or an event, and a frame that
            // runs presents only a picture that differs from the last one.
            // ---------------------------------------------------------------
            const double wait = loop.timeout(clock());
            SDL_Event e;
            bool have = false;
            if (wait <= 0)
                have = SDL_PollEvent(&e) != 0;
            else if (wait == FrameLoop::kForever)
                have = SDL_WaitEvent(&e) != 0;
            else
                have = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000.0))) != 0;
            loop.wake(clock());
            while (have) {
                handle(e);
                have = SDL_PollEvent(&e) != 0;
            }
            if (!running) break;

            Vec3 g{0, events.upsideDownKey() ? 1.f : -1.f, 0};
            if (sensor && !events.upsideDownKey()) {
                float v[3] = {0, 0, 0};
                if (SDL_SensorGetData(sensor, v, 3) == 0) g = {v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY,
                                                               v[2] / SDL_STANDARD_GRAVITY};
            }
            engine.nextInput().acceleration = g;
            events.showUpsideDown(banner);

            if (loop.step(clock(), draw)) present();
            events.followFocus();
        }
        if (frameLog) std::fclose(frameLog);
        if (sensor) SDL_SensorClose(sensor);
        share.onDelivered = nullptr;  // it speaks of the scene that ends here
        drawn = nullptr;
        drawnScene = nullptr;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace qw
