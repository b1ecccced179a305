// The reveal kinds Check plays before it finishes, one implementation each,
// driven by the controller's template fields (Result, Results,
// ObjectsToClose, Line, ObjectsToReverse, NeedsToChange) and the row. With
// reduce motion every tween here cuts to its end at the moment it would have
// started (tween()), so a reveal keeps its steps and their times and shows
// the same solution, without anything moving.
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/contract.h"
#include "puzzles/pieces/properties.h"

namespace qw {

void PuzzleController::revealOnCheck() {
    Scene& s = scene();
    switch (info_->reveal) {
        case Reveal::None: break;
        case Reveal::ShowResult:
            disappearTheObjects();
            if (GameObject* r = s.get(Result)) r->setActive(true);
            break;
        case Reveal::GrowResult:
            disappearTheObjects();
            tween(tweenTo(TweenKind::Scale, Result, {1, 1, 1}, 1.0f));
            break;
        case Reveal::TurnResult:
            disappearTheObjects();
            tween(tweenTo(TweenKind::Rotate, Result, {0, 0, 180}, 1.0f));
            break;
        case Reveal::MirrorResults:
            disappearTheObjects();
            for (ObjectId r : Results) {
                tween(tweenTo(TweenKind::Scale, r, {-1, 1, 1}, 0.4f));
                if (auto* p = s.getComponent<Properties>(r)) tween(tweenTo(TweenKind::Move, r, p->TargetPosition, 0.6f, 0.4f));
            }
            break;
        case Reveal::ActivateResults:
            for (ObjectId r : Results)
                if (GameObject* o = s.get(r)) o->setActive(true);
            break;
        case Reveal::ResultSchedule:
        case Reveal::ResultScheduleGreen:
            for (size_t i = 0; i < Results.size(); ++i) s.invoke(call<&PuzzleController::showResult>(*this), 0.3f * static_cast<float>(i));
            break;
        case Reveal::DisappearInTurn: s.startSequence(id(), disappearOneByOne(ObjectsToClose)); break;
        case Reveal::StretchLine: stretchTheLine(); break;
        case Reveal::MirrorInTurn: reverseTheObjects(); break;
        case Reveal::BlinkChildren: s.startSequence(id(), appearTheObjects()); break;
        case Reveal::LabelsOn: labelsOn(); break;
    }
}

// The list is copied in, so a second Check runs its own sequence over the same
// objects.
Sequence PuzzleController::disappearOneByOne(std::vector<ObjectId> objects) {
    for (ObjectId o : objects) {
        if (GameObject* g = scene().get(o)) g->setActive(false);
        co_await WaitSeconds{0.25};
    }
}

void PuzzleController::stretchTheLine() {
    TweenDef t = tweenTo(TweenKind::Value, gameObjectId(), {1, 0, 0}, 1.5f);
    t.from = 0;
    t.onUpdate = valueCall<&PuzzleController::changePosStore>(*this);
    tween(t);
}

void PuzzleController::changePosStore(float newValue) {
    if (auto* img = scene().getComponent<Image>(Line)) img->fillAmount = newValue;
}

void PuzzleController::reverseTheObjects() {
    for (size_t i = 0; i < ObjectsToReverse.size(); ++i) {
        TweenDef t = tweenTo(TweenKind::Scale, ObjectsToReverse[i], {0, 1, 1}, 0.3f, 0.6f * static_cast<float>(i));
        t.onComplete = call<&PuzzleController::onValueZero>(*this, ObjectsToReverse[i]);
        tween(t);
    }
}

// Mirroring the children first keeps their reading direction once the parent
// has turned over.
void PuzzleController::onValueZero(ObjectId reference) {
    GameObject* r = scene().get(reference);
    if (!r) return;
    for (size_t i = 0; i < r->childCount(); ++i) r->child(i)->setLocalScale({-1, 1, 1});
    // Without motion the flat step would show for a frame: the object turns over at once.
    if (reduceMotion()) r->setLocalScale({-1, 1, 1});
    else scene().tween(tweenTo(TweenKind::Scale, reference, {-1, 1, 1}, 0.3f));
}

// A child already on shows its first child for half a second; a child off
// comes on for three tenths of a second. Either way it blinks green.
Sequence PuzzleController::appearTheObjects() {
    Scene& s = scene();
    for (size_t i = 0;; ++i) {
        GameObject* result = s.get(Result);
        if (!result || i >= result->childCount()) break;
        GameObject* c = result->child(i);
        const ObjectId cid = c->id();
        auto paint = [&](Color col) {
            if (auto* img = s.getComponent<Image>(cid)) img->color = col;
        };
        if (c->activeSelf()) {
            paint(Color::green());
            if (GameObject* first = c->child(0)) first->setActive(true);
            co_await WaitSeconds{0.5};
            paint(Color::white());
            if (GameObject* o = s.get(cid))
                if (GameObject* first = o->child(0)) first->setActive(false);
        } else {
            paint(Color::green());
            c->setActive(true);
            co_await WaitSeconds{0.3};
            paint(Color::white());
            if (GameObject* o = s.get(cid)) o->setActive(false);
        }
    }
}

void PuzzleController::labelsOn() {
    for (ObjectId r : Results)
        if (auto* l = scene().getComponent<Label>(r)) l->enabled = true;
    if (auto* l = scene().getComponent<Label>(NeedsToChange)) l->text = info().revealText;
}

}  // namespace qw
