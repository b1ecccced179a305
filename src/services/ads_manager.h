// The game's one door to advertising and analytics. Every caller reaches it
// through AdsManager::Instance and treats it as optional: while no facade
// exists, interstitials, events, rewarded videos and dialogs are skipped.
// This is the facade's face as the game flow calls it; the ad SDK behind it
// arrives with the ads work.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/template/fields.h"

namespace qw {

enum class RewardType { cash = 0, gold = 1, grenade = 2, hint = 3 };

class AdsManager : public Component {
public:
    static constexpr const char* kTypeName = "AdsManager";
    std::string_view typeName() const override { return kTypeName; }

    static AdsManager* Instance;

    // Raised when a rewarded video has been watched to the end.
    Event<RewardType, float> onRewardedVideoResult;

    void Awake() override;
    void OnDestroy() override;

    virtual void OnLoading() {}
    virtual void OnGameComplete() {}
    virtual void OnSettingsScreen() {}
    virtual bool HasRewardedVideo() { return false; }
    virtual void ShowRewardedVideo(RewardType, float) {}
    virtual void SetEvent(const std::string&) {}
    virtual void SetEvent(const std::string&, const std::string&, int) {}
    virtual void ShowRateUsDialog() {}
    virtual void ShowDialogBox(const std::string& /*dialogName*/, const std::string& /*heading*/,
                               const std::string& /*description*/, const std::string& /*positive*/,
                               const std::string& /*negative*/) {}
};

}  // namespace qw
