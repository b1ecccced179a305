// The ads facade against an ad network the test steers: start-up order, test
// units, the three interstitial slots, the rewarded video and its hand-over
// to the main thread, the banner and analytics.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/game_settings.h"
#include "services_fixture.h"

namespace qw {
namespace {

using test::Network;
using test::ServicesWorld;

TEST(AdsFacade, StartsTheNetworkThenAsksForEveryAdInOrder) {
    ServicesWorld w;
    w.facade(false);
    // The whole list is compared, so an added, missing or reordered call fails. Banner and
    // interstitials are each created and then loaded, while the video is created and asked for in
    // one call.
    EXPECT_EQ(w.fake.calls, (std::vector<std::string>{"initialize app-7", "banner my-banner", "load my-banner",
                                                       "interstitial my-next", "load my-next", "interstitial my-menu",
                                                       "load my-menu", "interstitial my-complete", "load my-complete",
                                                       "video my-video"}));
    EXPECT_EQ(AdsManager::instance, w.scene().getComponent<AdsManager>(w.scene().find("AdsManager")->id()));
}

// The configured units all start with "my-", so one call holding that text is enough to show that
// a real unit was used. Every placement is tried first, to cover requests made after start-up too.
TEST(AdsFacade, TestModeNeverUsesTheConfiguredUnits) {
    ServicesWorld w;
    AdsManager& ads = w.facade(true);
    ads.onLoading();
    ads.onSettingsScreen();
    ads.onGameComplete();
    ads.showRewardedVideo(RewardType::hint, 1);
    for (const std::string& call : w.fake.calls) EXPECT_EQ(call.find("my-"), std::string::npos) << call;
    EXPECT_EQ(ads.adBannerId, GameSettings::kTestBanner);
    EXPECT_EQ(ads.adRewardedVideoId, GameSettings::kTestRewarded);
    EXPECT_EQ(w.fake.last("interstitial")->unit, GameSettings::kTestInterstitial);
    EXPECT_EQ(w.fake.calls.front(), "initialize app-7");  // the app id is not a unit
}

// Placements with the pacing out of the way (no interval, no solves first).
constexpr PacingSettings kUnpaced{0, 0};

TEST(AdsFacade, AShownInterstitialMakesWayForANewAdWhenItClosesAndALoadStillOutIsNeverThrownAway) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false, kUnpaced);
    // Start-up creates the completion slot's ad last, which is why last() finds it here.
    auto first = w.fake.last("interstitial");  // the completion slot's
    first->loaded = true;
    ads.onGameComplete();
    EXPECT_EQ(first->shows, 0) << "nothing over the solve itself";
    ads.onLoading();
    EXPECT_EQ(first->shows, 1);
    EXPECT_TRUE(w.log.contains("AdsLogs_ShowingInterstital"));
    EXPECT_TRUE(ads.adOnScreen());

    // Closed: the ad is let go and the slot asks for its next one.
    first->interstitial->onAdClosed.raise();
    // The close is followed by a frame before anything is checked, since that is when the slot is
    // refilled.
    w.frames(1);
    EXPECT_FALSE(ads.adOnScreen());
    EXPECT_FALSE(first->alive);
    auto second = w.fake.last("interstitial");
    // A different object, not the old one loaded again: an interstitial is used for one showing,
    // then replaced.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->unit, "my-complete");
    EXPECT_EQ(second->loads, 1);

    // Still loading: the next break shows nothing and asks for nothing more.
    const size_t made = w.fake.ads.size();
    // The second ad is alive but has not loaded. Replacing it now would throw away a request that
    // may still be answered, so both the number of ads made and the ad itself must stay as they
    // are.
    ads.onGameComplete();
    ads.onLoading();
    EXPECT_EQ(w.fake.ads.size(), made);
    EXPECT_TRUE(second->alive);
    EXPECT_EQ(second->shows, 0);
    // Only a break that finds it loaded shows it.
    second->loaded = true;
    ads.onGameComplete();
    ads.onLoading();
    EXPECT_EQ(second->shows, 1);
}

