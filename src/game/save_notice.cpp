/*
 * Polls the preference store every frame for a reason that saving fails, and puts its message in a
 * notice that times out or is dismissed. Update() first ages a notice already showing, then looks
 * for a trouble not yet told and hands its text to tell(), which other code may also call. Both
 * ways of closing end in onDismiss().
 */
#include "game/save_notice.h"

#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "platform/platform.h"

namespace qw {

const FieldTable& SaveNotice::Fields() {
    using S = SaveNotice;
    static const FieldTable table(
        {field("Notice", &S::Notice), field("Text", &S::Text), field("ShowSeconds", &S::ShowSeconds)});
    return table;
}

const MethodTable* SaveNotice::methods() const {
    static const MethodTable table{bind<&SaveNotice::onDismiss>("OnDismiss")};
    return &table;
}

std::string SaveNotice::message(SaveTrouble trouble) {
    switch (trouble) {
        case SaveTrouble::None: return "";
        case SaveTrouble::StorageFull:
            return "Your phone is full, so your progress can't be saved right now. Play on: it's saved as soon as "
                   "there's room.";
        case SaveTrouble::ReadOnly:
            return "Your progress can't be saved right now: the game isn't allowed to write its save. Play on: "
                   "it's saved as soon as it can be.";
        case SaveTrouble::NewerVersion:
            return "Your progress was saved by a newer version of Quizzlewick, so this one leaves it alone. Play "
                   "on: nothing you do now will be saved.";
        case SaveTrouble::Unavailable:
            return "Your progress can't be saved right now: the phone's storage isn't answering. Play on: it's "
                   "saved as soon as it can be.";
    }
    // Reached only by a value outside the cases above.
    return "";
}

bool SaveNotice::inView() const {
    const GameObject* notice = scene().get(Notice);
    if (!notice) return false;
    Vec2 corners[4];
    worldCorners(*notice, corners);
    // The midpoint of corners 0 and 2 stands for the whole notice, so a panel over just its edge
    // does not stop the clock.
    const Vec3 centre = scene().camera().worldToScreen({(corners[0].x + corners[2].x) / 2,
                                                        (corners[0].y + corners[2].y) / 2, 0});
    return reachesLayer(scene(), Notice, centre.xy());
}

void SaveNotice::Update() {
    // A panel opened over the notice holds its seconds, so the player still
    // gets to read it once the panel is closed.
    if (showing_ && inView()) {
        shownFor_ += scene().deltaTime();
        // With ShowSeconds at 6, a notice at 5.9 seconds closes on a frame of 0.2.
        if (shownFor_ >= ShowSeconds) onDismiss();
    }
    PreferenceStore* prefs = scene().platform().prefs;
    const SaveTrouble trouble = prefs ? prefs->saveTrouble() : SaveTrouble::None;
    // None is tested first so it never enters told_. A trouble that clears and returns stays
    // silent, since its entry is never removed.
    if (trouble == SaveTrouble::None || !told_.insert(trouble).second) return;
    tell(message(trouble));
}

void SaveNotice::tell(const std::string& text) {
    GameObject* notice = scene().get(Notice);
    // Leaving before showing_ is set keeps animating() from asking for frames with nothing to
    // show.
    if (!notice) return;
    if (Label* label = scene().getComponent<Label>(Text)) label->text = text;
    notice->setActive(true);
    showing_ = true;
    // A text that replaces one still showing gets its full time.
    shownFor_ = 0;
}

void SaveNotice::onDismiss() {
    // Cleared even when the notice object is gone, so the timer and animating() stop regardless.
    showing_ = false;
    if (GameObject* notice = scene().get(Notice)) notice->setActive(false);
}

}  // namespace qw
