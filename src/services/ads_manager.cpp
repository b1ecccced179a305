// [SECTION] lifecycle   [SECTION] loads and back-off   [SECTION] placements
// [SECTION] rewarded video and banner   [SECTION] analytics   [SECTION] dialogs
//
// Pitfalls: the network answers on its own thread, so every answer comes
// through the inbox and is acted on in Update. Each load asked for carries a
// number; an answer to an older one (its ad already replaced) is dropped. A
// shown interstitial leaves its slot for showing_, so that its close is heard
// even when the slot asks for the next ad meanwhile.
#include "services/ads_manager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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

AdsManager* AdsManager::instance = nullptr;

struct AdsManager::Note {
    enum class What { Rewarded, VideoClosed, Failed, Closed };
    What what;
    AdKind ad = kVideo;
    uint64_t ask = 0;  // the load it answers
};

// What the network's thread left for the main thread, in the order it came.
struct AdsManager::Inbox {
    std::mutex mutex;
    std::vector<Note> notes;
    // The video's latest load, read where the network raises its failure.
    std::atomic<uint64_t> videoAsk{0};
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
    static const MethodTable t({
        bind<&A::showBanner>("ShowBanner"), bind<&A::hideBanner>("HideBanner"),
        bind<&A::showRateUsDialog>("ShowRateUsDialog"), bind<&A::findCanvas>("FindCanvas"),
    });
    return &t;
}

// ---------------------------------------------------------------------------
// [SECTION] lifecycle
// ---------------------------------------------------------------------------

void AdsManager::Awake() {
    // A second facade removes its own object; the first stays for the run.
    if (instance && instance != this) {
        scene().destroy(gameObjectId());
        return;
    }
    instance = this;
    if (!settings.empty()) {
        const GameSettings s = loadGameSettings(scene(), settings);
        adAppId = s.adAppId;
        adBannerId = s.adBannerId;
        adRewardedVideoId = s.adRewardedVideoId;
        onLoadingId = s.onLoadingId;
        onGameCompleteId = s.onGameCompleteId;
        onSettingsId = s.onSettingsId;
        testMode = s.testMode;
        interstitialPacing = s.interstitials;
        rateUsEvery = s.rateUsEvery;
    }
}

void AdsManager::Start() {
    if (instance != this) return;  // a second facade, on its way out
    pacing_ = InterstitialPacing(interstitialPacing);
    PreferenceStore* prefs = scene().hasPlatform() ? scene().platform().prefs : nullptr;
    if (prefs && prefs->hasKey(keys::kPlaySinceInterstitial))
        pacing_.restore(std::max(0, prefs->getInt(keys::kPlaySinceInterstitial, 0)));
    lastTime_ = scene().time();
    initializeAds();
}

void AdsManager::Update() {
    notePlay();
    for (int k = 0; k < kAdKinds; ++k)
        if (retry_[k].out() && loaded(static_cast<AdKind>(k))) retry_[k].loaded();
    if (!inbox_) return;
    for (const Note& note : inbox_->take()) handle(note);
}

void AdsManager::handle(const Note& note) {
    switch (note.what) {
        case Note::What::Rewarded:
            // The pending reward stays stored: the facade grants nothing itself.
            onRewardedVideoResult.raise(rewardType_, rewardAmount_);
            break;
        case Note::What::VideoClosed:
            videoUp_ = false;
            // One video per request: ask for the next as soon as one is over.
            requestRewardBasedVideo();
            releaseHeldDialogs();
            break;
        case Note::What::Failed: {
            if (note.ask != asks_[note.ad] || !retry_[note.ad].out()) return;  // an older load's answer
            const double wait = retry_[note.ad].failed(scene().time());
            scene().log().debug("AdsLogs_LoadFailed, asking again in " + std::to_string(int(wait)) + " s");
            scene().invoke(call<&AdsManager::retryLoads>(*this), static_cast<float>(wait));
            break;
        }
        case Note::What::Closed:
            if (!showing_ || note.ad != showingKind_ || note.ask != showingAsk_) return;
            showing_.reset();
            pacing_.closed();
            keepPlay(true);
            // The slot's next ad loads while the player plays on.
            if (retry_[note.ad].idle() && !loaded(note.ad)) request(note.ad);
            releaseHeldDialogs();
            break;
    }
}

// True while at least one note waits, and false again once Update has taken them. It takes the
// inbox lock, as the network's thread may be posting at the same moment.
bool AdsManager::animating() const { return inbox_ && !inbox_->empty(); }

void AdsManager::OnDestroy() {
    if (subscribedTo_) {
        subscribedTo_->onAdRewarded.remove(rewardedSub_);
        subscribedTo_->onAdClosed.remove(closedSub_);
        subscribedTo_->onAdFailedToLoad.remove(failedSub_);
        subscribedTo_ = nullptr;
    }
    if (instance == this) instance = nullptr;
}

