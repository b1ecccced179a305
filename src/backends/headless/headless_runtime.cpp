/*
 * Wires the recording devices, a preference store and the game session together, then steps them
 * by hand. Each frame moves the clock and audio before the engine, and nothing is drawn until a
 * screenshot or an imaging call makes ensureRenderer build the SDL side.
 */
#include "backends/headless/headless_runtime.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backends/headless/memory_store.h"
#include "backends/sdl/sdl_imaging.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/store/sqlite_store.h"

namespace qw {

// mkdtemp rewrites the X's in place, so the pattern becomes the new folder's path; "" means it
// could not be made.
static std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quizzlewick-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Torn down in reverse order of making: the painter before the renderer it was given, SDL's video
// last.
struct HeadlessRuntime::Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> painter;
    ~Video() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Members are built in the header's order, not this list's. The imaging callbacks reach session_
// and video_, which are built later, so they may run only once construction is over.
HeadlessRuntime::HeadlessRuntime(HeadlessOptions options)
    : dataDir_(options.dataDir.empty() ? makeTempDir() : options.dataDir),
      ownsDataDir_(options.dataDir.empty()),
      prefs_(options.dataDir.empty() ? std::unique_ptr<PreferenceStore>(std::make_unique<MemoryPreferenceStore>())
                                     : std::unique_ptr<PreferenceStore>(SqlitePreferenceStore::open(options.dataDir, log_))),
      system_(std::make_unique<HeadlessSystemServices>(dataDir_.empty() ? std::string("/tmp/") : dataDir_ + "/")),
      imaging_(std::make_unique<SdlImaging>(
          log_, [this]() -> SdlRenderer* { return ensureRenderer() ? video_->painter.get() : nullptr; },
          [this] { video_->painter->draw(scene()); })),
      session_(log_, {prefs_.get(), &audio_, &haptics_, system_.get(), imaging_.get(), &share_, nullptr, &analytics_},
               {options.assetsDir, options.adsOff, options.ads}) {
    log_.setEchoLevel(options.quiet ? LogLevel::Warning : LogLevel::Debug);
    system_->log = &log_;
    if (auto* store = dynamic_cast<SqlitePreferenceStore*>(prefs_.get()); store && store->refused())
        refusal_ = store->refusal();
    scene().camera().setScreenSize(kWidth, kHeight);
}

HeadlessRuntime::~HeadlessRuntime() {
    // A folder the caller named is left alone; only the temporary one is deleted, and a failure to
    // delete it is ignored.
    video_.reset();
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

std::string HeadlessRuntime::boot(const std::string& scene) { return session_.start(scene); }

void HeadlessRuntime::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Clock and audio go first, so the engine's frame sees the new time and which sounds have
        // ended.
        system_->advance(kFrame);
        audio_.advance(kFrame);
        engine().frame(kFrame);
    }
}

void HeadlessRuntime::advance(double seconds) {
    // 0.01 s is 1.2 frames and becomes 2; the small subtraction keeps rounding error on an exact
    // multiple from adding a frame.
    frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
}

void HeadlessRuntime::tap(Vec2 screen) {
    down(0, screen);
    frames(1);
    up(0, screen);
    frames(1);
}

bool HeadlessRuntime::ensureRenderer() {
    // A Video without a painter marks an earlier failure, which is not retried.
    if (video_) return video_->painter != nullptr;
    video_ = std::make_unique<Video>();
    // Both hints must be set before the video subsystem starts and the window is made.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The window's pixels stay in memory: no hidden GL context behind the
    // software renderer (its driver also leaks what it allocates).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_.error(std::string("headless rendering unavailable: ") + SDL_GetError());
        return false;
    }
    video_->window = SDL_CreateWindow("quizzlewick", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (video_->window) video_->renderer = SDL_CreateRenderer(video_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!video_->renderer) {
        log_.error(std::string("headless renderer could not be created: ") + SDL_GetError());
        return false;
    }
    video_->painter = std::make_unique<SdlRenderer>(log_, video_->renderer, engine().loader().assetsDir());
    return true;
}

bool HeadlessRuntime::screenshot(const std::string& path) {
    if (!ensureRenderer()) return false;
    video_->painter->draw(scene());
    return video_->painter->savePng(path);
}

}  // namespace qw
