#include "game/code_entry.h"

#include <cctype>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "game/gallery_menu.h"
#include "game/game_manager.h"
#include "game/hint_economy.h"
#include "game/panel_motion.h"
#include "game/player_settings.h"
#include "game/save_notice.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/system.h"

namespace qw {

namespace {

// Lines the read-back box holds: a finished game's code takes them all. What
// runs on past them (a text pasted by mistake, a code pasted twice) ends in a
// line of its own that says there is more, instead of spilling over the
// buttons and off the panel.
constexpr size_t kPreviewLines = 24;

std::string previewOf(const std::string& typed) {
    std::string lines = codeInLines(typed, PlayerSettings::kGroupsPerLine);
    size_t at = 0;
    for (size_t line = 1; line < kPreviewLines; ++line) {
        at = lines.find('\n', at);
        if (at == std::string::npos) return lines;
        ++at;
    }
    if (lines.find('\n', at) == std::string::npos) return lines;
    lines.resize(at);
    return lines + "\u2026";
}

}  // namespace

const FieldTable& CodeEntry::Fields() {
    using C = CodeEntry;
    static const FieldTable t({field("Panel", &C::Panel), field("Field", &C::Field), field("Message", &C::Message),
                               field("OkButton", &C::OkButton), field("CancelButton", &C::CancelButton),
                               field("PasteButton", &C::PasteButton), field("UndoButton", &C::UndoButton),
                               field("Preview", &C::Preview), field("Settings", &C::Settings),
                               field("Progress", &C::Progress), field("Hints", &C::Hints), field("Gallery", &C::Gallery),
                               field("Notice", &C::Notice)});
    return t;
}

const MethodTable* CodeEntry::methods() const {
    using C = CodeEntry;
    static const MethodTable t({bind<&C::onEnterCode>("OnEnterCode"), bind<&C::onCodeOk>("OnCodeOk"),
                                bind<&C::onCodeCancel>("OnCodeCancel"), bind<&C::onCodePaste>("OnCodePaste"),
                                bind<&C::onCodeUndo>("OnCodeUndo")});
    return &t;
}

namespace {
// The store's reasons are written to follow a colon; the panel shows one as a sentence.
std::string refusal(std::string why) {
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    if (why.find("nothing was changed") == std::string::npos) why += ". Nothing was changed";
    return why + ".";
}
}  // namespace

void CodeEntry::setCaption(ObjectId button, const std::string& text) {
    if (Label* caption = firstLabel(scene(), button)) caption->text = text;
}

void CodeEntry::show(const std::string& message, bool confirming) {
    Scene& s = scene();
    confirming_ = confirming;
    if (GameObject* p = s.get(Panel)) p->setActive(true);
    if (auto* l = s.getComponent<Label>(Message)) l->text = message;
    // While asking Yes or No the code stays as typed but out of reach.
    if (GameObject* f = s.get(Field)) f->setActive(!confirming);
    offerPaste();
    if (GameObject* b = s.get(UndoButton)) b->setActive(!confirming && s.platform().prefs->hasSetAside());
    setCaption(OkButton, confirming ? "Yes" : "OK");
    setCaption(CancelButton, confirming ? "No" : "Cancel");
}

// Paste is offered while the clipboard holds something, whatever the panel
// said last.
void CodeEntry::offerPaste() {
    Scene& s = scene();
    sinceClipboard_ = 0;
    if (GameObject* b = s.get(PasteButton))
        b->setActive(!confirming_ && s.platform().system &&
                     (s.platform().system->clipboardReadOnAsk() || !s.platform().system->clipboardText().empty()));
}

void CodeEntry::Update() {
    const GameObject* panel = scene().get(Panel);
    if (!panel || !panel->activeInHierarchy()) return;
    // A code copied in another app while the panel is open: Paste comes up
    // soon after. The clipboard is asked once a second, not every frame, as
    // some desktops answer slowly.
    constexpr float kClipboardEvery = 1;
    if ((sinceClipboard_ += scene().deltaTime()) >= kClipboardEvery) offerPaste();
    if (pasteAsked_) takePasteAnswer();
    const auto* f = scene().getComponent<InputField>(Field);
    if (!f || f->text == previewed_) return;
    previewed_ = f->text;
    if (auto* l = scene().getComponent<Label>(Preview)) l->text = previewOf(previewed_);
}

void CodeEntry::onEnterCode() {
    click();
    if (auto* f = scene().getComponent<InputField>(Field)) f->text.clear();
    pasteAsked_ = false;
    show(kAsk, false);
}

void CodeEntry::onCodePaste() {
    click();
    SystemServices* system = scene().platform().system;
    if (!system) return;
    if (system->clipboardReadOnAsk()) {
        system->askClipboard();
        pasteAsked_ = true;
        takePasteAnswer();
        return;
    }
    pasteIntoField(system->clipboardText());
}

void CodeEntry::takePasteAnswer() {
    const std::optional<std::string> text = scene().platform().system->clipboardAnswer();
    if (!text) return;
    pasteAsked_ = false;
    if (text->empty()) {
        show(kNothingToPaste, false);
        return;
    }
    pasteIntoField(*text);
}

void CodeEntry::pasteIntoField(const std::string& text) {
    if (auto* f = scene().getComponent<InputField>(Field)) {
        f->text.clear();
        f->typeText(text);
    }
}

void CodeEntry::onCodeOk() {
    click();
    PreferenceStore& store = *scene().platform().prefs;
    if (confirming_) {
        std::string error;
        if (!store.replaceContents(pending_, error)) {
            scene().log().error("enter a code: " + error);
            show(refusal(error), false);
            return;
        }
        const std::string taken = describeProgress(store.contents());
        scene().log().info("enter a code: progress taken in, " + taken);
        pending_ = {};
        reloadGame("Progress taken in: " + taken + ".");
        return;
    }
    const auto* f = scene().getComponent<InputField>(Field);
    const TransferDecode decoded = decodeTransferCode(f ? f->text : std::string());
    if (!decoded.ok) {
        scene().log().info("enter a code: refused, " + decoded.error);
        show(decoded.error + " Nothing was changed.", false);
        return;
    }
    // Not offered when Yes could not be carried out.
    if (std::string why; !store.canReplaceContents(why)) {
        scene().log().info("enter a code: cannot be taken in, " + why);
        show("The code can't be taken in just now: " + why + ". Nothing was changed.", false);
        return;
    }
    pending_ = decoded.contents;
    show("This replaces your progress (" + describeProgress(store.contents()) + ") with the code's (" +
             describeProgress(decoded.contents) + "). Undo brings yours back once. Go on?",
         true);
}

void CodeEntry::onCodeCancel() {
    click();
    if (confirming_) {
        pending_ = {};
        show("Nothing was changed. " + std::string(kAsk), false);
        return;
    }
    if (GameObject* p = scene().get(Panel)) p->setActive(false);
}

void CodeEntry::onCodeUndo() {
    click();
    std::string error;
    if (!scene().platform().prefs->restoreSetAside(error)) {
        show(refusal(error), false);
        return;
    }
    const std::string back = describeProgress(scene().platform().prefs->contents());
    scene().log().info("enter a code: undone, " + back);
    reloadGame("Your progress is back: " + back + ".");
}

void CodeEntry::reloadGame(const std::string& told) {
    confirming_ = false;
    if (GameObject* p = scene().get(Panel)) p->setActive(false);
    if (auto* settings = scene().getComponent<PlayerSettings>(Settings)) settings->apply();
    if (auto* hints = scene().getComponent<HintEconomy>(Hints)) hints->setHintKey(hints->hintKey());  // the top bar's count
    if (auto* gallery = scene().getComponent<GalleryMenu>(Gallery)) {
        gallery->onGalleryRefresh();
        gallery->onMenuPanelClose();
    }
    if (auto* game = scene().getComponent<GameManager>(Progress)) game->onReload();  // the current puzzle the code holds
    // The panels close on the puzzle; the notice says the code did its work.
    if (auto* notice = scene().getComponent<SaveNotice>(Notice)) notice->tell(told);
}

}  // namespace qw