// Null when the scene has no platform or the platform has no ad network. Every request method asks
// again and returns quietly on null, which leaves the ad pointers null on such a platform.
AdNetwork* AdsManager::network() const { return scene().hasPlatform() ? scene().platform().ads : nullptr; }

// ---------------------------------------------------------------------------
// [SECTION] loads and back-off
// An ad is asked for at start-up, again once it has been shown, and after a
// failed or empty load when its back-off runs out. A placement that finds its
// slot empty asks only if nothing is on its way: replacing a load that is
// still out would only throw its answer away.
// ---------------------------------------------------------------------------

void AdsManager::initializeAds() {
    AdNetwork* ads = network();
    if (!ads) return;
    if (!inbox_) inbox_ = std::make_shared<Inbox>();
    ads->initialize(adAppId);
    requestBanner();
    requestInterstitial(onLoadingInterstitialAd, onLoadingId);
    requestInterstitial(onSettingsInterstitialAd, onSettingsId);
    requestInterstitial(onGameCompleteInterstitialAd, onGameCompleteId);
    requestRewardBasedVideo();
}

void AdsManager::requestBanner() {
    AdNetwork* ads = network();
    if (!ads) return;
    if (testMode) adBannerId = GameSettings::kTestBanner;
    bannerView = ads->createBanner(adBannerId, AdSize::SmartBanner, AdPosition::Bottom);
    const uint64_t ask = ++asks_[kBanner];
    std::weak_ptr<Inbox> inbox = inbox_;
    bannerView->onAdFailedToLoad.add([inbox, ask] {
        if (auto i = inbox.lock()) i->post({Note::What::Failed, kBanner, ask});
    });
    retry_[kBanner].asked();
    bannerView->load(ads->buildRequest());
}

void AdsManager::requestInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    AdNetwork* ads = network();
    if (!ads) return;
    const AdKind kind = kindOf(slot);
    slot = ads->createInterstitial(testMode ? std::string(GameSettings::kTestInterstitial) : id);
    // The ad's own events go with it when it is replaced.
    const uint64_t ask = ++asks_[kind];
    std::weak_ptr<Inbox> inbox = inbox_;
    slot->onAdFailedToLoad.add([inbox, kind, ask] {
        if (auto i = inbox.lock()) i->post({Note::What::Failed, kind, ask});
    });
    slot->onAdClosed.add([inbox, kind, ask] {
        if (auto i = inbox.lock()) i->post({Note::What::Closed, kind, ask});
    });
    retry_[kind].asked();
    slot->load(ads->buildRequest());
}

void AdsManager::requestRewardBasedVideo() {
    AdNetwork* ads = network();
    if (!ads) return;
    if (testMode) adRewardedVideoId = GameSettings::kTestRewarded;
    rewardBaseVideoAd = &ads->rewardedVideo();
    if (!inbox_) inbox_ = std::make_shared<Inbox>();
    if (subscribedTo_ != rewardBaseVideoAd) {
        // Once, however often a video is asked for. On the network's thread
        // only a note is left; Update acts on it.
        std::weak_ptr<Inbox> inbox = inbox_;
        rewardedSub_ = rewardBaseVideoAd->onAdRewarded.add([inbox] {
            if (auto i = inbox.lock()) i->post({Note::What::Rewarded});
        });
        closedSub_ = rewardBaseVideoAd->onAdClosed.add([inbox] {
            if (auto i = inbox.lock()) i->post({Note::What::VideoClosed});
        });
        failedSub_ = rewardBaseVideoAd->onAdFailedToLoad.add([inbox] {
            if (auto i = inbox.lock()) i->post({Note::What::Failed, kVideo, i->videoAsk.load()});
        });
        subscribedTo_ = rewardBaseVideoAd;
    }
    inbox_->videoAsk = ++asks_[kVideo];
    retry_[kVideo].asked();
    rewardBaseVideoAd->load(ads->buildRequest(), adRewardedVideoId);
}

AdsManager::AdKind AdsManager::kindOf(const std::unique_ptr<InterstitialAd>& slot) const {
    if (&slot == &onLoadingInterstitialAd) return kNextPuzzle;
    if (&slot == &onSettingsInterstitialAd) return kMenu;
    return kCompletion;
}

void AdsManager::request(AdKind kind) {
    switch (kind) {
        case kBanner: requestBanner(); break;
        case kNextPuzzle: requestInterstitial(onLoadingInterstitialAd, onLoadingId); break;
        case kMenu: requestInterstitial(onSettingsInterstitialAd, onSettingsId); break;
        case kCompletion: requestInterstitial(onGameCompleteInterstitialAd, onGameCompleteId); break;
        case kVideo: requestRewardBasedVideo(); break;
        case kAdKinds: break;
    }
}

