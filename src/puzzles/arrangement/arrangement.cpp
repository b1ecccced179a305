/*
 * Keeps the presses of an arrangement puzzle as one string: selectOption() appends the selected
 * object's name, checkArrangement() compares the whole with the expected StringValue, and a wrong
 * check empties it for a new attempt.
 */
#include "puzzles/arrangement/arrangement.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

const FieldTable& ArrangementController::Fields() {
    static const FieldTable t({field("AllObjects", &ArrangementController::AllObjects)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* ArrangementController::methods() const {
    using A = ArrangementController;
    static const MethodTable t({bind<&A::selectOption>("SelectOption"), bind<&A::checkArrangement>("CheckArrangement")},
                               PuzzleController::methods());
    return &t;
}

void ArrangementController::selectOption() {
    play(Sound::Select);
    GameObject* option = scene().get(scene().selectedObject);
    if (!option) return;
    // Names join without a separator and a repeated press adds its name again: T, O, O gives
    // "TOO".
    order_ += option->name;
    TweenDef grow;
    grow.target = option->id();
    grow.to = {1.2f, 1.2f, 1.2f};
    grow.duration = 0.3f;
    grow.curve = Curve::EaseOutBounce;
    scene().tween(grow);  // the option stays enlarged
}

void ArrangementController::checkArrangement(Properties* properties) {
    if (!properties) return;
    if (order_ == properties->StringValue) {
        rightFeedback();  // the order stays: checking again is right again
        return;
    }
    wrongFeedback();
    order_.clear();
    // Undoes the enlargement from selectOption(), for each listed option whether pressed or not.
    for (ObjectId id : AllObjects) {
        scene().tween(tweenTo(TweenKind::Scale, id, {1, 1, 1}, 0.4f, 0.2f));
    }
}

}  // namespace qw
