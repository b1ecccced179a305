// The headless runtime: the real engine and game on a manual clock of fixed
// frames (1/120 s), with scripted touches, tilt and typing, an in-memory (or
// --data-dir) store, recorders for sounds, haptics, URLs, shares and
// analytics, and the simulated ad network (or none). It draws only when asked
// for a screenshot or a screen capture, through SDL's offscreen driver.
#pragma once

#include <memory>
#include <string>

#include "backends/ads/simulated_ads.h"
#include "backends/game_session.h"
#include "backends/headless/headless_system.h"
#include "backends/headless/recording_analytics.h"
#include "backends/headless/recording_audio.h"
#include "backends/headless/recording_haptics.h"
#include "backends/headless/recording_share.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace qw {

class SdlRenderer;

struct HeadlessOptions {
    std::string assetsDir;  // "" : the source tree's assets
    std::string dataDir;    // "" : a fresh temporary folder and an in-memory store
    bool quiet = true;      // keep debug lines off stderr
    bool adsOff = false;    // the "off" ad network instead of the simulated one
    SimulatedAdSettings ads{};
};

class HeadlessRuntime {
public:
    static constexpr float kFrame = 1.0f / 120.0f;
    // The screen is the camera's reference canvas, one pixel per reference pixel.
    static constexpr int kWidth = static_cast<int>(Camera::kReferenceWidth);
    static constexpr int kHeight = static_cast<int>(Camera::kReferenceHeight);

    explicit HeadlessRuntime(HeadlessOptions options = {});
    ~HeadlessRuntime();
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    // Registers the game's components and loads a scene; "" when it loaded.
    std::string boot(const std::string& scene = "scenes/main");

    void frames(int n = 1);
    // Whole frames covering `seconds`.
    void advance(double seconds);
    void down(int finger, Vec2 screen) { engine().touches().down(finger, screen); }
    void move(int finger, Vec2 screen) { engine().touches().move(finger, screen); }
    void up(int finger, Vec2 screen) { engine().touches().up(finger, screen); }
    // Down for one frame, then up, then one more frame so the press lands.
    void tap(Vec2 screen);
    void tilt(Vec3 g) { engine().nextInput().acceleration = g; }
    void type(const std::string& text) { engine().nextInput().typedText += text; }
    void enter() { engine().nextInput().enter = true; }
    // Draws the current state and writes a PNG; false with a log line if it fails.
    bool screenshot(const std::string& path);

    Engine& engine() { return session_.engine(); }
    Scene& scene() { return session_.scene(); }
    Log& log() { return log_; }
    PreferenceStore& prefs() { return *prefs_; }
    RecordingAudioDevice& audio() { return audio_; }
    RecordingHaptics& haptics() { return haptics_; }
    HeadlessSystemServices& system() { return *system_; }
    RecordingShareSheet& share() { return share_; }
    RecordingAnalytics& analytics() { return analytics_; }
    // The simulated ad network; null when the run has ads off.
    SimulatedAdNetwork* simulatedAds() { return session_.simulatedAds(); }
    const std::string& dataDir() const { return dataDir_; }
    // Not empty when another game holds the data folder: nothing may be played.
    const std::string& refusal() const { return refusal_; }

private:
    bool ensureRenderer();

    Log log_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::string refusal_;
    std::unique_ptr<PreferenceStore> prefs_;
    RecordingAudioDevice audio_;
    RecordingHaptics haptics_;
    std::unique_ptr<HeadlessSystemServices> system_;
    RecordingShareSheet share_;
    RecordingAnalytics analytics_;
    std::unique_ptr<Imaging> imaging_;
    GameSession session_;
    struct Video;
    std::unique_ptr<Video> video_;
};

}  // namespace qw
