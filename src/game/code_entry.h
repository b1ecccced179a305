// Menu, "Enter a code": the panel where the player types or pastes a transfer
// code from another phone. A code that does not read is refused by name and
// changes nothing; a good one is taken in only after Yes, keeping the progress
// it replaces aside so that Undo brings it back once; then the game reloads.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/template/fields.h"
#include "game/transfer_code.h"

namespace qw {

class CodeEntry : public Component {
public:
    static constexpr const char* kTypeName = "CodeEntry";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    ObjectId Panel;         // the whole panel, hidden until the menu opens it
    ObjectId Field;         // an input field for the code
    ObjectId Message;       // a label: what to do, or why the code was refused
    ObjectId OkButton;      // "OK", then "Yes" while asking to confirm
    ObjectId CancelButton;  // "Cancel", then "No"
    ObjectId PasteButton;
    ObjectId UndoButton;    // shown while there is progress kept aside
    ObjectId Preview;       // a label: the typed code read back in the code's groups and lines
    ObjectId Settings;      // the PlayerSettings, so a code's text size and motion apply at once
    // The objects that carry the parts a taken-in code refreshes: the
    // GameManager, the HintEconomy and the GalleryMenu.
    ObjectId Progress, Hints, Gallery;
    ObjectId Notice;  // the SaveNotice, which says once the game has reloaded what it took in

    void onEnterCode();
    void onCodeOk();
    void onCodeCancel();
    void onCodePaste();
    void onCodeUndo();
    bool wantsUpdate() const override { return true; }
    void Update() override;

    static constexpr const char* kAsk = "Type or paste the code from \"Move progress\" on your other phone.";
    // Paste found nothing: the clipboard was empty or the system kept it.
    static constexpr const char* kNothingToPaste =
        "Nothing to paste: the clipboard is empty or was not shared. Touch and hold the field, then choose Paste.";

private:
    void show(const std::string& message, bool confirming);
    void reloadGame(const std::string& told);
    void setCaption(ObjectId button, const std::string& text);
    void offerPaste();
    void takePasteAnswer();
    void pasteIntoField(const std::string& text);
    bool confirming_ = false;
    std::string previewed_;  // the field's text the preview shows
    float sinceClipboard_ = 0;  // seconds since the clipboard was last looked at
    bool pasteAsked_ = false;   // Paste waits for the system to read the clipboard
    StoreContents pending_;
};

}  // namespace qw
