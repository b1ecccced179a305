// Pitfalls: the four panels share one backdrop fade, and a new fade replaces
// the one running, so only one panel may be showing or fading at a time:
// open() puts the others away first. Presses cannot get there (the veil
// catches them); a puzzle that completes after a reveal or a drag can. A
// closing panel takes no touches while its veil fades.
#include "game/modal_panels.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "game/panel_motion.h"

namespace qw {

const FieldTable& ModalPanels::Fields() {
    using M = ModalPanels;
    static const FieldTable t({field("Panel", &M::Panel), field("SkipFailPanel", &M::SkipFailPanel),
                               field("HintShowPanel", &M::HintShowPanel), field("HintFailPanel", &M::HintFailPanel)});
    return t;
}

const MethodTable* ModalPanels::methods() const {
    static const MethodTable t({bind<&ModalPanels::fadeBackdrop>("changeBlur")});
    return &t;
}

namespace {
// The body of a panel, its first child, or none.
GameObject* body(Scene& s, ObjectId panel) {
    GameObject* p = s.get(panel);
    return p ? p->child(0) : nullptr;
}
}  // namespace

void ModalPanels::fadeBackdrop(float alpha) {
    for (ObjectId id : {Panel, SkipFailPanel, HintShowPanel, HintFailPanel}) {
        GameObject* p = scene().get(id);
        if (!p || !p->activeSelf()) continue;
        if (auto* img = p->get<Image>()) img->color = {1, 1, 1, alpha};
        if (alpha == 0.f) p->setActive(false);
        return;
    }
}

void ModalPanels::putAwayHintPanels(ObjectId keep) {
    for (ObjectId id : {SkipFailPanel, HintShowPanel, HintFailPanel}) {
        GameObject* p = scene().get(id);
        if (id == keep || !p || !p->activeSelf()) continue;
        if (auto* img = p->get<Image>()) img->color = {1, 1, 1, 0};
        if (GameObject* b = body(scene(), id)) {
            scene().tweens().cancelAll(b->id());
            b->rect.localScale = {0, 0, 0};
        }
        p->setActive(false);
    }
}

void ModalPanels::open(ObjectId id, float bodyDelay) {
    GameObject* panel = scene().get(id);
    if (!panel) return;
    putAwayHintPanels(id);
    scene().focusedField = {};  // the keyboard goes away under a panel, as on a phone
    panel->setActive(true);
    panel->takesTouches = true;
    valueTween(scene(), valueCall<&ModalPanels::fadeBackdrop>(*this), 0.01f, 0.4f, 0);
    // The sheets are nearly as wide as the screen and reach nearly to its
    // foot: a gentle overshoot keeps the pop inside it.
    if (GameObject* b = body(scene(), id))
        scaleTween(scene(), b->id(), {1, 1, 1}, 0.2f, bodyDelay, Curve::EaseOutBackGentle);
}

void ModalPanels::close(ObjectId id) {
    GameObject* panel = scene().get(id);
    if (!panel) return;
    // It looks gone once its body has shrunk, long before its veil has faded:
    // from now on a touch goes to what lies under it.
    panel->takesTouches = false;
    valueTween(scene(), valueCall<&ModalPanels::fadeBackdrop>(*this), 0.4f, 0, 0.3f);
    if (GameObject* b = body(scene(), id)) scaleTween(scene(), b->id(), {0, 0, 0}, 0.2f, 0, Curve::Linear);
}

}  // namespace qw
