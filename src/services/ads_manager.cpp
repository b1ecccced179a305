// [SECTION] lifecycle   [SECTION] ads   [SECTION] analytics   [SECTION] dialogs
#include "services/ads_manager.h"

#include <mutex>
#include <vector>

#include "engine/scene.h"
#include "engine/template/loader.h"
#include "platform/analytics.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "services/dialog_box.h"
#include "services/game_settings.h"

namespace qw {

// Awake sets this and OnDestroy clears it, so it is null before the first facade wakes and after
// that facade is destroyed. Callers test it before each use and do not keep a copy.
AdsManager* AdsManager::Instance = nullptr;

// What the network's thread left for the main thread, in the order it came.
struct AdsManager::Inbox {
    // Rewarded leads Update to raise the result event; Closed leads it to load the next video. The
    // notes carry no data: the reward itself waits in _rewardType and _rewardAmount.
    enum class Note { Rewarded, Closed };
    std::mutex mutex;
    std::vector<Note> notes;
    // Runs on whichever thread the network raises its event. The lock covers only the append, so
    // that thread is not held up by the work done later in Update.
    void post(Note n) {
        std::lock_guard<std::mutex> lock(mutex);
        notes.push_back(n);
    }
    bool empty() {
        std::lock_guard<std::mutex> lock(mutex);
        return notes.empty();
    }
    // Moves the whole list out under the lock and leaves an empty one behind. The caller then
    // works through its own copy with the mutex free, so a note posted meanwhile waits for the
    // next take() and is not lost.
    std::vector<Note> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(notes, {});
    }
};

const FieldTable& AdsManager::Fields() {
    using A = AdsManager;
    // Built on the first call and shared by every later one, so the reference handed out stays
    // valid.
    static const FieldTable t({
        field("dialogBox", &A::dialogBox), field("canvas", &A::canvas), field("settings", &A::settings),
        field("adAppId", &A::adAppId), field("adBannerId", &A::adBannerId),
        field("adRewardedVideoId", &A::adRewardedVideoId), field("onLoadingId", &A::onLoadingId),
        field("onGameCompleteId", &A::onGameCompleteId), field("onSettingsId", &A::onSettingsId),
        field("testMode", &A::testMode),
    });
    return t;
}

const MethodTable* AdsManager::methods() const {
    using A = AdsManager;
    // ShowBanner, HideBanner, ShowRateUsDialog and FindCanvas are the methods that can be reached
    // by text name; the text is what a lookup has to match.
    static const MethodTable t({
        bind<&A::ShowBanner>("ShowBanner"), bind<&A::HideBanner>("HideBanner"),
        bind<&A::ShowRateUsDialog>("ShowRateUsDialog"), bind<&A::FindCanvas>("FindCanvas"),
    });
    return &t;
}

// ---------------------------------------------------------------------------
// [SECTION] lifecycle
// ---------------------------------------------------------------------------

void AdsManager::Awake() {
    // A second facade removes its own object; the first stays for the run.
    if (Instance && Instance != this) {
        // Returning here leaves the duplicate without settings. Start makes the same test of
        // Instance, so the duplicate requests no ads either.
        scene().destroy(gameObjectId());
        return;
    }
    Instance = this;
    // Values from the settings resource replace whatever the fields held before, test mode
    // included. This has to happen before Start, because InitializeAds hands these identifiers to
    // the network.
    if (!settings.empty()) {
        const GameSettings s = loadGameSettings(scene(), settings);
        adAppId = s.adAppId;
        adBannerId = s.adBannerId;
        adRewardedVideoId = s.adRewardedVideoId;
        onLoadingId = s.onLoadingId;
        onGameCompleteId = s.onGameCompleteId;
        onSettingsId = s.onSettingsId;
        testMode = s.testMode;
    }
}

void AdsManager::Start() {
    if (Instance != this) return;  // a second facade, on its way out
    InitializeAds();
}

// Turns the notes from the network into main-thread work, oldest first. Without a network there is
// no subscription and so no inbox, and the method returns at once.
void AdsManager::Update() {
    if (!inbox_) return;
    for (Inbox::Note note : inbox_->take()) {
        if (note == Inbox::Note::Rewarded) {
            // The pending reward stays stored: the facade grants nothing itself.
            onRewardedVideoResult.raise(_rewardType, _rewardAmount);
        } else {
            // One video per request: ask for the next as soon as one is over.
            RequestRewardBasedVideo();
        }
    }
}

