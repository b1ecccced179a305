// [SECTION] spinner   [SECTION] clock
#include "puzzles/spinner/spinner.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] spinner
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// [SECTION] clock
// ---------------------------------------------------------------------------

const FieldTable& ClockController::Fields() {
    static const FieldTable t({field("texts", &ClockController::texts)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* ClockController::methods() const {
    using C = ClockController;
    static const MethodTable t({bind<&C::onButtonClick>("OnButtonClick"), bind<&C::onClear>("OnClear"),
                                bind<&C::checkText>("CheckText")},
                               PuzzleController::methods());
    return &t;
}

void ClockController::onButtonClick() {
    play(Sound::ValueChange);
    if (cursor_ > 3) return;
    GameObject* key = scene().get(scene().selectedObject);
    if (cursor_ < texts.size())
        if (auto* l = scene().getComponent<Label>(texts[cursor_])) l->text = key ? key->name : "";
    ++cursor_;
}

void ClockController::resetLabels() {
    for (ObjectId id : texts)
        if (auto* l = scene().getComponent<Label>(id)) l->text = "0";
    cursor_ = 0;
}

void ClockController::onClear() {
    play(Sound::Clear);
    resetLabels();
}

std::vector<std::string> ClockController::expectedTimes() const {
    const LocalTime now = localTime();
    auto two = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    const std::string minutes = two(now.minute);
    // Hours past noon lose 12; midnight is 00 as the hour stands and 12 on a
    // 12-hour phone; a 24-hour phone shows the hour as it is.
    std::vector<std::string> times{two(now.hour <= 12 ? now.hour : now.hour - 12) + minutes};
    for (int h : {now.hour % 12 == 0 ? 12 : now.hour % 12, now.hour}) {
        std::string t = two(h) + minutes;
        if (std::find(times.begin(), times.end(), t) == times.end()) times.push_back(std::move(t));
    }
    return times;
}

void ClockController::checkText() {
    std::string typed;
    for (ObjectId id : texts)
        if (auto* l = scene().getComponent<Label>(id)) typed += l->text;
    const auto times = expectedTimes();
    if (std::find(times.begin(), times.end(), typed) != times.end()) {
        rightFeedback();
    } else {
        wrongFeedback();
        resetLabels();
    }
}

}  // namespace qw
