// [SECTION] drag-to-target   [SECTION] upside down and the decoy field
#include "puzzles/drag_to_target/drag_to_target.h"

#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] drag-to-target
// ---------------------------------------------------------------------------

const FieldTable& DragToTargetController::Fields() {
    static const FieldTable t({field("HaveTargetObjects", &DragToTargetController::HaveTargetObjects)},
                              &DraggingController::Fields());
    return t;
}

void DragToTargetController::Start() {
    PuzzleController::Start();
    // A listed object without Properties could never count as placed.
    for (ObjectId id : HaveTargetObjects)
        if (const GameObject* o = scene().get(id); o && !o->get<Properties>())
            scene().log().error(std::string(typeName()) + ": HaveTargetObjects lists " + o->path() +
                                ", which has no Properties, so the puzzle cannot be solved");
}

void DragToTargetController::onRelease(ObjectId id, Vec2) {
    GameObject* piece = scene().get(id);
    auto* p = piece ? piece->get<Properties>() : nullptr;
    if (!p) return;
    if (!p->HasTargetPosition) {
        play(info().noTarget);
        glide(id, p->OriginalPosition);
        return;
    }
    if (p->isWithinSnapRadius(piece->worldPosition()) && snapAllowed()) {
        glide(id, p->TargetPosition, call<&PuzzleController::check>(*this));
        if (info().allPlaced) p->HasReachedTarget = true;
    } else {
        play(info().miss);
        glide(id, p->OriginalPosition);
    }
}

void DragToTargetController::onPickUp(ObjectId id) {
    if (!info().allPlaced) return;
    if (auto* p = scene().getComponent<Properties>(id)) p->HasReachedTarget = false;
}

void DragToTargetController::check() {
    if (!info().allPlaced) {
        PuzzleController::check();
        return;
    }
    for (ObjectId id : HaveTargetObjects) {
        const auto* p = scene().getComponent<Properties>(id);
        if (!p || !p->HasReachedTarget) return;
    }
    complete();
}

// ---------------------------------------------------------------------------
// [SECTION] upside down and the decoy field
// ---------------------------------------------------------------------------

bool UpsideDownDragController::snapAllowed() const { return phoneUpsideDown(); }

void UpsideDownDragController::Update() {
    // Only the turn answers: a phone that stays upside down answers once.
    // Under a panel the turn is not seen, and counts once the panel has gone.
    const bool upsideDown = snapAllowed() && !hiddenUnderPanel();
    if (upsideDown && !wasUpsideDown_) {
        popUpContinueButton();
        rightFeedback();
        bringPiecesHome();
    }
    wasUpsideDown_ = upsideDown;
    drag();
}

// The turn is the answer, so the reveal shows what it means: every piece
// (the fish) glides to its target, out of the finger if one holds it.
void UpsideDownDragController::bringPiecesHome() {
    SnappedElement = {};
    scene().walkFrom(gameObjectId(), [&](GameObject& o) {
        const auto* p = o.get<Properties>();
        if (p && p->Draggable && p->HasTargetPosition) glide(o.id(), p->TargetPosition);
        return true;
    });
}

const MethodTable* DecoyTextDragController::methods() const {
    static const MethodTable t({bind<&DecoyTextDragController::checkText>("CheckText")},
                               PuzzleController::methods());
    return &t;
}

void DecoyTextDragController::checkText(InputField* field) {
    // Whatever is typed, the answer lies in the drawing, not in the field.
    wrongFeedback();
    if (field) field->text.clear();
}

}  // namespace qw
