// The interstitials through the facade: they come only at breaks and as the
// pacing allows (solves, the interval in game time, kept in the store), and
// an ad and a dialog never share the screen.
#include <gtest/gtest.h>

#include "platform/prefs_keys.h"
#include "services_fixture.h"

namespace qw {
namespace {

using test::ServicesWorld;

// Marks puzzles 1 to count as completed directly in the store. The tests call it before making the
// facade, so the number of solves is settled before any break is reached.
void solve(ServicesWorld& w, int count) {
    for (int n = 1; n <= count; ++n) w.prefs.setInt(keys::completed(n), 1);
}

// Sums over every interstitial the fake has handed out, closed ones included, so the result only
// grows: a second ad shown after the first has gone gives 2, not 1.
int shows(ServicesWorld& w) {
    int n = 0;
    for (auto& ad : w.fake.ads) n += ad->kind == "interstitial" ? ad->shows : 0;
    return n;
}

// Only ads alive at the moment of the call are marked. An ad asked for later, such as the one that
// replaces a closed one, starts unloaded and needs another call.
void loadAll(ServicesWorld& w) {
    for (auto& ad : w.fake.ads)
        if (ad->alive) ad->loaded = true;
}

// Closes whichever interstitial is up, as the player would.
void closeShown(ServicesWorld& w) {
    // The list also holds the banner, which has no interstitial to raise the event on, so the
    // pointer is checked first.
    for (auto& ad : w.fake.ads)
        if (ad->interstitial && ad->shows) ad->interstitial->onAdClosed.raise();
    // The frame lets the facade act on the close, so that the old ad is let go and its slot has
    // asked again before the test goes on.
    w.frames(1);
}

TEST(AdBreaks, NothingShowsAtTheSolveItselfOnlyWhenThePlayerGoesOn) {
    ServicesWorld w;
    solve(w, 5);
    AdsManager& ads = w.facade(false);
    loadAll(w);
    ads.onGameComplete();
    w.advance(8);  // the tick, the reveal, the confetti
    EXPECT_EQ(shows(w), 0);
    EXPECT_FALSE(ads.adOnScreen());
    ads.onLoading();
    EXPECT_EQ(shows(w), 1);
    EXPECT_EQ(w.fake.last("interstitial")->unit, "my-complete") << "the solve's own slot goes first";
}

TEST(AdBreaks, NoneBeforeTheThirdSolveOfAFreshInstall) {
    // Each count gets a world of its own, so no interval left by an earlier ad can be what holds
    // this one back: 0, 1 and 2 solves show nothing, 3 and 4 show one ad.
    for (int solved = 0; solved <= 4; ++solved) {
        ServicesWorld w;
        solve(w, solved);
        AdsManager& ads = w.facade(false);
        loadAll(w);
        ads.onGameComplete();
        ads.onLoading();
        ads.onSettingsScreen();  // a break of its own, but this one has had its ad if it could
        // Nobody closes the ad that onLoading brought up, so the settings break adds none and the
        // sum stays at 1.
        EXPECT_EQ(shows(w), solved >= 3 ? 1 : 0) << solved << " solved";
        EXPECT_EQ(w.log.contains("AdsLogs_InterstitialHeldBack, too few puzzles solved yet"), solved < 3) << solved;
    }
}

TEST(AdBreaks, TheNextOneWaitsNinetySecondsOfPlayAfterTheLastClosed) {
    ServicesWorld w;
    solve(w, 3);
    AdsManager& ads = w.facade(false);
    loadAll(w);
    ads.onSettingsScreen();
    ASSERT_EQ(shows(w), 1);
    w.advance(20);  // the ad's own time is not counted
    closeShown(w);
    // The closed ad's replacement arrives unloaded. Loading it here leaves the interval as the
    // only thing that can hold the next break back.
    loadAll(w);
    // Counting starts at the close: 89.5 s is just short of the 90 needed, and the 0.6 s added
    // further down makes 90.1.
    w.advance(89.5);
    ads.onSettingsScreen();
    ads.onGameComplete();
    ads.onLoading();
    EXPECT_EQ(shows(w), 1) << "too soon";
    EXPECT_TRUE(w.log.contains("AdsLogs_InterstitialHeldBack, too soon after the last one"));
    w.advance(0.6);
    ads.onSettingsScreen();
    EXPECT_EQ(shows(w), 2);
}

TEST(AdBreaks, ThePlayCountedIsKeptInTheStoreForTheNextRun) {
    int kept = 0;
    {
        ServicesWorld w;
        solve(w, 3);
        AdsManager& ads = w.facade(false);
        loadAll(w);
        ads.onSettingsScreen();
        closeShown(w);
        // The default of -1 tells a stored 0 from a missing key: the first interstitial must have
        // written the count.
        EXPECT_EQ(w.prefs.getInt(keys::kPlaySinceInterstitial, -1), 0);
        w.advance(30.5);
        kept = w.prefs.getInt(keys::kPlaySinceInterstitial, -1);
        // Whole seconds are stored, so 30.5 s of play reads back as 30.
        EXPECT_EQ(kept, 30);
        w.advance(200);
        EXPECT_EQ(w.prefs.getInt(keys::kPlaySinceInterstitial, -1), 90) << "counted up to the interval";
    }
    // The earlier world has been destroyed by now; only the number in kept passes from one run to
    // the other.
    ServicesWorld w;  // the next run, 30 s into the interval
    solve(w, 3);
    w.prefs.setInt(keys::kPlaySinceInterstitial, kept);
    AdsManager& ads = w.facade(false);
    loadAll(w);
    // 30 stored and 59.5 played make 89.5, still under 90; the next 0.6 s takes it to 90.1.
    w.advance(59.5);
    ads.onSettingsScreen();
    EXPECT_EQ(shows(w), 0);
    w.advance(0.6);
    ads.onSettingsScreen();
    EXPECT_EQ(shows(w), 1);
}

// A missing key stands for no interstitial so far, which is why the first one has no interval to
// wait out once the solves are there.
TEST(AdBreaks, AFreshInstallWritesNothingUntilItsFirstInterstitial) {
    ServicesWorld w;
    w.facade(false);
    w.advance(5);
    EXPECT_FALSE(w.prefs.hasKey(keys::kPlaySinceInterstitial));
}

TEST(AdBreaks, ADialogAskedForUnderAnAdWaitsUntilTheAdHasClosed) {
    ServicesWorld w;
    solve(w, 3);
    AdsManager& ads = w.facade(false);
    loadAll(w);
    ads.onSettingsScreen();
    ASSERT_TRUE(ads.adOnScreen());
    ads.showDialogBox("AddHints", "Hint..!", "You have received 1 hint", "OK", "");
    ads.showRateUsDialog();
    // Time alone does not release the waiting dialogs; they appear only after the close below.
    w.advance(2);
    EXPECT_TRUE(w.dialogs().empty());
    closeShown(w);
    ASSERT_EQ(w.dialogs().size(), 2u);
    EXPECT_EQ(w.dialogs()[0]->gameObject().name, "AddHints") << "in the order asked";
    EXPECT_EQ(w.dialogs()[1]->gameObject().name, "RateUs");
    EXPECT_EQ(w.text(w.dialogs()[0]->description), "You have received 1 hint");
}

TEST(AdBreaks, ADialogUnderTheRewardedVideoWaitsForItToo) {
    ServicesWorld w;
    AdsManager& ads = w.facade(false);
    w.fake.video.loaded = true;
    ads.showRewardedVideo(RewardType::hint, 1);
    ads.showDialogBox("AddHints", "Hint..!", "You have received 1 hint", "OK", "");
    // The video counts as on screen until its close event has been raised and a frame has run, so
    // these two frames bring no dialog.
    w.frames(2);
    EXPECT_TRUE(w.dialogs().empty());
    w.fake.video.onAdClosed.raise();
    w.frames(1);
    EXPECT_EQ(w.dialogs().size(), 1u);
}

TEST(AdBreaks, NoInterstitialComesOverADialogOrOneOnItsWay) {
    ServicesWorld w;
    solve(w, 3);
    AdsManager& ads = w.facade(false);
    loadAll(w);
    ads.showDialogBox("AddHints", "Hint..!", "You have received 1 hint", "OK", "");
    // No frame has run since the dialog was asked for, yet it already blocks the ad.
    ads.onSettingsScreen();
    EXPECT_EQ(shows(w), 0);
    EXPECT_TRUE(w.log.contains("AdsLogs_InterstitialHeldBack, an ad or a dialog is up"));
    w.dialogs()[0]->onPressingPositiveButton();  // closing: it no longer counts
    ads.onSettingsScreen();
    EXPECT_EQ(shows(w), 1);
}

TEST(AdBreaks, TheRateUsOfferTakesItsBreakAndComesAfterItsDelay) {
    ServicesWorld w;
    solve(w, 3);
    AdsManager& ads = w.facade(false);
    loadAll(w);
    ads.offerRateUs(0.6f);
    ads.onGameComplete();
    ads.onLoading();
    // Three solves and loaded ads would otherwise let an interstitial through here, so the offer
    // alone keeps it away.
    EXPECT_EQ(shows(w), 0) << "the prompt has this break";
    // 0.55 s is just short of the 0.6 s delay; the next 0.1 s passes it.
    w.advance(0.55);
    EXPECT_TRUE(w.dialogs().empty());
    w.advance(0.1);
    ASSERT_EQ(w.dialogs().size(), 1u);
    EXPECT_EQ(w.dialogs()[0]->gameObject().name, "RateUs");
}

TEST(AdBreaks, AnAcceptedRateUsTakesNoBreak) {
    ServicesWorld w;
    solve(w, 3);
    w.prefs.setString(keys::kRateUsPressed, "true");
    AdsManager& ads = w.facade(false);
    loadAll(w);
    ads.offerRateUs(0.6f);
    ads.onGameComplete();
    ads.onLoading();
    EXPECT_EQ(shows(w), 1);
    w.advance(1);
    // Closing the ad would release a prompt that was merely waiting under it, so an empty list
    // afterwards means that none was queued at all.
    closeShown(w);
    EXPECT_TRUE(w.dialogs().empty());
}

}  // namespace
}  // namespace qw