// True while at least one note waits, and false again once Update has taken them. It takes the
// inbox lock, as the network's thread may be posting at the same moment.
bool AdsManager::animating() const { return inbox_ && !inbox_->empty(); }

// The network's video object is not owned here and may outlive the facade, so both handlers are
// taken off it. subscribedTo_ doubles as the sign that they were attached. Instance is cleared
// only by the facade it points to, so the removal of a duplicate leaves the first one reachable.
void AdsManager::OnDestroy() {
    if (subscribedTo_) {
        subscribedTo_->onAdRewarded.remove(rewardedSub_);
        subscribedTo_->onAdClosed.remove(closedSub_);
        subscribedTo_ = nullptr;
    }
    if (Instance == this) Instance = nullptr;
}

// Null when the scene has no platform or the platform has no ad network. Every request method asks
// again and returns quietly on null, which leaves the ad pointers null on such a platform.
AdNetwork* AdsManager::network() const { return scene().hasPlatform() ? scene().platform().ads : nullptr; }

// ---------------------------------------------------------------------------
// [SECTION] ads
// ---------------------------------------------------------------------------

void AdsManager::InitializeAds() {
    // The network is initialized before the first request. The banner, the three interstitials and
    // the video are then asked for ahead of time, so that they can be ready when their moment
    // comes.
    AdNetwork* ads = network();
    if (!ads) return;
    ads->initialize(adAppId);
    RequestBanner();
    RequestInterstitial(onLoadingInterstitialAd, onLoadingId);
    RequestInterstitial(onSettingsIterstitialAd, onSettingsId);
    RequestInterstitial(onGameCompleteIinterstitialAd, onGameCompleteId);
    RequestRewardBasedVideo();
}

void AdsManager::RequestBanner() {
    AdNetwork* ads = network();
    if (!ads) return;
    // Test mode overwrites the field itself, so adBannerId reads as the test unit from here on.
    // RequestInterstitial instead picks the test unit for each request and leaves the configured
    // identifiers alone.
    if (testMode) adBannerId = GameSettings::kTestBanner;
    bannerView = ads->createBanner(adBannerId, AdSize::SmartBanner, AdPosition::Bottom);
    bannerView->load(ads->buildRequest());
}

// The slot is passed by reference because the new ad takes its place; the ad that was in it is
// destroyed by the assignment. Do not keep a raw pointer to a slot's ad across a request.
void AdsManager::RequestInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    AdNetwork* ads = network();
    if (!ads) return;
    slot = ads->createInterstitial(testMode ? std::string(GameSettings::kTestInterstitial) : id);
    slot->load(ads->buildRequest());
}

void AdsManager::RequestRewardBasedVideo() {
    AdNetwork* ads = network();
    if (!ads) return;
    if (testMode) adRewardedVideoId = GameSettings::kTestRewarded;
    // Points at the network's own object, which is why this is a plain pointer while the banner
    // and the interstitials are held in unique_ptr.
    rewardBaseVideoAd = &ads->rewardedVideo();
    // The test keeps one pair of handlers on the object. Update calls this method after each
    // closed video, so without it three closed videos would leave four pairs attached, and a
    // single watched video would then raise the reward four times.
    if (subscribedTo_ != rewardBaseVideoAd) {
        // Once, however often a video is asked for. On the network's thread
        // only a note is left; Update acts on it.
        if (!inbox_) inbox_ = std::make_shared<Inbox>();
        // The handlers hold the inbox weakly and never touch the facade. If an event arrives while
        // the facade is being destroyed, lock() either keeps the inbox alive until the note is
        // posted or gives null, and the note is dropped.
        std::weak_ptr<Inbox> inbox = inbox_;
        rewardedSub_ = rewardBaseVideoAd->onAdRewarded.add([inbox] {
            if (auto i = inbox.lock()) i->post(Inbox::Note::Rewarded);
        });
        closedSub_ = rewardBaseVideoAd->onAdClosed.add([inbox] {
            if (auto i = inbox.lock()) i->post(Inbox::Note::Closed);
        });
        subscribedTo_ = rewardBaseVideoAd;
    }
    // Outside the test above: each call starts a load, even when the handlers are already
    // attached.
    rewardBaseVideoAd->load(ads->buildRequest(), adRewardedVideoId);
}

