// The modal panels over the game: the completion panel and the hint, hint-fail
// and skip-fail panels. Each is a full-screen backdrop (its own image, whose
// alpha fades in and out) over a body, its first child, that pops in and out.
// All four share one backdrop fade, which serves the first of them that is
// active, so a panel that opens puts away any hint panel still showing.
#pragma once

#include "engine/component.h"
#include "engine/template/fields.h"

namespace qw {

class ModalPanels : public Component {
public:
    static constexpr const char* kTypeName = "ModalPanels";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    // In the order the backdrop fade looks for the active one.
    ObjectId Panel;  // the completion panel
    ObjectId SkipFailPanel, HintShowPanel, HintFailPanel;

    // Puts away the other hint panels, then shows `panel`: the backdrop fades
    // in at once and the body pops in after `bodyDelay` seconds.
    void open(ObjectId panel, float bodyDelay = 0.4f);
    // The body shrinks at once; the backdrop fades out from 0.3 s on and the
    // panel goes when it is clear.
    void close(ObjectId panel);
    // Hides every hint panel but `keep` at once, backdrop and body.
    void putAwayHintPanels(ObjectId keep);
    // The backdrop of the first active panel takes `alpha`; at 0 that panel
    // goes. The fades above drive it; templates know it as "changeBlur".
    void fadeBackdrop(float alpha);
};

}  // namespace qw
