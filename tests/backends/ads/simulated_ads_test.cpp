// The simulated ad network: loads answer after their latency at the fill
// rate, on the network's own thread; the banner strip, the interstitial's
// countdown and the rewarded video's bar; and the whole road through the
// ads facade to a reward on the main thread, twice in one run.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../../services/services_fixture.h"
#include "backends/ads/off_ads.h"
#include "engine/ui/events.h"

namespace qw {
namespace {

using test::Network;
using test::ServicesWorld;

// Goes through the whole scene and keeps overwriting its result, so of two buttons with one name
// the last visited is returned, and nullptr when there is none. The second argument lets the walk
// reach inactive objects too: the interstitial's test finds its close button here while the
// countdown still hides it.
Button* buttonNamed(Scene& scene, const std::string& name) {
    Button* found = nullptr;
    scene.walk([&](GameObject& o) {
        if (auto* b = o.get<Button>(); b && accessibleName(o) == name) found = b;
        return true;
    }, true);
    return found;
}

// The label's whole text has to match, not a part of it, and a label that is there but not visible
// does not count.
bool showsText(Scene& scene, const std::string& text) {
    bool found = false;
    scene.walk([&](GameObject& o) {
        if (auto* l = o.get<Label>(); l && l->text == text && isVisible(scene, o)) found = true;
        return true;
    });
    return found;
}

// Fill rates of 1 and 0 leave nothing to chance, so each case has one right answer. With a latency
// of 0.5 s the ad is looked at after 0.45 s, when neither case may be loaded, and after 0.55 s,
// when only the full one is.
TEST(SimulatedAds, ALoadAnswersAfterItsLatencyAtTheFillRate) {
    struct Case {
        const char* name;
        double fill;
        bool loads;
    };
    for (const Case c : {Case{"full", 1.0, true}, Case{"empty", 0.0, false}}) {
        ServicesWorld w(Network::Simulated);
        w.simulated.setFillRate(c.fill);
        w.simulated.setLatency(0.5);
        auto ad = w.simulated.createInterstitial("unit");
        ad->load(w.simulated.buildRequest());
        w.advance(0.45);
        EXPECT_FALSE(ad->isLoaded()) << c.name;
        w.advance(0.1);
        EXPECT_EQ(ad->isLoaded(), c.loads) << c.name;
        // The unit is recorded as asked for even when the load came back empty. Each case builds
        // its own world, so the list holds this one request.
        EXPECT_EQ(w.simulated.requestedUnits(), std::vector<std::string>{"unit"});
    }
}

TEST(SimulatedAds, RatesAndLatenciesOutsideTheirRangeAreClamped) {
    ServicesWorld w(Network::Simulated);
    w.simulated.setFillRate(7);
    w.simulated.setLatency(-3);
    EXPECT_EQ(w.simulated.settings().fillRate, 1.0);
    EXPECT_EQ(w.simulated.settings().latency, 0.0);
}

// The second load goes out at 0.3 s and is due at 0.8 s. At 0.6 s the first answer would already
// have come, so an ad that is loaded there has taken the stale one; at 0.9 s the second has
// arrived.
TEST(SimulatedAds, AReloadDropsTheAnswerStillInFlight) {
    ServicesWorld w(Network::Simulated);
    auto ad = w.simulated.createInterstitial("unit");
    ad->load(w.simulated.buildRequest());
    w.advance(0.3);
    ad->load(w.simulated.buildRequest());  // the first answer, due at 0.5 s, no longer counts
    w.advance(0.3);
    EXPECT_FALSE(ad->isLoaded());
    w.advance(0.3);
    EXPECT_TRUE(ad->isLoaded());
    ad.reset();  // an ad dropped while loading is simply forgotten
    auto other = w.simulated.createInterstitial("unit");
    other->load(w.simulated.buildRequest());
    w.advance(0.6);
    EXPECT_TRUE(other->isLoaded());
}

TEST(SimulatedAds, ALoadedBannerIsATestStripAtTheBottomUntilHidden) {
    ServicesWorld w(Network::Simulated);
    auto banner = w.simulated.createBanner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner->load(w.simulated.buildRequest());
    w.advance(0.3);
    EXPECT_FALSE(w.simulated.bannerVisible());
    w.advance(0.3);
    ASSERT_TRUE(w.simulated.bannerVisible());
    EXPECT_TRUE(showsText(w.scene(), "Test ad"));
    GameObject* strip = w.scene().find("AdNetwork/TestBanner");
    ASSERT_NE(strip, nullptr);
    // Corner 0 is a bottom corner and corner 2 a top one, so their difference in y is the strip's
    // height.
    Vec2 corners[4];
    worldCorners(*strip, corners);
    EXPECT_FLOAT_EQ(corners[0].y, -960.f);  // the bottom edge of the screen
    EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, SimulatedAdNetwork::kBannerHeight);
    // A frame is run after hide, show and reset before looking, so what is checked is that the
    // change is there by the next frame. A hidden banner keeps its ad: show brings it back without
    // another load.
    banner->hide();
    w.frames(1);
    EXPECT_FALSE(w.simulated.bannerVisible());
    banner->show();
    w.frames(1);
    EXPECT_TRUE(w.simulated.bannerVisible());
    // The strip belongs to the banner object: destroying that takes the strip out of the scene.
    banner.reset();
    w.frames(1);
    EXPECT_EQ(w.scene().find("AdNetwork/TestBanner"), nullptr);
}

TEST(SimulatedAds, AnInterstitialCountsDownThenLetsGo) {
    ServicesWorld w(Network::Simulated);
    auto ad = w.simulated.createInterstitial("unit");
    ad->show();  // not loaded: nothing
    EXPECT_EQ(w.simulated.cardsShowing(), 0);
    ad->load(w.simulated.buildRequest());
    w.advance(0.6);
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // used up
    EXPECT_EQ(w.simulated.cardsShowing(), 1);
    w.frames(1);
    EXPECT_TRUE(showsText(w.scene(), "Close in 3"));
    // The button exists from the start but is inactive, which is why the lookup has to see
    // inactive objects. After 3 more seconds the countdown is over and the same name leads to an
    // active button.
    Button* waiting = buttonNamed(w.scene(), "Close ad");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->gameObject().activeInHierarchy());
    w.advance(3.0);
    Button* close = buttonNamed(w.scene(), "Close ad");
    ASSERT_TRUE(close && close->gameObject().activeInHierarchy());
    close->press();
    w.frames(1);
    EXPECT_EQ(w.simulated.cardsShowing(), 0);
    EXPECT_EQ(w.scene().find("AdNetwork/TestInterstitial"), nullptr);
}

