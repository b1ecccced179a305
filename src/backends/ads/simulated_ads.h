// The "simulated" ad network: a test ad network inside the game, so the
// banner, the interstitials and the rewarded video work end to end without a
// vendor SDK. Loads answer after a latency of game time, filled at a given
// rate. Its ads are drawn in an overlay of their own over the game, each
// marked as a test ad: a slim banner strip at the bottom, an interstitial card
// with a countdown and then "Close ad", a rewarded-video card with a progress
// bar. Like a real SDK it answers loads (an empty one with onAdFailedToLoad)
// and raises the ads' events on its own worker thread; each frame waits for
// the worker to finish what fell due, so a run stays the same every time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/log.h"
#include "platform/ads.h"

namespace qw {

class Scene;

struct SimulatedAdSettings {
    double latency = 0.5;          // seconds of game time from a load to its answer
    double fillRate = 1.0;         // share of loads that bring an ad, 0..1
    double videoSeconds = 5;       // a rewarded video's length
    double countdownSeconds = 3;   // an interstitial's wait before "Close ad"
};

class SimulatedAdNetwork : public AdNetwork {
public:
    // The banner strip's height in reference pixels (a 1080 x 1920 screen);
    // the game keeps what the player needs above it.
    static constexpr float kBannerHeight = 100;

    explicit SimulatedAdNetwork(Log& log, SimulatedAdSettings settings = {});
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // The scene its ads are drawn in; it must outlive nothing of the network
    // but the ads drawn in it. The overlay is made at the first ad.
    void attach(Scene& scene);
    // Apply to loads answered from now on. Rates are clamped to 0..1, latencies to >= 0.
    void setFillRate(double rate);
    void setLatency(double seconds);
    const SimulatedAdSettings& settings() const { return settings_; }

    void initialize(const std::string& appId) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& rewardedVideo() override;

    // What was asked and what shows, for tests and scripts.
    const std::string& appId() const { return appId_; }
    const std::vector<std::string>& requestedUnits() const { return requested_; }  // each load's unit, in order
    bool bannerVisible() const;
    int cardsShowing() const;
    // Every card shown so far, in order, with the game times it came and went.
    struct ShownAd {
        bool video = false;
        double opened = 0;
        double closed = -1;  // still up
    };
    const std::vector<ShownAd>& shown() const;
    // A load is waiting for its answer or a card is up: the ads change by themselves.
    bool busy() const;

    // Once a frame, from the overlay (main thread): answers the loads that
    // fell due, moves the cards on and shows or hides the banner.
    void tick(double now);

    struct Impl;

private:
    Log& log_;
    SimulatedAdSettings settings_;
    std::string appId_;
    std::vector<std::string> requested_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qw