TEST(AdsFacade, APlacementShowsItsOwnSlotAndLeavesTheOtherTwoAlone) {
    // Pairs a placement with the slot it should use. The pointer to member lets one loop read all
    // three slots of whichever facade the case has built.
    struct Case {
        const char* name;
        void (*place)(AdsManager&);
        std::unique_ptr<InterstitialAd> AdsManager::*slot;
    };
    const Case cases[] = {
        {"next", [](AdsManager& a) { a.onLoading(); }, &AdsManager::onLoadingInterstitialAd},
        {"menu", [](AdsManager& a) { a.onSettingsScreen(); }, &AdsManager::onSettingsInterstitialAd},
        {"complete", [](AdsManager& a) { a.onGameComplete(), a.onLoading(); }, &AdsManager::onGameCompleteInterstitialAd},
    };
    for (const Case& c : cases) {
        ServicesWorld w;
        AdsManager& ads = w.facade(false, kUnpaced);
        for (auto& ad : w.fake.ads) ad->loaded = true;
        std::vector<InterstitialAd*> before;
        // Plain pointers are enough, as they are only compared later to see whether a slot still
        // holds the same ad; the slots go on owning the ads.
        for (const Case& o : cases) before.push_back((ads.*o.slot).get());
        c.place(ads);
        for (size_t i = 0; i < 3; ++i) {
            // A shown ad leaves its slot at once, before it is closed, so the slot reads null here
            // and is filled again only after the close.
            if (cases[i].slot == c.slot) EXPECT_EQ((ads.*cases[i].slot).get(), nullptr) << c.name << ": shown, off the slot";
            else EXPECT_EQ((ads.*cases[i].slot).get(), before[i]) << c.name << " touched " << cases[i].name;
        }
        int shows = 0;
        for (auto& ad : w.fake.ads) {
            shows += ad->shows;
            if (ad->shows) {
                // The case names match the ends of the unit names: "menu" must have shown
                // "my-menu" and nothing else.
                EXPECT_EQ(ad->unit, std::string("my-") + c.name);
            }
        }
        EXPECT_EQ(shows, 1) << c.name;
    }
}

TEST(AdsFacade, ACompletedVideoRaisesOnceToEachSubscriberEvenWithASecondRequestBetween) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    std::vector<std::string> heard;
    // The entry holds the reward type as a number and the amount with six decimals, so a hint with
    // amount 1 reads "A 3 1.000000".
    ads.onRewardedVideoResult.add([&](RewardType t, float a) { heard.push_back("A " + std::to_string(int(t)) + " " + std::to_string(a)); });
    ads.onRewardedVideoResult.add([&](RewardType t, float a) { heard.push_back("B " + std::to_string(int(t)) + " " + std::to_string(a)); });
    w.fake.video.loaded = true;
    ads.showRewardedVideo(RewardType::hint, 1);
    EXPECT_EQ(w.fake.video.shows, 1);
    // The first show used up the loaded video. Had this request replaced the pending reward, the
    // subscribers would hear of 5 cash for a video watched for a hint.
    ads.showRewardedVideo(RewardType::cash, 5);  // nothing loaded: a request, the pending reward stays
    EXPECT_TRUE(w.log.contains("AdsLogs_RewardBasedVideoNotLoaded"));
    // Subscribing again on each request would raise one reward several times.
    EXPECT_EQ(w.fake.video.onAdRewarded.size(), 1u);  // subscribed once, however often asked
    w.fake.video.onAdRewarded.raise();
    EXPECT_TRUE(heard.empty());  // handed to the main thread's frame, not raised inside the callback
    w.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"A 3 1.000000", "B 3 1.000000"}));
    // The reward is handed over once; later frames must not raise it again.
    w.frames(3);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(AdsFacade, ACompletedVideoWithNoSubscriberChangesNothing) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    w.fake.video.loaded = true;
    ads.showRewardedVideo(RewardType::grenade, 2.5f);
    // A copy, taken after the show, so that whatever the reward itself sets off would appear as a
    // difference.
    const auto calls = w.fake.calls;
    w.fake.video.onAdRewarded.raise();
    w.frames(2);
    // The pending type and amount stay readable after the reward has been handled; handing it over
    // does not reset them.
    EXPECT_EQ(ads.pendingRewardType(), RewardType::grenade);
    EXPECT_EQ(ads.pendingRewardAmount(), 2.5f);
    EXPECT_EQ(w.fake.calls, calls);
    EXPECT_TRUE(w.analytics.events.empty());
    // The facade only announces a reward. It writes no hint count to the store, so adding to a
    // balance is up to the subscribers.
    EXPECT_TRUE(w.prefs.getString("HintKey", "none") == "none" && !w.prefs.hasKey("HintKey"));
}

