// Ads whose loads fail or come back empty are asked for again with a
// back-off of game time, each on its own; a press on Watch video asks at
// once; a second word of one answer changes nothing.
#include <gtest/gtest.h>

#include "services_fixture.h"

namespace qw {
namespace {

using test::ServicesWorld;

struct Kind {
    const char* name;
    const char* unit;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class BackOff : public testing::TestWithParam<Kind> {};

// The loads asked for the unit so far.
int loadsOf(ServicesWorld& w, const std::string& unit) {
    int n = 0;
    for (const auto& call : w.fake.calls) n += call == "load " + unit || call == "video " + unit;
    return n;
}

void fail(ServicesWorld& w, const std::string& unit) {
    if (unit == "my-video") {
        w.fake.video.onAdFailedToLoad.raise();
        return;
    }
    for (auto& ad : w.fake.ads) {
        if (ad->unit != unit || !ad->alive) continue;
        if (ad->banner) ad->banner->onAdFailedToLoad.raise();
        if (ad->interstitial) ad->interstitial->onAdFailedToLoad.raise();
    }
}

TEST_P(BackOff, AFailedLoadIsAskedAgainAfterTwoFourEightSecondsAndThenEveryMinuteAtMost) {
    const std::string unit = GetParam().unit;
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    ASSERT_EQ(loadsOf(w, unit), 1);
    int expected = 1;
    for (double wait : {2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
        fail(w, unit);
        w.frames(1);
        w.advance(wait - 0.05);
        EXPECT_EQ(loadsOf(w, unit), expected) << "not before " << wait << " s";
        w.advance(0.1);
        EXPECT_EQ(loadsOf(w, unit), ++expected) << "after " << wait << " s";
    }
    // Every other ad was asked for once, at start-up.
    for (const char* other : {"my-banner", "my-next", "my-menu", "my-complete", "my-video"})
        if (other != unit) {
            EXPECT_EQ(loadsOf(w, other), 1) << other;
        }
    (void)ads;
}

INSTANTIATE_TEST_SUITE_P(EachAd, BackOff,
                         testing::Values(Kind{"banner", "my-banner"}, Kind{"next", "my-next"}, Kind{"menu", "my-menu"},
                                         Kind{"complete", "my-complete"}, Kind{"video", "my-video"}));

TEST(AdRetry, ALoadThatBringsAnAdStartsTheBackOffOver) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    for (int i = 0; i < 3; ++i) {  // 2, 4, 8 s
        w.fake.video.onAdFailedToLoad.raise();
        w.advance(20);
    }
    ASSERT_EQ(w.fake.video.loads, 4);
    w.fake.video.loaded = true;
    w.frames(1);
    ads.showRewardedVideo(RewardType::hint, 1);
    w.fake.video.onAdClosed.raise();
    w.frames(1);
    ASSERT_EQ(w.fake.video.loads, 5) << "the next one after the close";
    w.fake.video.onAdFailedToLoad.raise();
    w.advance(2.1);
    EXPECT_EQ(w.fake.video.loads, 6) << "2 s again, not 16";
}

TEST(AdRetry, WatchVideoWithNoneReadyAsksAtOnceWhileABackOffWaits) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    w.fake.video.onAdFailedToLoad.raise();
    w.frames(1);
    ASSERT_EQ(w.fake.video.loads, 1);
    EXPECT_FALSE(ads.hasRewardedVideo());
    EXPECT_EQ(w.fake.video.loads, 2) << "asked at once";
    EXPECT_FALSE(ads.hasRewardedVideo());
    EXPECT_EQ(w.fake.video.loads, 2) << "one is on its way: not thrown away";
    w.advance(3);  // the back-off that was waiting was taken over by the press
    EXPECT_EQ(w.fake.video.loads, 2);
}

TEST(AdRetry, TwoWordsOfOneFailedLoadAskAgainOnce) {
    ServicesWorld w;
    w.facade(false);
    fail(w, "my-menu");
    fail(w, "my-menu");
    w.frames(1);
    w.advance(2.1);
    EXPECT_EQ(loadsOf(w, "my-menu"), 2);
    w.advance(10);
    EXPECT_EQ(loadsOf(w, "my-menu"), 2) << "the second word was for a load already answered";
}

TEST(AdRetry, WithTheNetworkFillingAgainTheBannerComesBackOnItsOwn) {
    ServicesWorld w(test::Network::Simulated);
    w.simulated.setFillRate(0);
    w.facade(true);
    w.advance(1);
    EXPECT_FALSE(w.simulated.bannerVisible());
    w.simulated.setFillRate(1);
    w.advance(2.1);  // asked again 2 s after the empty answer, answered 0.5 s later
    EXPECT_TRUE(w.simulated.bannerVisible());
}

}  // namespace
}  // namespace qw
