/*
 * Judges the pressed option by the NeedsToBeSelected flag on its Properties and hands the outcome
 * to the controller's feedback, whose growing mark then leads on to Check or ReScale.
 */
#include "puzzles/choice.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

Label* optionLabel(GameObject* option) {
    if (!option) return nullptr;
    if (auto* l = option->get<Label>()) return l;
    for (size_t i = 0; i < option->childCount(); ++i)
        if (auto* l = option->child(i)->get<Label>()) return l;
    return nullptr;
}

ObjectId chooseOption(PuzzleController& controller, std::optional<Color> mark) {
    Scene& s = controller.scene();
    GameObject* pressed = s.get(s.selectedObject);
    const Properties* p = pressed ? pressed->get<Properties>() : nullptr;
    if (p && p->NeedsToBeSelected) {
        if (mark)
            if (Label* l = optionLabel(pressed)) l->color = *mark;
        return controller.rightFeedback(pressed->id());
    }
    // An option without Properties counts as wrong, and so does having no selected object, where
    // the card's own position stands in for the option's.
    const Vec3 at = pressed ? pressed->worldPosition() : controller.gameObject().worldPosition();
    return controller.wrongFeedback(at);
}

}  // namespace qw
