#include "services/dialog_box.h"

#include "engine/scene.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "platform/reduce_motion.h"
#include "services/ads_manager.h"
#include "services/game_settings.h"
#include "services/links.h"

namespace qw {

const FieldTable& DialogBox::Fields() {
    using D = DialogBox;
    // The object handles come from the template; code that uses them looks each one up and skips a
    // widget that is missing.
    static const FieldTable t({
        field("heading", &D::heading), field("description", &D::description),
        field("displayImage", &D::displayImage), field("positiveButton", &D::positiveButton),
        field("negativeButton", &D::negativeButton), field("showDisplayImage", &D::showDisplayImage),
        field("autoDestruct", &D::autoDestruct), field("destructTime", &D::destructTime),
        field("dialog", &D::dialog), field("settings", &D::settings),
    });
    return t;
}

const MethodTable* DialogBox::methods() const {
    static const MethodTable t({bind<&DialogBox::closeDialog>("CloseDialog")});
    return &t;
}

void DialogBox::Awake() {
    storeWebHost_ = settings.empty() ? GameSettings{}.storeWebHost : loadGameSettings(scene(), settings).storeWebHost;
    // The listeners find this dialog by handle, so a press after it is gone does nothing.
    const ComponentId self = id();
    Scene* s = &scene();
    auto listen = [&](ObjectId button, void (DialogBox::*handler)()) {
        if (auto* b = s->getComponent<Button>(button))
            b->listeners.push_back([s, self, handler] {
                if (auto* d = s->get<DialogBox>(self)) (d->*handler)();
            });
    };
    listen(positiveButton, &DialogBox::onPressingPositiveButton);
    listen(negativeButton, &DialogBox::onPressingNegativeButton);
    // Escape and the Back key answer a dialog with its negative button (a
    // one-button dialog with its only one, below).
    if (auto* b = s->getComponent<Button>(negativeButton)) b->cancel = true;
}

bool DialogBox::calm() const { return scene().hasPlatform() && reduceMotion(scene().platform()); }

void DialogBox::setCaption(ObjectId button, const std::string& text) {
    if (Label* caption = firstLabel(scene(), button)) caption->text = text;
}

void DialogBox::setDialogBoxDetails(const std::string& dialogName, const std::string& headingText,
                                    const std::string& descriptionText,
                                    const std::optional<std::string>& positiveButtonName,
                                    const std::string& negativeButtonName, const Sprite* image) {
    Scene& s = scene();
    gameObject().name = dialogName;
    if (auto* l = s.getComponent<Label>(heading)) l->text = headingText;
    if (auto* l = s.getComponent<Label>(description)) l->text = descriptionText;
    setCaption(positiveButton, positiveButtonName.value_or(""));
    setCaption(negativeButton, negativeButtonName);

    Image* picture = s.getComponent<Image>(displayImage);
    if (showDisplayImage && image && picture) {
        picture->overrideSprite = *image;
        picture->hasOverrideSprite = true;
        picture->setNativeSize();
    } else {
        if (GameObject* d = s.get(description)) d->rect.anchoredPosition.x = 0;
        if (GameObject* p = s.get(displayImage)) p->setActive(false);
    }
    if (negativeButtonName.empty()) {
        if (GameObject* n = s.get(negativeButton)) n->setActive(false);
        if (GameObject* p = s.get(positiveButton)) p->rect.anchoredPosition.x = 0;
        // The only button is the way out: Escape and Back press it.
        if (auto* b = s.getComponent<Button>(positiveButton)) b->cancel = true;
    }
    if (autoDestruct) {
        if (GameObject* p = s.get(positiveButton)) p->setActive(false);
        if (GameObject* n = s.get(negativeButton)) n->setActive(false);
    }
    // With reduce motion the panel is whole from its first frame, so every
    // button is where it stays and a tap on its edge is a tap on it.
    if (GameObject* panel = s.get(dialog)) {
        if (calm()) {
            panel->setLocalScale({1, 1, 0});
        } else {
            panel->setLocalScale({0, 0, 0});
            s.tween(tweenTo(TweenKind::Scale, dialog, {1, 1, 0}, 0.5f, 0, Curve::EaseOutBack));
        }
    }
    if (autoDestruct) s.invoke(call<&DialogBox::closeDialog>(*this), static_cast<float>(destructTime));
}

void DialogBox::closeDialog() {
    // Once: a second tap on a leaving dialog neither restarts its slide nor acts again.
    if (closing_) return;
    closing_ = true;
    Scene& s = scene();
    if (calm()) {
        // Gone at once, backdrop and all; the object still goes when it would have.
        gameObject().setActive(false);
    } else if (GameObject* panel = s.get(dialog)) {
        panel->rect.anchoredPosition = {0, 0};
        const float h = static_cast<float>(Camera::kReferenceHeight);
        s.tween(tweenTo(TweenKind::MoveAnchored, dialog, {0, h, 0}, 0.5f, 0, Curve::EaseOutBack));
    }
    s.destroy(gameObjectId(), 0.3f);
}

void DialogBox::onPressingPositiveButton() {
    if (closing_) return;
    const std::string& name = gameObject().name;
    if (name == "RateUs") {
        openLink(scene(), storePageUrl("https", storeWebHost_, applicationIdentifier(scene())));
        if (AdsManager* ads = AdsManager::instance) {
            ads->setEvent("RateUs Yes Presssed");
            if (scene().hasPlatform() && scene().platform().prefs)
                scene().platform().prefs->setString(keys::kRateUsPressed, "true");
        }
        closeDialog();
    } else if (name == "AddHints" || name == "VideoNotAvailable") {
        closeDialog();
    }
}

void DialogBox::onPressingNegativeButton() {
    if (closing_) return;
    const std::string& name = gameObject().name;
    if (name == "RateUs") {
        closeDialog();
        if (AdsManager* ads = AdsManager::instance) ads->setEvent("RateUs No Presssed");
    } else if (name == "FreeHealthKits" || name == "FreeGrenades" || name == "VideoNotAvailable" || name == "Consent") {
        closeDialog();
    }
}

}  // namespace qw