// More than a question: a miss puts a freshly requested ad in the slot and answers false for this
// moment. A later call can find that ad loaded.
bool AdsManager::HasInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    if (slot && slot->isLoaded()) return true;
    RequestInterstitial(slot, id);
    return false;
}

// Checks the slot itself, since it can be called without HasInterstitial. When no ad is loaded
// this call shows nothing and only requests one.
void AdsManager::ShowAdInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    if (slot && slot->isLoaded()) {
        scene().log().debug("AdsLogs_ShowingInterstital");
        slot->show();
    } else {
        scene().log().debug("AdsLogs_InterstitialNotLoaded, ForceFully Showing");
        RequestInterstitial(slot, id);
    }
}

// An ad that is not ready is skipped, never waited for: HasInterstitial has then already requested
// one for the next time, and play goes on.
void AdsManager::placement(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    if (HasInterstitial(slot, id)) ShowAdInterstitial(slot, id);
}

// Each moment has its own slot and identifier, so showing the loading ad does not use up the one
// kept for the end of a game.
void AdsManager::OnLoading() { placement(onLoadingInterstitialAd, onLoadingId); }
void AdsManager::OnGameComplete() { placement(onGameCompleteIinterstitialAd, onGameCompleteId); }
void AdsManager::OnSettingsScreen() { placement(onSettingsIterstitialAd, onSettingsId); }

// A pure question, unlike HasInterstitial: a miss requests nothing.
bool AdsManager::HasRewardedVideo() { return rewardBaseVideoAd && rewardBaseVideoAd->isLoaded(); }

// The reward is stored before show(), because the event that grants it brings no amount of its
// own. A call with gold and 50 that is watched to the end makes Update raise the result with gold
// and 50. If no video is loaded, the stored reward stays as it was and a new load is requested.
void AdsManager::ShowRewardedVideo(RewardType rewardType, float rewardAmount) {
    if (rewardBaseVideoAd && rewardBaseVideoAd->isLoaded()) {
        _rewardAmount = rewardAmount;
        _rewardType = rewardType;
        rewardBaseVideoAd->show();
        return;
    }
    scene().log().debug("AdsLogs_RewardBasedVideoNotLoaded");
    RequestRewardBasedVideo();
}

void AdsManager::ShowBanner() {
    scene().log().debug("AdsLogs_ShowingBanner");
    // Null until RequestBanner has run with a network present; the call is then only logged.
    if (bannerView) bannerView->show();
}

void AdsManager::HideBanner() {
    scene().log().debug("AdsLogs_HideBanner");
    if (bannerView) bannerView->hide();
}

// ---------------------------------------------------------------------------
// [SECTION] analytics
// ---------------------------------------------------------------------------

void AdsManager::SetEvent(const std::string& customEvent) {
    // Without a platform or a logger the event is dropped quietly, so callers need no check of
    // their own.
    if (scene().hasPlatform() && scene().platform().analytics) scene().platform().analytics->logEvent(customEvent);
}

void AdsManager::SetEvent(const std::string& customEvent, const std::string& parameterName, int parameterValue) {
    if (scene().hasPlatform() && scene().platform().analytics)
        scene().platform().analytics->logEvent(customEvent, parameterName, parameterValue);
}

// ---------------------------------------------------------------------------
// [SECTION] dialogs
// ---------------------------------------------------------------------------

void AdsManager::FindCanvas() {
    // Each canvas with a sorting order of -999 or more overwrites the match before it, so the last
    // one visited wins. Visited in the order 0, -1000, 5, the third is kept. With no match, the
    // old value of canvas stays, which is why ShowDialogBox looks it up again.
    scene().walk([&](GameObject& o) {
        if (auto* c = o.get<Canvas>(); c && c->sortingOrder >= -999) canvas = o.id();
        return true;
    });
}

