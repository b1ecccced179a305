/*
 * Two pads whose key presses append the pressed object's name to a label and whose clear press
 * puts the label back to "0". On the first, the check handler judges the label as a number against
 * the IntegerValue of the Properties beside it. On the second, Update compares the display's text
 * with StringValue each frame and, once the phone is turned over, starts a one-second sequence
 * that confirms the turn before giving right feedback. waitHandle ties those two steps together,
 * so a wait that is pending or has succeeded is not started again.
 */
#include "puzzles/number_pad/number_pad.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

namespace {

// The name of the scene's selected object is the text typed, so renaming a key changes its input.
// With nothing selected the result is empty.
std::string keyName(Scene& s) {
    GameObject* key = s.get(s.selectedObject);
    return key ? key->name : std::string();
}

}  // namespace

const FieldTable& NumberPadController::Fields() {
    static const FieldTable t({}, &PuzzleController::Fields());
    return t;
}

const MethodTable* NumberPadController::methods() const {
    using N = NumberPadController;
    static const MethodTable t({bind<&N::selectNumber>("SelectNumber"), bind<&N::clearNumber>("ClearNumber"),
                                bind<&N::checkText>("CheckText")},
                               PuzzleController::methods());
    return &t;
}

void NumberPadController::selectNumber(Label* label) {
    if (!label) return;
    play(Sound::Click);
    // A lone "0" is a placeholder: "0" then key 5 gives "5", while "10" then 5 gives "105".
    if (label->text == "0") label->text.clear();
    label->text += keyName(scene());
    // A cleared pad never keeps a "0" in front: pressing 0 on it leaves "0".
    if (label->text.empty()) label->text = "0";
}

void NumberPadController::clearNumber(Label* label) {
    if (!label) return;
    play(Sound::Clear);
    label->text = "0";
}

void NumberPadController::checkText(Label* label) {
    if (!label) return;
    const auto n = parseNumber(upper(label->text));
    if (!n) return;  // not a number (too long for 32 bits): not judged
    const Properties* p = label->gameObject().get<Properties>();
    // A label without Properties has no answer to match, so any number on it is judged wrong.
    if (p && *n == p->IntegerValue) {
        rightFeedback();
    } else {
        wrongFeedback();
        label->text = "0";
    }
}

const FieldTable& UpsideDownPadController::Fields() {
    static const FieldTable t({field("text", &UpsideDownPadController::text)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* UpsideDownPadController::methods() const {
    using U = UpsideDownPadController;
    static const MethodTable t({bind<&U::selectNumber>("SelectNumber"), bind<&U::clearNumber>("ClearNumber")},
                               PuzzleController::methods());
    return &t;
}

void UpsideDownPadController::selectNumber(Label* label) {
    if (!label) return;
    play(Sound::Click);
    label->text += keyName(scene());
}

void UpsideDownPadController::clearNumber(Label* label) {
    if (!label) return;
    play(Sound::Clear);
    label->text = "0";
}

// A turn made while a panel covers the pad is not seen: the answer would pop
// up behind the panel.
bool UpsideDownPadController::upsideDown() const { return phoneUpsideDown() && !hiddenUnderPanel(); }

void UpsideDownPadController::Update() {
    const auto* display = scene().getComponent<Label>(text);
    const auto* p = scene().getComponent<Properties>(text);
    if (!display || !p || display->text != p->StringValue) return;
    if (upsideDown() && waitHandle.isNone()) waitHandle = scene().startSequence(id(), waiting());
}

Sequence UpsideDownPadController::waiting() {
    co_await WaitSeconds{1.0};
    if (upsideDown()) {
        rightFeedback();  // the handle stays set: the puzzle never waits again
    } else {
        // Clearing the handle lets Update start a fresh one-second wait at the next turn.
        waitHandle = {};
    }
}

}  // namespace qw
