// The press handlers of the four buttons that lead out of the game: the
// privacy-policy page, the game's page in the store (the store app, else the
// store's web page), sharing the game, and the rate-us prompt. None plays a
// sound. Expects a GameSharer (in the game, the ShareUpdated) on the same
// object.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/template/fields.h"
#include "engine/ui/widgets.h"
#include "services/game_settings.h"

namespace qw {

class ExternalManager : public Component {
public:
    static constexpr const char* kTypeName = "ExternalManager";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    // The picture the share button shares (a PNG under assets); none: a
    // capture of the screen.
    Sprite icon = noIcon();
    std::string settings = "settings";  // where the privacy page's address comes from
    // The privacy policy shipped among the assets, shown when the settings
    // name no address of their own.
    std::string privacyPage = "privacy.html";

    void Awake() override;

    void onPrivacyPolicy();
    void onRateUs();
    void onShare();
    void onRateUsPanel();

    // The configured address; "" : the page shipped with the game.
    const std::string& privacyPolicyUrl() const { return privacy_; }

private:
    static Sprite noIcon() {
        Sprite s;
        s.kind = Sprite::Kind::None;
        return s;
    }
    std::string privacy_;
    std::string storeWebHost_ = GameSettings{}.storeWebHost;
};

}  // namespace qw