TEST(AdsFacade, ARewardFromTheNetworksThreadReachesSubscribersOnTheMainThread) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> on;
    ads.onRewardedVideoResult.add([&](RewardType, float) { on.push_back(std::this_thread::get_id()); });
    w.fake.video.loaded = true;
    ads.showRewardedVideo(RewardType::hint, 1);
    // The raise runs on a second thread, as an ad network's callback may. Joining before the
    // checks means the event is fully queued and the vector is not read while another thread could
    // write to it.
    std::thread sdk([&] { w.fake.video.onAdRewarded.raise(); });
    sdk.join();
    EXPECT_TRUE(on.empty());
    w.frames(1);
    // The subscriber runs during the frame, so the thread id it records must be the one that
    // drives the frames.
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0], main);
}

TEST(AdsFacade, TheNextVideoIsAskedForWhenOneIsClosed) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    w.fake.video.loaded = true;
    ads.showRewardedVideo(RewardType::hint, 1);
    // This load is the one from start-up; showing the video asks for no other until it is closed.
    EXPECT_EQ(w.fake.video.loads, 1);
    w.fake.video.onAdClosed.raise();
    w.frames(1);
    EXPECT_EQ(w.fake.video.loads, 2);
    // The new request is out but unanswered, so there is still no video to offer.
    EXPECT_FALSE(ads.hasRewardedVideo());  // asking does not load
}

TEST(AdsFacade, BannerShowAndHideWriteTheirLines) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    // The same banner object is watched throughout: hiding and showing switch its flag and do not
    // make another banner.
    auto banner = w.fake.last("banner");
    ads.hideBanner();
    EXPECT_TRUE(banner->hidden);
    EXPECT_TRUE(w.log.contains("AdsLogs_HideBanner"));
    ads.showBanner();
    EXPECT_FALSE(banner->hidden);
    EXPECT_TRUE(w.log.contains("AdsLogs_ShowingBanner"));
}

// Event names go through byte for byte, with their odd spelling, outer spaces and tab, because a
// tidied name would count as a different event. An event without a parameter is recorded with an
// empty parameter name and 0.
TEST(AdsFacade, AnalyticsNamesPassUnchanged) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    ads.setEvent("RateUs Yes Presssed");
    ads.setEvent("CompletePuzzle", "Number", 4);
    ads.setEvent("  odd\tname  ");
    using E = RecordingAnalytics::Entry;
    EXPECT_EQ(w.analytics.events,
              (std::vector<E>{{"RateUs Yes Presssed", "", 0}, {"CompletePuzzle", "Number", 4}, {"  odd\tname  ", "", 0}}));
}

// With no network there are no ad objects at all, so each call here has to cope with a missing
// banner, interstitial or video.
TEST(AdsFacade, WithoutANetworkNothingLoadsAndNothingBreaks) {
    ServicesWorld w(Network::None);
    AdsManager& ads = w.facade(false);
    ads.onLoading();
    ads.onGameComplete();
    ads.showBanner();
    EXPECT_FALSE(ads.hasRewardedVideo());
    ads.showRewardedVideo(RewardType::hint, 1);
    EXPECT_EQ(ads.bannerView, nullptr);
}

TEST(AdsFacade, ASecondFacadeRemovesItsOwnObjectAndAsksForNothing) {
    ServicesWorld w;
    AdsManager& first = w.facade(false);
    // Taken once the first facade has made its start-up requests, so any call from the second
    // would raise the number.
    const size_t calls = w.fake.calls.size();
    w.facade(false);
    // The second facade's object is checked for only after a frame has run, which gives its
    // removal time to take effect.
    w.frames(1);
    EXPECT_EQ(AdsManager::instance, &first);
    EXPECT_EQ(w.fake.calls.size(), calls);
    int facades = 0;
    w.scene().walk([&](GameObject& o) {
        facades += o.get<AdsManager>() != nullptr;
        return true;
    });
    EXPECT_EQ(facades, 1);
}

TEST(AdsFacade, SettingsComeFromTheSettingsFile) {
    ServicesWorld w;
    GameObject& o = w.scene().create("AdsManager");
    // Built by hand and not through the fixture's facade(), so that the settings name keeps its
    // default and the file is really read.
    AdsManager& a = o.add<AdsManager>();  // settings: "settings", the game's file
    // The settings are read and the network is started here, so the fields and calls below mean
    // nothing before it.
    w.scene().runStarts();
    EXPECT_TRUE(a.testMode);
    EXPECT_EQ(w.fake.calls.front(), std::string("initialize ") + GameSettings::kTestAppId);
    EXPECT_EQ(a.onLoadingId, GameSettings::kTestInterstitial);
}

}  // namespace
}  // namespace qw
