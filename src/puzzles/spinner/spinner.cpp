#include "puzzles/spinner/spinner.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

const FieldTable& SpinnerController::Fields() {
    static const FieldTable t({}, &PuzzleController::Fields());
    return t;
}

const MethodTable* SpinnerController::methods() const {
    using S = SpinnerController;
    static const MethodTable t({bind<&S::onLeft>("OnLeft"), bind<&S::onRight>("OnRight"), bind<&S::onClear>("OnClear"),
                                bind<&S::checkText>("CheckText")},
                               PuzzleController::methods());
    return &t;
}

// A label that a template filled with something other than a number reads as
// 0, so the spinner still steps from a sensible place.
static int spinnerValue(const Label& label) { return PuzzleController::parseNumber(label.text).value_or(0); }

void SpinnerController::onLeft(Label* label) {
    if (!label) return;
    if (!silent()) play(Sound::ValueChange);
    const int n = spinnerValue(*label);
    label->text = numberText(n > 0 ? n - 1 : n);
}

void SpinnerController::onRight(Label* label) {
    if (!label) return;
    if (!silent()) play(Sound::ValueChange);
    const int n = spinnerValue(*label);
    label->text = numberText(n < INT32_MAX ? n + 1 : n);
}

void SpinnerController::onClear(Label* label) {
    if (!label) return;
    if (!silent()) play(Sound::Clear);
    label->text = "0";
}

// A value is judged as it stands, however the player got there: a template
// never starts a spinner on its answer, so the value on show is one the player
// chose (or the 0 a wrong answer and Clear leave).
void SpinnerController::checkText(Label* label) {
    if (!label) return;
    const auto n = parseNumber(upper(label->text));
    const Properties* p = label->gameObject().get<Properties>();
    if (n && p && *n == p->IntegerValue) {
        rightFeedback();
    } else {
        wrongFeedback(silent());
        label->text = "0";
    }
}

}  // namespace qw
