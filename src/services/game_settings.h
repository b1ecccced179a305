// The settings of the game's outside services, read from assets/settings.json:
// the ad network's app id, ad units and test mode, the pacing of the
// interstitials, the store's web host and the privacy-policy page's address
// (none: the page shipped with the game). A missing or bad entry gives one log
// line naming the file and the entry, and its default.
#pragma once

#include <string>

#include "services/interstitial_pacing.h"

namespace qw {

class Log;
class Scene;

struct GameSettings {
    // The ad network's published test units, also the defaults of the configured ones.
    static constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";

    std::string adAppId = kTestAppId;
    std::string adBannerId = kTestBanner;
    std::string adRewardedVideoId = kTestRewarded;
    std::string onLoadingId = kTestInterstitial;
    std::string onGameCompleteId = kTestInterstitial;
    std::string onSettingsId = kTestInterstitial;
    bool testMode = true;
    PacingSettings interstitials;  // ads.interstitials.minIntervalSeconds, .solvesBeforeFirst
    std::string storeWebHost = "play.google.com";
    std::string privacyPolicyUrl;  // "" : the privacy policy shipped with the game
    int rateUsEvery = 3;           // the rate-us prompt follows every rateUsEvery-th puzzle solved
};

// `file` is the path of the settings file (for messages and reading).
GameSettings loadGameSettings(const std::string& file, Log& log);
// The settings resource (e.g. "settings") under the scene's assets folder.
GameSettings loadGameSettings(Scene& scene, const std::string& resource);

// The store's web page for an application: scheme://host/store/apps/details?id=ID,
// the id percent-encoded so that it cannot change the link.
std::string storePageUrl(const std::string& scheme, const std::string& host, const std::string& applicationId);
// A query value made safe for a link: everything but letters, digits and -._~ is %XX.
std::string percentEncode(const std::string& text);

}  // namespace qw
