/*
 * Turns button presses into calls on other services. Awake copies the privacy address and the
 * store host out of the settings once and the handlers read those copies, so a press before Awake
 * works with the defaults. Links go through openLink and openStorePage, sharing goes to the
 * GameSharer on the same object, and the rate-us prompt goes to the ads manager when there is one.
 */
#include "services/external_manager.h"

#include <filesystem>

#include "engine/scene.h"
#include "engine/template/loader.h"
#include "platform/imaging.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "services/ads_manager.h"
#include "services/game_settings.h"
#include "services/game_sharer.h"
#include "services/links.h"

namespace qw {

const FieldTable& ExternalManager::Fields() {
    static const FieldTable t({field("icon", &ExternalManager::icon), field("settings", &ExternalManager::settings),
                               field("privacyPage", &ExternalManager::privacyPage)});
    return t;
}

const MethodTable* ExternalManager::methods() const {
    using E = ExternalManager;
    static const MethodTable t({bind<&E::onPrivacyPolicy>("OnPrivacyPolicy"), bind<&E::onRateUs>("OnRateUs"),
                                bind<&E::onShare>("OnShare"), bind<&E::onRateUsPanel>("OnRateUsPanel")});
    return &t;
}

void ExternalManager::Awake() {
    if (settings.empty()) return;
    const GameSettings loaded = loadGameSettings(scene(), settings);
    privacy_ = loaded.privacyPolicyUrl;
    storeWebHost_ = loaded.storeWebHost;
}

void ExternalManager::onPrivacyPolicy() {
    if (!privacy_.empty()) {
        openLink(scene(), privacy_);
        return;
    }
    // The page shipped with the game, so the button works on every build
    // and without a network.
    const std::string dir = scene().templates() ? scene().templates()->assetsDir() : std::string(".");
    const std::string page = dir + "/" + privacyPage;
    std::error_code ec;
    // An empty privacyPage would leave only the folder in the path, so it is refused separately.
    // With the error_code a failed lookup counts as "no such file" instead of throwing.
    if (privacyPage.empty() || !std::filesystem::is_regular_file(page, ec)) {
        scene().log().warning("link: the privacy policy " + page + " is missing and no privacyPolicyUrl is set");
        return;
    }
    SystemServices* system = scene().hasPlatform() ? scene().platform().system : nullptr;
    // Without system services openLink opens nothing, and the fileUrl address only serves its
    // warning.
    openLink(scene(), system ? system->shippedPageUrl(page) : fileUrl(page));
}

void ExternalManager::onRateUs() {
    // The store's page for the identifier this build is installed under: in
    // the store app where there is one, else on the web.
    openStorePage(scene(), storeWebHost_);
}

void ExternalManager::onShare() {
    if (AdsManager::instance) AdsManager::instance->setEvent("SharingLink");
    auto* share = gameObject().get<GameSharer>();
    if (!share) {
        scene().log().warning("share: " + gameObject().path() + " has no ShareUpdated beside its ExternalManager");
        return;
    }
    // texture points into this local picture, so the sharer must be done with the pixels when it
    // returns; ShareUpdated encodes them within the call. It stays null unless the PNG loads, and
    // null asks for a screen capture.
    RgbaImage picture;
    const RgbaImage* texture = nullptr;
    if (icon.kind == Sprite::Kind::Png && !icon.file.empty()) {
        Imaging* imaging = scene().hasPlatform() ? scene().platform().imaging : nullptr;
        const std::string dir = scene().templates() ? scene().templates()->assetsDir() : std::string(".");
        if (imaging && imaging->loadPng(dir + "/" + icon.file, picture)) texture = &picture;
        else scene().log().warning("share: the icon " + icon.file + " could not be read; sharing a capture instead");
    }
    share->shareScreenshotWithText(texture);
}

void ExternalManager::onRateUsPanel() {
    if (AdsManager::instance) AdsManager::instance->showRateUsDialog();
}

}  // namespace qw
