// Ad network: a bottom banner, interstitials and the one shared rewarded
// video, as the ads facade asks for them. Everything is called on the main
// thread. Like a real ad SDK, a network may raise the ads' events (a load
// that brought nothing, a video watched, an ad closed) on a worker thread of
// its own: whoever subscribes must hand them to the main thread before
// touching the game.
#pragma once

#include <memory>
#include <string>

#include "engine/event.h"

namespace qw {

// What a rewarded video pays. The game grants hints only; a video for any
// other kind pays nothing. The values are the design's and stay as they are.
enum class RewardType { cash = 0, gold = 1, grenade = 2, hint = 3 };

// A plain ad request: built with no options set.
struct AdRequest {};

enum class AdSize { SmartBanner };  // full screen width, height chosen by the network
enum class AdPosition { Bottom };

class BannerAd {
public:
    virtual ~BannerAd() = default;
    // Once loaded the banner shows by itself, as an ad SDK's banner does.
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // The last load failed or the network had no ad to fill it. May be raised on the worker thread.
    Event<> onAdFailedToLoad;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded ad over the game; a shown ad is used up.
    virtual void show() = 0;
    // The last load failed or brought nothing. May be raised on the worker thread.
    Event<> onAdFailedToLoad;
    // The player left the shown ad. May be raised on the worker thread.
    Event<> onAdClosed;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Watched to the end. May be raised on the network's worker thread.
    Event<> onAdRewarded;
    // The player left the video, watched or not. May be raised on the worker thread.
    Event<> onAdClosed;
    // The last load failed or brought nothing. May be raised on the worker thread.
    Event<> onAdFailedToLoad;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The network's single shared rewarded-video object; lives as long as the network.
    virtual RewardedVideoAd& rewardedVideo() = 0;
    AdRequest buildRequest() const { return {}; }
};

}  // namespace qw
