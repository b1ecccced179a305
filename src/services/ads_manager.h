// The game's one door to the ad network and the analytics logger: the bottom
// banner, three interstitial slots tied to three moments of play, the one
// rewarded video, analytics events, and the dialogs (dialog_box.h). Every
// caller reaches it through AdsManager::instance and treats it as optional:
// while no facade exists, interstitials, events, videos and dialogs are skipped.
//
// The interstitials come only at breaks and as the pacing allows
// (interstitial_pacing.h); an ad whose load fails is asked for again with a
// back-off (load_retry.h). An ad and a dialog never share the screen: a
// dialog asked for while an ad is up waits for it to close, and no
// interstitial comes while a dialog is up or on its way.
//
// Threads: the ad network may raise its ads' events on a thread of its own.
// The facade only notes them there; its per-frame handler acts on them on the
// main thread, so subscribers may write preferences and create dialogs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/template/fields.h"
#include "engine/ui/widgets.h"
#include "platform/ads.h"
#include "services/interstitial_pacing.h"
#include "services/load_retry.h"

namespace qw {

class AdsManager : public Component {
public:
    static constexpr const char* kTypeName = "AdsManager";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    static AdsManager* instance;

    // -- scene --------------------------------------------------------------
    TemplateRef dialogBox;  // the dialog template ("PREFABS/DialogBox")
    ObjectId canvas;        // where dialogs go; found by FindCanvas when none
    // Ad configuration. When created, the facade reads it from the settings
    // resource named by `settings` ("" keeps the values as set).
    std::string settings = "settings";
    std::string adAppId;
    std::string adBannerId;
    std::string adRewardedVideoId;
    std::string onLoadingId;
    std::string onGameCompleteId;
    std::string onSettingsId;
    bool testMode = true;  // the network's test units replace the configured ones
    PacingSettings interstitialPacing;  // read from the settings resource with the units
    int rateUsEvery = 3;                // likewise: the rate-us prompt follows every rateUsEvery-th puzzle

    // Raised on the main thread when a rewarded video was watched to the end.
    Event<RewardType, float> onRewardedVideoResult;

    // -- ad objects (the slots are replaced by each request) ------------------
    std::unique_ptr<BannerAd> bannerView;
    std::unique_ptr<InterstitialAd> onLoadingInterstitialAd;
    std::unique_ptr<InterstitialAd> onGameCompleteInterstitialAd;
    std::unique_ptr<InterstitialAd> onSettingsInterstitialAd;
    RewardedVideoAd* rewardBaseVideoAd = nullptr;  // the network's shared object

    void Awake() override;
    void Start() override;
    bool wantsUpdate() const override { return true; }
    void Update() override;
    // Events from the network wait for the next frame.
    bool animating() const override;
    void OnDestroy() override;

    // -- placements ----------------------------------------------------------
    // The player leaves the completion panel for the next puzzle: the break
    // after a solve. It shows one interstitial at most, the completion slot's
    // if a solve came before it, else the next-puzzle slot's.
    virtual void onLoading();
    // A puzzle was solved. Nothing shows now, over the tick, the reveal and
    // the confetti: the completion slot waits for the break that follows.
    virtual void onGameComplete();
    // The menu opens: a break of its own, under the same pacing.
    virtual void onSettingsScreen();
    bool hasInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    void showAdInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    const InterstitialPacing& pacing() const { return pacing_; }
    // An interstitial or the rewarded video is on the screen.
    bool adOnScreen() const { return showing_ != nullptr || videoUp_; }
    // Asks again for every ad whose back-off has run out (a delayed call).
    void retryLoads();

    // -- rewarded video --------------------------------------------------------
    // Whether a video is ready; when none is and none is on its way, asks for
    // one at once, whatever the back-off says: the player wants one now.
    virtual bool hasRewardedVideo();
    virtual void showRewardedVideo(RewardType rewardType, float rewardAmount);
    RewardType pendingRewardType() const { return rewardType_; }
    float pendingRewardAmount() const { return rewardAmount_; }

    // -- banner ------------------------------------------------------------------
    void showBanner();
    void hideBanner();

    // -- analytics ---------------------------------------------------------------
    virtual void setEvent(const std::string& customEvent);
    virtual void setEvent(const std::string& customEvent, const std::string& parameterName, int parameterValue);

    // -- dialogs (dialog_box.h) ----------------------------------------------------
    virtual void showRateUsDialog();
    // The rate-us prompt at a break of play: unless it was accepted before, it
    // comes `delay` seconds from now (once no ad is up), and until then no
    // interstitial takes the break. A delayed ShowRateUsDialog does the showing.
    void offerRateUs(float delay);
    // A notice without a picture; an empty positive caption closes by itself.
    virtual void showDialogBox(const std::string& dialogName, const std::string& heading,
                               const std::string& description, const std::string& positiveButtonName,
                               const std::string& negativeButtonName);
    // The full form: a positive caption of none (nullopt) keeps the buttons
    // and never closes by itself; `displayImage` may be null. Asked for while
    // an ad is up, the dialog comes when the ad has closed.
    void showDialogBox(const std::string& dialogName, const std::string& heading, const std::string& description,
                       const std::optional<std::string>& positiveButtonName, const std::string& negativeButtonName,
                       const Sprite* displayImage);
    void findCanvas();
    void setCanvas(ObjectId c) { canvas = c; }
    ObjectId getCanvas() const { return canvas; }

private:
    // The ads the facade keeps, each with its own back-off.
    enum AdKind { kBanner, kNextPuzzle, kMenu, kCompletion, kVideo, kAdKinds };
    struct Note;
    struct Inbox;
    struct HeldDialog {
        std::string name, heading, description;
        std::optional<std::string> positive;
        std::string negative;
        std::optional<Sprite> image;
    };

    void initializeAds();
    void requestBanner();
    void requestInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    void requestRewardBasedVideo();
    bool placement(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    AdKind kindOf(const std::unique_ptr<InterstitialAd>& slot) const;
    void request(AdKind kind);
    bool loaded(AdKind kind) const;
    void handle(const Note& note);
    void notePlay();
    void keepPlay(bool always);
    int solvedPuzzles() const;
    bool dialogUp();
    void releaseHeldDialogs();
    AdNetwork* network() const;

    RewardType rewardType_ = RewardType::cash;
    float rewardAmount_ = 0;

    // Events from the network's thread, waiting for the main thread.
    std::shared_ptr<Inbox> inbox_;
    RewardedVideoAd* subscribedTo_ = nullptr;
    Event<>::Subscription rewardedSub_, closedSub_, failedSub_;

    LoadRetry retry_[kAdKinds];
    uint64_t asks_[kAdKinds] = {};  // loads asked for, per ad: an answer to an older one is stale
    std::unique_ptr<InterstitialAd> showing_;  // the interstitial on the screen, kept until it closes
    AdKind showingKind_ = kCompletion;
    uint64_t showingAsk_ = 0;
    bool videoUp_ = false;

    InterstitialPacing pacing_;
    bool completionBreak_ = false;  // a solve waits for its break
    double lastTime_ = 0;
    int keptPlay_ = -1;  // the whole seconds last written to the store

    std::vector<ObjectId> dialogs_;  // made here; weak, for "is one up"
    std::vector<HeldDialog> held_;   // waiting for an ad to close
    bool rateUsComing_ = false;
};

}  // namespace qw
