/*
 * Hands out ads that do nothing. Each create call returns a new object, never null, whose load is
 * dropped; an interstitial keeps answering that it is not loaded, so callers need no special case.
 */
#include "backends/ads/off_ads.h"

namespace qw {

namespace {

class NoBanner : public BannerAd {
public:
    void load(const AdRequest&) override {}
    void show() override {}
    void hide() override {}
};

class NoInterstitial : public InterstitialAd {
public:
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};

}  // namespace

std::unique_ptr<BannerAd> OffAdNetwork::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<NoBanner>();
}

std::unique_ptr<InterstitialAd> OffAdNetwork::createInterstitial(const std::string&) {
    return std::make_unique<NoInterstitial>();
}

}  // namespace qw
