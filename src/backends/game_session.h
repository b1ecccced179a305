// The game put together the one way every runtime starts it: the ad network
// asked for, the engine over the runtime's services, the game's components,
// the main scene and the notices over it, and the first screen settled before
// anyone sees it. A runtime picks its services and runs the frames.
#pragma once

#include <memory>
#include <string>

#include "backends/ads/off_ads.h"
#include "backends/ads/simulated_ads.h"
#include "backends/frame_loop.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/boot.h"
#include "platform/platform.h"

namespace qw {

struct SessionOptions {
    std::string assetsDir;  // "" : defaultAssetsDir()
    bool adsOff = false;    // the "off" ad network instead of the simulated one
    SimulatedAdSettings ads{};
};

class GameSession {
public:
    // Scene seconds the first screen may take to settle before it is shown
    // anyway (a puzzle that moves for ever never settles).
    static constexpr double kSettleLimit = 1.0;

    // `services` holds every service but the ad network, which the session
    // makes as `options` ask.
    GameSession(Log& log, const Platform& services, const SessionOptions& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Registers the game's components, loads `scene` and puts the notices
    // over it; the load's error, "" when it is on screen.
    std::string start(const std::string& scene = kMainScene);
    // Runs the first screen's frames until it is still (or kSettleLimit).
    void settle() { loop_.settle(kSettleLimit); }

    // Gravity of a phone held upright, or turned over by the U key, in g.
    static Vec3 heldGravity(bool turnedOver) { return {0, turnedOver ? 1.f : -1.f, 0}; }
    // Shows where a share went, for a runtime with no share sheet of its own.
    void showShareNotice(const std::string& where);
    // Shows, in the same place, that a share did not reach the outbox.
    void showNotSharedNotice(const std::string& why, bool noRoom);

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    FrameLoop& loop() { return loop_; }
    Platform& platform() { return platform_; }
    // The simulated ad network; null when the session has ads off.
    SimulatedAdNetwork* simulatedAds() { return simulatedAds_.get(); }
    ObjectId upsideDownNotice() const { return upsideDown_; }
    // The root of the scene start() loaded.
    ObjectId mainRoot() const { return mainRoot_; }

private:
    void showNotice(const std::string& text);

    std::unique_ptr<SimulatedAdNetwork> simulatedAds_;
    OffAdNetwork offAds_;
    Platform platform_;
    Engine engine_;
    FrameLoop loop_{engine_};
    ObjectId mainRoot_;
    ObjectId upsideDown_;
    ObjectId shareNotice_;
};

}  // namespace qw
