// The game's one door to the ad network and the analytics logger: the bottom
// banner, three interstitial slots tied to three moments of play, the one
// rewarded video, analytics events, and the dialogs (dialog_box.h). Every
// caller reaches it through AdsManager::Instance and treats it as optional:
// while no facade exists, interstitials, events, videos and dialogs are skipped.
//
// Threads: the ad network may raise the rewarded video's events on a thread
// of its own. The facade only notes them there; its per-frame handler raises
// onRewardedVideoResult on the main thread, so subscribers may write
// preferences and create dialogs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/template/fields.h"
#include "engine/ui/widgets.h"
#include "platform/ads.h"

namespace qw {

enum class RewardType { cash = 0, gold = 1, grenade = 2, hint = 3 };

class AdsManager : public Component {
public:
    static constexpr const char* kTypeName = "AdsManager";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    static AdsManager* Instance;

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

    // Raised on the main thread when a rewarded video was watched to the end.
    Event<RewardType, float> onRewardedVideoResult;
    // Declared for the platform's game-services sign-in; nothing raises it.
    Event<std::string, Sprite> onPlayServicesConnectResult;

    // -- ad objects (the slots are replaced by each request) ------------------
    std::unique_ptr<BannerAd> bannerView;
    std::unique_ptr<InterstitialAd> onLoadingInterstitialAd;
    std::unique_ptr<InterstitialAd> onGameCompleteIinterstitialAd;
    std::unique_ptr<InterstitialAd> onSettingsIterstitialAd;
    RewardedVideoAd* rewardBaseVideoAd = nullptr;  // the network's shared object

    void Awake() override;
    void Start() override;
    bool wantsUpdate() const override { return true; }
    void Update() override;
    // Events from the network wait for the next frame.
    bool animating() const override;
    void OnDestroy() override;

    // -- placements ----------------------------------------------------------
    virtual void OnLoading();
    virtual void OnGameComplete();
    virtual void OnSettingsScreen();
    bool HasInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    void ShowAdInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id);

    // -- rewarded video --------------------------------------------------------
    virtual bool HasRewardedVideo();
    virtual void ShowRewardedVideo(RewardType rewardType, float rewardAmount);
    RewardType pendingRewardType() const { return _rewardType; }
    float pendingRewardAmount() const { return _rewardAmount; }

    // -- banner ------------------------------------------------------------------
    void ShowBanner();
    void HideBanner();

    // -- analytics ---------------------------------------------------------------
    virtual void SetEvent(const std::string& customEvent);
    virtual void SetEvent(const std::string& customEvent, const std::string& parameterName, int parameterValue);

    // -- dialogs (dialog_box.h) ----------------------------------------------------
    virtual void ShowRateUsDialog();
    // A notice without a picture; an empty positive caption closes by itself.
    virtual void ShowDialogBox(const std::string& dialogName, const std::string& heading,
                               const std::string& description, const std::string& positiveButtonName,
                               const std::string& negativeButtonName);
    // The full form: a positive caption of none (nullopt) keeps the buttons
    // and never closes by itself; `displayImage` may be null.
    void ShowDialogBox(const std::string& dialogName, const std::string& heading, const std::string& description,
                       const std::optional<std::string>& positiveButtonName, const std::string& negativeButtonName,
                       const Sprite* displayImage);
    void FindCanvas();
    void SetCanvas(ObjectId c) { canvas = c; }
    ObjectId GetCanvas() const { return canvas; }

private:
    void InitializeAds();
    void RequestBanner();
    void RequestInterstitial(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    void RequestRewardBasedVideo();
    void placement(std::unique_ptr<InterstitialAd>& slot, const std::string& id);
    AdNetwork* network() const;

    RewardType _rewardType = RewardType::cash;
    float _rewardAmount = 0;

    // Events from the network's thread, waiting for the main thread.
    struct Inbox;
    std::shared_ptr<Inbox> inbox_;
    RewardedVideoAd* subscribedTo_ = nullptr;
    Event<>::Subscription rewardedSub_, closedSub_;
};

// Tries the game-services sign-in event in a scene: shows the user's name and picture.
class AdsManagerTest : public Component {
public:
    static constexpr const char* kTypeName = "AdsManagerTest";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    ObjectId _userName;   // a text label
    ObjectId _userImage;  // a UI image

    void Start() override;
    void OnDestroy() override;

private:
    Event<std::string, Sprite>::Subscription subscription_;
    bool subscribed_ = false;
};

}  // namespace qw
