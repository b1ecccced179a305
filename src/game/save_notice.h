// The notice that tells the player, once a run for each reason, that progress
// cannot be saved just now and why: a full phone, a save the game may not
// write, a save from a newer version. It asks the preference store each
// frame; the notice hides after a few seconds, or at once when tapped. The
// game also tells through it what it just did behind a closed panel.
#pragma once

#include <set>
#include <string>

#include "engine/component.h"
#include "engine/template/fields.h"
#include "platform/prefs.h"

namespace qw {

class SaveNotice : public Component {
public:
    static constexpr const char* kTypeName = "SaveNotice";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    ObjectId Notice;  // shown and hidden
    ObjectId Text;    // the label that says why
    float ShowSeconds = 6;

    bool wantsUpdate() const override { return true; }
    // Its timer must keep frames coming while the notice shows.
    bool animating() const override { return showing_; }
    void Update() override;
    void onDismiss();
    // Shows `text` for its few seconds, as a save trouble is shown.
    void tell(const std::string& text);

    // What the player reads for each reason; "" for none.
    static std::string message(SaveTrouble trouble);

private:
    bool inView() const;

    std::set<SaveTrouble> told_;
    bool showing_ = false;
    float shownFor_ = 0;
};

}  // namespace qw