void AdsManager::ShowDialogBox(const std::string& dialogName, const std::string& heading,
                               const std::string& description, const std::string& positiveButtonName,
                               const std::string& negativeButtonName) {
    // Wrapping the caption makes it present even when it is empty, and present but empty is what
    // the full form takes as the wish to close by itself.
    ShowDialogBox(dialogName, heading, description, std::optional<std::string>(positiveButtonName),
                  negativeButtonName, nullptr);
}

void AdsManager::ShowDialogBox(const std::string& dialogName, const std::string& heading,
                               const std::string& description, const std::optional<std::string>& positiveButtonName,
                               const std::string& negativeButtonName, const Sprite* displayImage) {
    // The stored handle may name a canvas that is gone, so it is looked up rather than compared
    // with an empty one. The second lookup catches a search that found nothing.
    if (!scene().get(canvas)) FindCanvas();
    if (!scene().get(canvas)) {
        scene().log().warning("dialog: no canvas to show \"" + dialogName + "\" on; nothing shown");
        return;
    }
    TemplateLoader* loader = scene().templates();
    if (!loader || dialogBox.empty()) {
        scene().log().warning("dialog: no dialog template set on the ads facade; \"" + dialogName + "\" not shown");
        return;
    }
    const LoadResult made = loader->instantiate(scene(), dialogBox.path, canvas);
    DialogBox* box = made ? scene().getComponent<DialogBox>(made.root) : nullptr;
    if (!box) {
        // The template was made but cannot serve as a dialog; it is removed at once so that no
        // unusable object is left under the canvas.
        if (made) scene().destroyImmediate(made.root);
        scene().log().warning("dialog: " + dialogBox.path + " has no DialogBox on its root; \"" + dialogName +
                              "\" not shown");
        return;
    }
    // Must come before SetDialogBoxDetails, which reads autoDestruct to hide the buttons and to
    // schedule the closing. A caption of "" sets it, while "Yes" or nullopt leaves the template's
    // value.
    if (positiveButtonName && positiveButtonName->empty()) {
        scene().log().debug("hello");
        box->autoDestruct = true;
    }
    box->SetDialogBoxDetails(dialogName, heading, description, positiveButtonName, negativeButtonName, displayImage);
}

void AdsManager::ShowRateUsDialog() {
    // The preference is text, and only the exact word "true" keeps the prompt away. Without stored
    // preferences the answer falls back to "false", so the prompt is shown.
    const std::string pressed = scene().hasPlatform() && scene().platform().prefs
                                    ? scene().platform().prefs->getString(keys::kRateUsPressed, "false")
                                    : std::string("false");
    if (pressed == "true") return;
    // The name "RateUs" is a key, not a caption: the button handlers of DialogBox compare it to
    // choose what a press does.
    ShowDialogBox("RateUs", "RATE US?", "your feedback will be very useful for us", std::string("Yes"), "No", nullptr);
}

// ---------------------------------------------------------------------------
// AdsManagerTest
// ---------------------------------------------------------------------------

const FieldTable& AdsManagerTest::Fields() {
    static const FieldTable t({field("_userName", &AdsManagerTest::_userName),
                               field("_userImage", &AdsManagerTest::_userImage)});
    return t;
}

void AdsManagerTest::Start() {
    // The facade must have woken before this runs; otherwise nothing is subscribed, and it is not
    // tried again.
    if (!AdsManager::Instance) return;
    Scene* s = &scene();
    const ObjectId name = _userName, image = _userImage;
    // Captures the scene and the two handles, not this component. The widgets are looked up when
    // the event is raised, and one that is gone is skipped.
    subscription_ = AdsManager::Instance->onPlayServicesConnectResult.add([s, name, image](std::string user, Sprite picture) {
        if (auto* l = s->getComponent<Label>(name)) l->text = user;
        if (auto* i = s->getComponent<Image>(image)) {
            i->overrideSprite = picture;
            i->hasOverrideSprite = true;
        }
    });
    subscribed_ = true;
}

void AdsManagerTest::OnDestroy() {
    // subscribed_ tells a real subscription from the default one. The facade may be destroyed
    // first, taking its event with it, so Instance is tested as well.
    if (subscribed_ && AdsManager::Instance) AdsManager::Instance->onPlayServicesConnectResult.remove(subscription_);
}

}  // namespace qw
