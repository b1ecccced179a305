/*
 * Keys write their object names into the labels through one cursor, and the check joins the labels
 * in field order and looks for that string among those built from the local time. Clearing and a
 * wrong answer both rewind the cursor, so the next key writes the first label again.
 */
#include "puzzles/clock/clock.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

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
    // A fifth press still sounds but changes no label until a reset.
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
    // Adds the other spellings without duplicates: 20:09 starts with 0809, meets 0809 again and
    // then adds 2009, while 12:05 yields 1205 three times and keeps one.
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
        // Runs even when wrongFeedback showed no mark; a right answer leaves the typed digits
        // standing.
        resetLabels();
    }
}

}  // namespace qw
