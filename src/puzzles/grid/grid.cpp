/*
 * Toggles the pressed box between black and grey, then judges the grid from those same Image
 * colours, which are the only record of the player's answer kept here.
 */
#include "puzzles/grid/grid.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

namespace {

// The grey of a cleared box; any other colour but black turns black first.
constexpr Rgba8 kGrey{144, 144, 144, 255};

}  // namespace

const FieldTable& GridController::Fields() {
    static const FieldTable t({}, &PuzzleController::Fields());
    return t;
}

const MethodTable* GridController::methods() const {
    using G = GridController;
    static const MethodTable t({bind<&G::boxSelect>("BoxSelect"), bind<&G::checkBoxes>("CheckBoxes")},
                               PuzzleController::methods());
    return &t;
}

void GridController::boxSelect() {
    play(Sound::Select);
    auto* image = scene().getComponent<Image>(scene().selectedObject);
    // A selected object without an Image has already played the sound but changes nothing.
    if (!image) return;
    const Rgba8 c = to8(image->color);
    const bool black = c.r == 0 && c.g == 0 && c.b == 0;  // whatever the alpha
    image->color = black ? Color::rgba8(kGrey.r, kGrey.g, kGrey.b) : Color::rgba8(0, 0, 0);
}

void GridController::checkBoxes(ObjectId BoxesParent) {
    GameObject* parent = scene().get(BoxesParent);
    // If the parent no longer resolves, neither right nor wrong feedback is given.
    if (!parent) return;
    // Starts true, so a parent with no children counts as right.
    bool right = true;
    for (size_t i = 0; i < parent->childCount(); ++i) {  // every box is compared
        GameObject* box = parent->child(i);
        const auto* image = box->get<Image>();
        const auto* p = box->get<Properties>();
        // A child lacking Image or Properties fails the whole grid, so only boxes may sit directly
        // under the parent.
        if (!image || !p || !(to8(image->color) == to8(p->TrueColor))) right = false;
    }
    if (right) rightFeedback();
    else wrongFeedback();
}

}  // namespace qw
