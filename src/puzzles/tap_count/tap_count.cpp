/*
 * Counts taps down on a label and judges the number left. The controller holds no count of its
 * own: the label's enabled flag says whether a round is running, and its text is the count. A
 * round ends in checkTap() or clear(), and both go through hide(), which makes the next tap open a
 * new round.
 */
#include "puzzles/tap_count/tap_count.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

namespace {

// The counter starts here on the first tap; that tap itself does not count.
constexpr int kStart = 7;

}  // namespace

const FieldTable& TapCountController::Fields() {
    static const FieldTable t({}, &DraggingController::Fields());
    return t;
}

const MethodTable* TapCountController::methods() const {
    using T = TapCountController;
    static const MethodTable t(
        {bind<&T::tapOption>("TapOption"), bind<&T::checkTap>("CheckTap"), bind<&T::clear>("Clear")},
        PuzzleController::methods());
    return &t;
}

void TapCountController::hide(Label& counter) {
    counter.enabled = false;
    counter.text = numberText(kStart);
}

void TapCountController::tapOption(Label* counter) {
    if (!counter) return;
    if (!counter->enabled) {
        counter->enabled = true;
        counter->text = numberText(kStart);
        return;
    }
    const auto n = parseNumber(counter->text);
    if (!n) {
        scene().log().error(std::string(typeName()) + ": the tap counter " + counter->gameObject().path() +
                            " shows \"" + counter->text + "\", not a whole number; it starts again from " +
                            numberText(kStart));
        counter->text = numberText(kStart);
        return;
    }
    counter->text = numberText(*n - 1);
    // The first tap shows 7 and the eighth brings the text to 0, which is judged without waiting
    // for CheckTap.
    if (*n - 1 == 0) checkTap(counter);
}

void TapCountController::checkTap(Label* counter) {
    if (!counter) return;
    const auto n = parseNumber(counter->text);
    const auto* p = counter->gameObject().get<Properties>();
    if (!p) scene().log().error(std::string(typeName()) + ": the tap counter " + counter->gameObject().path() +
                                " has no Properties");
    // With an IntegerValue of 4, the opening tap and three more leave 4 on show, which is right.
    // Unreadable text or missing Properties counts as wrong.
    if (n && p && *n == p->IntegerValue) rightFeedback();
    else wrongFeedback();
    hide(*counter);
}

void TapCountController::clear(Label* counter) {
    if (!counter) return;
    play(Sound::Clear);
    hide(*counter);
}

}  // namespace qw
