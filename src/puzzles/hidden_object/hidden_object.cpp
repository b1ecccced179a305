#include "puzzles/hidden_object/hidden_object.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

const FieldTable& HiddenObjectController::Fields() {
    static const FieldTable t({field("AllObjects", &HiddenObjectController::AllObjects)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* HiddenObjectController::methods() const {
    static const MethodTable t({bind<&HiddenObjectController::selectOption>("SelectOption")},
                               PuzzleController::methods());
    return &t;
}

void HiddenObjectController::selectOption() {
    play(Sound::Select);
    GameObject* pressed = scene().get(scene().selectedObject);
    if (pressed && info().waitForAll) {
        if (const auto* p = pressed->get<Properties>())
            if (GameObject* ref = scene().get(p->Reference)) ref->setActive(false);
        // Switched off rather than made non-interactable: a found creature
        // shows in its own colours, not faded like a disabled button.
        if (auto* b = pressed->get<Button>()) b->enabled = false;
    }
    if (pressed)
        if (auto* img = pressed->get<Image>()) img->color = Color::white();
    check();
}

bool HiddenObjectController::everyObjectFound() const {
    for (ObjectId o : AllObjects) {
        const Properties* p = scene().getComponent<Properties>(o);
        const GameObject* ref = p ? scene().get(p->Reference) : nullptr;
        if (ref && ref->activeSelf()) return false;
    }
    return true;
}

// A puzzle of several finds waits for the last; the one-object puzzles finish
// on every press.
void HiddenObjectController::check() {
    if (info().waitForAll && !everyObjectFound()) return;
    PuzzleController::check();
}

}  // namespace qw
