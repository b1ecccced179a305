// The "off" ad network: as on a phone with no network, nothing ever loads, so
// placements show nothing and a rewarded video is never ready.
#pragma once

#include "platform/ads.h"

namespace qw {

class OffAdNetwork : public AdNetwork {
public:
    void initialize(const std::string&) override {}
    std::unique_ptr<BannerAd> createBanner(const std::string&, AdSize, AdPosition) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override;
    RewardedVideoAd& rewardedVideo() override { return video_; }

private:
    class Video : public RewardedVideoAd {
    public:
        void load(const AdRequest&, const std::string&) override {}
        bool isLoaded() const override { return false; }
        void show() override {}
    };
    Video video_;
};

}  // namespace qw