bool AdsManager::loaded(AdKind kind) const {
    switch (kind) {
        case kNextPuzzle: return onLoadingInterstitialAd && onLoadingInterstitialAd->isLoaded();
        case kMenu: return onSettingsInterstitialAd && onSettingsInterstitialAd->isLoaded();
        case kCompletion: return onGameCompleteInterstitialAd && onGameCompleteInterstitialAd->isLoaded();
        case kVideo: return rewardBaseVideoAd && rewardBaseVideoAd->isLoaded();
        case kBanner:  // a banner says only when it fails; a load that did not is taken as good
        case kAdKinds: break;
    }
    return false;
}

void AdsManager::retryLoads() {
    const double now = scene().time();
    for (int k = 0; k < kAdKinds; ++k)
        if (retry_[k].due(now)) request(static_cast<AdKind>(k));
}

// ---------------------------------------------------------------------------
// [SECTION] placements
// ---------------------------------------------------------------------------

bool AdsManager::hasInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    if (slot && slot->isLoaded()) return true;
    if (retry_[kindOf(slot)].idle()) requestInterstitial(slot, id);
    return false;
}

void AdsManager::showAdInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    const AdKind kind = kindOf(slot);
    if (slot && slot->isLoaded()) {
        scene().log().debug("AdsLogs_ShowingInterstital");
        retry_[kind].loaded();
        showingKind_ = kind;
        showingAsk_ = asks_[kind];
        showing_ = std::move(slot);
        pacing_.shown();
        showing_->show();
    } else {
        scene().log().debug("AdsLogs_InterstitialNotLoaded, ForceFully Showing");
        if (retry_[kind].idle()) requestInterstitial(slot, id);
    }
}

bool AdsManager::placement(std::unique_ptr<InterstitialAd>& slot, const std::string& id) {
    const InterstitialPacing::Hold hold = pacing_.hold(solvedPuzzles(), adOnScreen() || dialogUp());
    if (hold != InterstitialPacing::Hold::None) {
        scene().log().debug(std::string("AdsLogs_InterstitialHeldBack, ") + InterstitialPacing::why(hold));
        // Held back, the slot still gets an ad ready for a later break.
        if (!(slot && slot->isLoaded()) && retry_[kindOf(slot)].idle()) requestInterstitial(slot, id);
        return false;
    }
    if (!hasInterstitial(slot, id)) return false;
    showAdInterstitial(slot, id);
    return true;
}

void AdsManager::onLoading() {
    pacing_.beginBreak();
    const bool afterSolve = std::exchange(completionBreak_, false);
    if (afterSolve && placement(onGameCompleteInterstitialAd, onGameCompleteId)) return;
    placement(onLoadingInterstitialAd, onLoadingId);
}

void AdsManager::onGameComplete() { completionBreak_ = true; }

void AdsManager::onSettingsScreen() {
    pacing_.beginBreak();
    placement(onSettingsInterstitialAd, onSettingsId);
}

// The play time the pacing counts: game time, read from the scene's clock so
// that a stretch the frame loop slept through counts as well.
void AdsManager::notePlay() {
    const double now = scene().time();
    pacing_.played(now - lastTime_);
    lastTime_ = now;
    keepPlay(false);
}

// Kept in steps of 5 s and only up to the interval: a restart loses a few
// seconds of it at most (erring on the side of fewer ads), and a long session
// writes nothing once it is enough.
void AdsManager::keepPlay(bool always) {
    constexpr double kStep = 5;
    const auto since = pacing_.playedSinceLast();
    if (!since || !scene().hasPlatform() || !scene().platform().prefs) return;
    const double interval = pacing_.settings().minIntervalSeconds;
    const int whole = *since >= interval ? static_cast<int>(std::ceil(interval))
                                         : static_cast<int>(std::floor(*since / kStep) * kStep);
    if (!always && whole == keptPlay_) return;
    scene().platform().prefs->setInt(keys::kPlaySinceInterstitial, whole);
    keptPlay_ = whole;
}

int AdsManager::solvedPuzzles() const {
    if (!scene().hasPlatform() || !scene().platform().prefs) return 0;
    PreferenceStore& prefs = *scene().platform().prefs;
    // Puzzles open one after another and a solve opens the next, so the
    // solved ones are among the first run of puzzles open or solved.
    int solved = 0;
    for (int n = 1; n == 1 || prefs.getInt(keys::unlocked(n), 0) != 0 || prefs.getInt(keys::completed(n), 0) == 1; ++n)
        solved += prefs.getInt(keys::completed(n), 0) == 1;
    return solved;
}

