// The reusable dialog: a heading, a description, an optional picture and up
// to two buttons, made from its template under the game's canvas by the ads
// facade (AdsManager::ShowDialogBox). The dialog's name (its object's name)
// decides what its buttons do. It pops in, leaves by sliding up (with reduce
// motion it is simply there, and simply gone), and is destroyed 0.3 s after
// it starts closing; an empty positive caption makes a dialog without buttons
// that closes by itself.
#pragma once

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/template/fields.h"
#include "engine/ui/widgets.h"

namespace qw {

class DialogBox : public Component {
public:
    static constexpr const char* kTypeName = "DialogBox";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    // -- template -------------------------------------------------------------
    ObjectId heading;          // a text label
    ObjectId description;      // a text label
    ObjectId displayImage;     // a UI image
    ObjectId positiveButton;   // a button; the first label in its tree is its caption
    ObjectId negativeButton;
    bool showDisplayImage = true;
    bool autoDestruct = false;
    int destructTime = 2;      // seconds before an auto-closing dialog closes
    ObjectId dialog;           // the panel that scales in and slides out
    std::string settings = "settings";  // where the store's web host comes from

    void Awake() override;

    void setDialogBoxDetails(const std::string& dialogName, const std::string& heading,
                             const std::string& description, const std::optional<std::string>& positiveButtonName,
                             const std::string& negativeButtonName, const Sprite* displayImage);
    void closeDialog();

    // The press handlers, public for tests; the buttons call them.
    void onPressingPositiveButton();
    void onPressingNegativeButton();
    bool closing() const { return closing_; }

private:
    void setCaption(ObjectId button, const std::string& text);
    // Reduce motion: the dialog then neither pops in nor slides out.
    bool calm() const;
    std::string storeWebHost_;
    bool closing_ = false;
};

}  // namespace qw