// The video's reward falls due between 4.9 s and 5.1 s after show. At 4.9 s the bar still says 1
// s, since the tenth left is rounded up, and nothing is earned yet; the next 0.2 s bring the
// reward.
TEST(SimulatedAds, AWatchedVideoRaisesItsRewardOnTheNetworksThread) {
    ServicesWorld w(Network::Simulated);
    RewardedVideoAd& video = w.simulated.rewardedVideo();
    const std::thread::id main = std::this_thread::get_id();
    // These are atomic because the reward's handler writes them on the network's thread while the
    // test reads them on the main one.
    std::atomic<int> rewarded{0}, closed{0};
    // Starts true and is only ever and-ed, so a single call on the main thread makes it false for
    // good. It would also stay true if no call came, so it means something only beside the count
    // of 1.
    std::atomic<bool> offMain{true};
    video.onAdRewarded.add([&] {
        offMain = offMain && std::this_thread::get_id() != main;
        ++rewarded;
    });
    video.onAdClosed.add([&] { ++closed; });
    video.load(w.simulated.buildRequest(), "video-unit");
    w.advance(0.6);
    ASSERT_TRUE(video.isLoaded());
    video.show();
    w.advance(4.9);
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(showsText(w.scene(), "Reward in 1 s"));
    w.advance(0.2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(showsText(w.scene(), "Reward earned"));
    w.advance(2);
    EXPECT_EQ(rewarded, 1);  // once per video
    buttonNamed(w.scene(), "Close ad")->press();
    // Checked with no frame in between: the close has been told by the time press returns.
    EXPECT_EQ(closed, 1);
}

TEST(SimulatedAds, AVideoClosedBeforeItsEndEarnsNothing) {
    ServicesWorld w(Network::Simulated);
    RewardedVideoAd& video = w.simulated.rewardedVideo();
    int rewarded = 0, closed = 0;
    video.onAdRewarded.add([&] { ++rewarded; });
    video.onAdClosed.add([&] { ++closed; });
    video.load(w.simulated.buildRequest(), "video-unit");
    w.advance(0.6);
    video.show();
    w.advance(2);
    buttonNamed(w.scene(), "Close ad")->press();
    // Brings the clock to 7 s after the opening, well past the 5 s at which a full video pays, so
    // a reward that was merely late would be caught.
    w.advance(5);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
}

TEST(SimulatedAds, ThroughTheFacadeTwoVideosInOneRunEachRewardOnce) {
    ServicesWorld w(Network::Simulated);
    AdsManager& ads = w.facade(true);
    const std::thread::id main = std::this_thread::get_id();
    int heard = 0;
    bool onMain = true;
    ads.onRewardedVideoResult.add([&](RewardType t, float amount) {
        onMain = onMain && std::this_thread::get_id() == main;
        // Adds 1 only when both the type and the amount are those asked for, so a reward with
        // wrong contents leaves the count short.
        heard += t == RewardType::hint && amount == 1.f;
    });
    for (int round = 1; round <= 2; ++round) {
        // The test itself never calls load: the facade has to have asked for the video, and for
        // the next one once the first is closed. The 0.6 s let that answer arrive.
        w.advance(0.6);
        ASSERT_TRUE(ads.hasRewardedVideo()) << round;
        ads.showRewardedVideo(RewardType::hint, 1);
        w.advance(5.2);
        // The count is 1 after the first video and 2 after the second. A reward lost in the second
        // round, or one delivered twice, breaks the equality.
        EXPECT_EQ(heard, round);
        buttonNamed(w.scene(), "Close ad")->press();
        w.frames(1);
    }
    EXPECT_TRUE(onMain);
    EXPECT_EQ(w.simulated.appId(), "app-7");
}

TEST(SimulatedAds, AnEmptyLoadSaysSoFromTheNetworksThreadAndAFullOneSaysNothing) {
    struct Case {
        const char* name;
        double fill;
        int failures;
    };
    for (const Case c : {Case{"empty", 0.0, 1}, Case{"full", 1.0, 0}}) {
        ServicesWorld w(Network::Simulated);
        w.simulated.setFillRate(c.fill);
        const std::thread::id main = std::this_thread::get_id();
        std::atomic<int> failed{0};
        std::atomic<bool> offMain{true};
        // One handler serves all three ads, so the count is their sum: 3 failures when the network
        // is empty, 0 when it is full.
        auto counted = [&] {
            offMain = offMain && std::this_thread::get_id() != main;
            ++failed;
        };
        auto banner = w.simulated.createBanner("b", AdSize::SmartBanner, AdPosition::Bottom);
        auto ad = w.simulated.createInterstitial("i");
        RewardedVideoAd& video = w.simulated.rewardedVideo();
        banner->onAdFailedToLoad.add(counted);
        ad->onAdFailedToLoad.add(counted);
        video.onAdFailedToLoad.add(counted);
        banner->load(w.simulated.buildRequest());
        ad->load(w.simulated.buildRequest());
        video.load(w.simulated.buildRequest(), "v");
        w.advance(0.45);
        EXPECT_EQ(failed, 0) << c.name << ": not before the answer";
        w.advance(0.1);
        EXPECT_EQ(failed, 3 * c.failures) << c.name;
        EXPECT_TRUE(offMain) << c.name;
        // An ad dropped while its load is out hears nothing more.
        ad->load(w.simulated.buildRequest());
        ad.reset();
        // Goes past the 0.5 s at which the dropped ad's answer was due. In the empty case a
        // handler still called would make the count 4.
        w.advance(0.6);
        EXPECT_EQ(failed, 3 * c.failures) << c.name;
    }
}

TEST(SimulatedAds, AClosedInterstitialSaysSoAndEveryCardIsKeptWithItsTimes) {
    ServicesWorld w(Network::Simulated);
    auto ad = w.simulated.createInterstitial("i");
    std::atomic<int> closed{0};
    ad->onAdClosed.add([&] { ++closed; });
    ad->load(w.simulated.buildRequest());
    w.advance(0.6);
    // Taken just before show, with no frame between, so the card's opening time must equal it; the
    // same holds for the closing time and the press below.
    const double opened = w.scene().time();
    ad->show();
    ASSERT_EQ(w.simulated.shown().size(), 1u);
    EXPECT_FALSE(w.simulated.shown()[0].video);
    EXPECT_DOUBLE_EQ(w.simulated.shown()[0].opened, opened);
    // A negative closing time marks a card that is still showing.
    EXPECT_LT(w.simulated.shown()[0].closed, 0) << "still up";
    w.advance(3.1);
    // The countdown has run out after 3.1 s, yet the ad does not close by itself: only the press
    // does that.
    EXPECT_EQ(closed, 0);
    buttonNamed(w.scene(), "Close ad")->press();
    EXPECT_EQ(closed, 1);
    EXPECT_DOUBLE_EQ(w.simulated.shown()[0].closed, w.scene().time());
    RewardedVideoAd& video = w.simulated.rewardedVideo();
    video.load(w.simulated.buildRequest(), "v");
    w.advance(0.6);
    video.show();
    // Cards are kept in the order they opened, and a closed one stays in the list, so the video is
    // the second entry.
    ASSERT_EQ(w.simulated.shown().size(), 2u);
    EXPECT_TRUE(w.simulated.shown()[1].video);
    EXPECT_EQ(closed, 1) << "the video's close is its own";
}

// The answer is looked at right after load, with no clock to advance. The two show calls at the
// end have no result to check: they only have to return with nothing loaded.
TEST(OffAds, NothingEverLoads) {
    OffAdNetwork off;
    auto ad = off.createInterstitial("unit");
    ad->load(off.buildRequest());
    off.rewardedVideo().load(off.buildRequest(), "unit");
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(off.rewardedVideo().isLoaded());
    off.rewardedVideo().show();
    ad->show();
}

}  // namespace
}  // namespace qw