// ---------------------------------------------------------------------------
// [SECTION] rewarded video and banner
// ---------------------------------------------------------------------------

bool AdsManager::hasRewardedVideo() {
    if (rewardBaseVideoAd && rewardBaseVideoAd->isLoaded()) return true;
    if (!videoUp_ && !retry_[kVideo].out()) requestRewardBasedVideo();
    return false;
}

void AdsManager::showRewardedVideo(RewardType rewardType, float rewardAmount) {
    if (rewardBaseVideoAd && rewardBaseVideoAd->isLoaded()) {
        rewardAmount_ = rewardAmount;
        rewardType_ = rewardType;
        retry_[kVideo].loaded();
        videoUp_ = true;
        rewardBaseVideoAd->show();
        return;
    }
    scene().log().debug("AdsLogs_RewardBasedVideoNotLoaded");
    if (!retry_[kVideo].out()) requestRewardBasedVideo();
}

void AdsManager::showBanner() {
    scene().log().debug("AdsLogs_ShowingBanner");
    if (bannerView) bannerView->show();
}

void AdsManager::hideBanner() {
    scene().log().debug("AdsLogs_HideBanner");
    if (bannerView) bannerView->hide();
}

// ---------------------------------------------------------------------------
// [SECTION] analytics
// ---------------------------------------------------------------------------

void AdsManager::setEvent(const std::string& customEvent) {
    if (scene().hasPlatform() && scene().platform().analytics) scene().platform().analytics->logEvent(customEvent);
}

void AdsManager::setEvent(const std::string& customEvent, const std::string& parameterName, int parameterValue) {
    if (scene().hasPlatform() && scene().platform().analytics)
        scene().platform().analytics->logEvent(customEvent, parameterName, parameterValue);
}

// ---------------------------------------------------------------------------
// [SECTION] dialogs
// ---------------------------------------------------------------------------

void AdsManager::findCanvas() {
    scene().walk([&](GameObject& o) {
        if (auto* c = o.get<Canvas>(); c && c->sortingOrder >= -999) canvas = o.id();
        return true;
    });
}

void AdsManager::showDialogBox(const std::string& dialogName, const std::string& heading,
                               const std::string& description, const std::string& positiveButtonName,
                               const std::string& negativeButtonName) {
    showDialogBox(dialogName, heading, description, std::optional<std::string>(positiveButtonName),
                  negativeButtonName, nullptr);
}

void AdsManager::showDialogBox(const std::string& dialogName, const std::string& heading,
                               const std::string& description, const std::optional<std::string>& positiveButtonName,
                               const std::string& negativeButtonName, const Sprite* displayImage) {
    if (adOnScreen()) {
        scene().log().debug("dialog: \"" + dialogName + "\" waits for the ad on the screen to close");
        held_.push_back({dialogName, heading, description, positiveButtonName, negativeButtonName,
                         displayImage ? std::optional<Sprite>(*displayImage) : std::nullopt});
        return;
    }
    if (!scene().get(canvas)) findCanvas();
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
        if (made) scene().destroyImmediate(made.root);
        scene().log().warning("dialog: " + dialogBox.path + " has no DialogBox on its root; \"" + dialogName +
                              "\" not shown");
        return;
    }
    if (positiveButtonName && positiveButtonName->empty()) {
        scene().log().debug("hello");
        box->autoDestruct = true;
    }
    dialogs_.push_back(made.root);
    box->setDialogBoxDetails(dialogName, heading, description, positiveButtonName, negativeButtonName, displayImage);
}

void AdsManager::releaseHeldDialogs() {
    if (adOnScreen()) return;
    for (const HeldDialog& d : std::exchange(held_, {}))
        showDialogBox(d.name, d.heading, d.description, d.positive, d.negative, d.image ? &*d.image : nullptr);
}

bool AdsManager::dialogUp() {
    std::erase_if(dialogs_, [&](ObjectId d) {
        const DialogBox* box = scene().getComponent<DialogBox>(d);
        return !box || box->closing();
    });
    return !dialogs_.empty() || !held_.empty() || rateUsComing_;
}

static bool rateUsAccepted(Scene& scene) {
    return scene.hasPlatform() && scene.platform().prefs &&
           scene.platform().prefs->getString(keys::kRateUsPressed, "false") == "true";
}

void AdsManager::showRateUsDialog() {
    rateUsComing_ = false;
    if (rateUsAccepted(scene())) return;
    showDialogBox("RateUs", "RATE US?", "your feedback will be very useful for us", std::string("Yes"), "No", nullptr);
}

void AdsManager::offerRateUs(float delay) {
    if (rateUsAccepted(scene())) return;
    rateUsComing_ = true;
    scene().invoke(call<&AdsManager::showRateUsDialog>(*this), delay);
}

}  // namespace qw
