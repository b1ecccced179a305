// [SECTION] the drag   [SECTION] drag-to-target rows   [SECTION] drag-to-target
// [SECTION] upside down (76) and the decoy field (77)
#include "puzzles/drag/drag.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"
#include "puzzles/catalog.h"

namespace qw {

void playDragSound(DragSound sound) {
    SoundManager* m = SoundManager::instance;
    if (!m) return;
    switch (sound) {
        case DragSound::None: break;
        case DragSound::Snap: m->CallBackForSnap(); break;
        case DragSound::DeSelect: m->CallBackForDeSelect(); break;
        case DragSound::Failure: m->CallBackForFailure(); break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the drag
// ---------------------------------------------------------------------------

const FieldTable& DraggingController::Fields() {
    static const FieldTable t({field("SnappedElement", &DraggingController::SnappedElement)}, &PuzzleController::Fields());
    return t;
}

void DraggingController::Drag() {
    Scene& s = scene();
    const auto& touches = s.input().touches;
    // A second finger would make the piece jump between them: such frames
    // change nothing, not even a touch that ended.
    if (touches.size() != 1) return;
    // A puzzle on its way out is only looked at: what is held stays put.
    if (!takesAnswers()) return;
    const Touch& touch = touches[0];

    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
        const ObjectId held = std::exchange(SnappedElement, ObjectId{});
        if (s.get(held)) onRelease(held, touch.position);
    }

    if (touch.phase == TouchPhase::Began) {
        // A piece still held from a touch that was never released stays where
        // it lies: the new touch decides what is held.
        if (options_.grabOffset) offset = {};
        SnappedElement = {};
        // A touch that begins on a panel, its backdrop or the top bar belongs
        // to them, for as long as it lasts.
        if (!reachesLayer(s, gameObjectId(), touch.position)) return;
        const ObjectId hit = objectUnder(touch.position);
        GameObject* piece = s.get(hit);
        if (!piece || !piece->get<Properties>()) return;
        SnappedElement = hit;
        if (options_.grabOffset) offset = touch.position - s.camera().worldToScreen(piece->worldPosition()).xy();
        onPickUp(hit);
        playDragSound(options_.pickUp);
        return;
    }

    GameObject* piece = s.get(SnappedElement);
    if (!piece) return;
    if (const auto* p = piece->get<Properties>(); p && p->Draggable) follow(*piece, touch.position);
}

void DraggingController::follow(GameObject& piece, Vec2 screen) {
    GameObject* c = scene().get(canvas);
    if (!c) return;
    if (options_.grabOffset) screen = screen - offset;
    Vec2 local;
    if (!screenPointToLocalPointInRectangle(scene(), *c, screen, local)) return;
    const Vec2 world = keepOnCard(piece, c->worldMatrix().apply(local));
    piece.setWorldPosition({world.x, world.y, c->worldPosition().z});
}

Vec2 DraggingController::keepOnCard(const GameObject& piece, Vec2 at) const {
    // Box against box, in world units: the piece's extent around its pivot
    // must lie within the card's. A piece wider than the card is centred on it.
    auto bounds = [](const GameObject& o, Vec2& lo, Vec2& hi) {
        Vec2 c[4];
        worldCorners(o, c);
        lo = hi = c[0];
        for (const Vec2& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    };
    Vec2 cardLo, cardHi, pieceLo, pieceHi;
    bounds(gameObject(), cardLo, cardHi);
    bounds(piece, pieceLo, pieceHi);
    const Vec2 pivot = piece.worldPosition().xy();
    auto clampAxis = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2; };
    return {clampAxis(at.x, cardLo.x + (pivot.x - pieceLo.x), cardHi.x - (pieceHi.x - pivot.x)),
            clampAxis(at.y, cardLo.y + (pivot.y - pieceLo.y), cardHi.y - (pieceHi.y - pivot.y))};
}

void DraggingController::onRelease(ObjectId, Vec2) {}
void DraggingController::onPickUp(ObjectId) {}

ObjectId DraggingController::objectUnder(Vec2 screen) const {
    const Ray ray = scene().camera().screenPointToRay(screen);
    return raycast2D(scene(), ray.origin, ray.direction);
}

void DraggingController::glide(ObjectId piece, Vec3 to, const char* onComplete, Arg arg) {
    TweenDef move;
    move.target = piece;
    move.kind = TweenKind::Move;
    move.to = to;
    move.duration = 0.2f;
    if (onComplete) {
        move.onComplete = onComplete;
        move.completeTarget = gameObjectId();
        move.completeArg = std::move(arg);
    }
    scene().tween(move);
}

// ---------------------------------------------------------------------------
// [SECTION] drag-to-target rows
// ---------------------------------------------------------------------------

namespace {

using S = DragSound;
constexpr DragTargetRow kRows[] = {
    {1, Copies::CanvasPanelPS, Finish::Immediate, 0, false, S::Snap, S::DeSelect, S::DeSelect, false},
    {18, Copies::CanvasPanelPS, Finish::Immediate, 0, true, S::Snap, S::Failure, S::None, false},
    {23, Copies::CanvasPanelPS, Finish::Custom, 0, false, S::Snap, S::Failure, S::None, true},
    {28, Copies::CanvasPanelPS, Finish::Custom, 0, false, S::None, S::None, S::None, true},
    {54, Copies::CanvasPanelPS, Finish::Immediate, 0, true, S::Snap, S::Failure, S::None, false},
    {76, Copies::CanvasAndFeedback, Finish::Continue, 0, true, S::Snap, S::Failure, S::Failure, false},
    {77, Copies::CanvasAndFeedback, Finish::Timed, 1, true, S::Snap, S::Failure, S::Failure, false},
};

}  // namespace

const DragTargetRow& DragToTargetController::dragRow(int n) {
    for (const auto& r : kRows)
        if (r.number == n) return r;
    return kRows[0];
}

const PuzzleInfo& DragToTargetController::row(int n) {
    static const auto infos = [] {
        std::vector<PuzzleInfo> a(std::size(kRows));
        for (size_t i = 0; i < std::size(kRows); ++i) {
            const DragTargetRow& r = kRows[i];
            const PuzzleTexts& t = puzzleTexts(r.number);
            a[i] = {r.number, t.hint, t.completion, r.copies, Reveal::None, r.finish, r.finishDelay};
        }
        return a;
    }();
    for (const auto& info : infos)
        if (info.number == n) return info;
    return infos.front();
}

void registerDragPuzzles(ComponentTypes& types) {
    registerPuzzle<1, DragToTargetController>(types);
    registerPuzzle<18, DragToTargetController>(types);
    registerPuzzle<23, DragToTargetController>(types);
    registerPuzzle<28, DragToTargetController>(types);
    registerPuzzle<54, DragToTargetController>(types);
    registerPuzzle<76, UpsideDownDragController>(types);
    registerPuzzle<77, DecoyTextDragController>(types);
}

// ---------------------------------------------------------------------------
// [SECTION] drag-to-target
// ---------------------------------------------------------------------------

DragToTargetController::DragToTargetController(const PuzzleInfo& info)
    : DraggingController(info, {dragRow(info.number).grabOffset, dragRow(info.number).pickUp}),
      row_(&dragRow(info.number)) {}

const FieldTable& DragToTargetController::Fields() {
    static const FieldTable t({field("HaveTargetObjects", &DragToTargetController::HaveTargetObjects)},
                              &DraggingController::Fields());
    return t;
}

const MethodTable* DragToTargetController::methods() const {
    using D = DragToTargetController;
    static const MethodTable t({bind<&D::PointerDownEnter>("PointerDownEnter"), bind<&D::PointerUpExit>("PointerUpExit")},
                               PuzzleController::methods());
    return &t;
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
        playDragSound(row_->noTarget);
        glide(id, p->OriginalPosition);
        return;
    }
    if (p->IsWithinSnapRadius(piece->worldPosition()) && snapAllowed()) {
        glide(id, p->TargetPosition, "Check");
        if (row_->allPlaced) p->HasReachedTarget = true;
    } else {
        playDragSound(row_->miss);
        glide(id, p->OriginalPosition);
    }
}

void DragToTargetController::onPickUp(ObjectId id) {
    if (!row_->allPlaced) return;
    if (auto* p = scene().getComponent<Properties>(id)) p->HasReachedTarget = false;
}

void DragToTargetController::Check() {
    if (!row_->allPlaced) {
        PuzzleController::Check();
        return;
    }
    for (ObjectId id : HaveTargetObjects) {
        const auto* p = scene().getComponent<Properties>(id);
        if (!p || !p->HasReachedTarget) return;
    }
    complete();
}

void DragToTargetController::PointerDownEnter(ObjectId underLyingObject) {
    scene().tween(tweenTo(TweenKind::Scale, underLyingObject, {1.3f, 1.3f, 1}, 0.3f));
}

void DragToTargetController::PointerUpExit(ObjectId underLyingObject) {
    scene().tween(tweenTo(TweenKind::Scale, underLyingObject, {1, 1, 1}, 0.3f));
}

// ---------------------------------------------------------------------------
// [SECTION] upside down (76) and the decoy field (77)
// ---------------------------------------------------------------------------

bool UpsideDownDragController::snapAllowed() const { return phoneUpsideDown(); }

void UpsideDownDragController::Update() {
    // Only the turn answers: a phone that stays upside down answers once.
    // Under a panel the turn is not seen, and counts once the panel has gone.
    const bool upsideDown = snapAllowed() && !hiddenUnderPanel();
    if (upsideDown && !wasUpsideDown_) {
        if (Confirmation) PopUpContinueButton();
        RightFeedback();
        bringPiecesHome();
    }
    wasUpsideDown_ = upsideDown;
    Drag();
}

// The turn is the answer, so the reveal shows what it means: every piece
// (76's fish) glides to its target, out of the finger if one holds it.
void UpsideDownDragController::bringPiecesHome() {
    SnappedElement = {};
    scene().walkFrom(gameObjectId(), [&](GameObject& o) {
        const auto* p = o.get<Properties>();
        if (p && p->Draggable && p->HasTargetPosition) glide(o.id(), p->TargetPosition);
        return true;
    });
}

const MethodTable* DecoyTextDragController::methods() const {
    static const MethodTable t({bind<&DecoyTextDragController::CheckText>("CheckText")},
                               DragToTargetController::methods());
    return &t;
}

void DecoyTextDragController::CheckText(InputField* field) {
    // Whatever is typed, the answer lies in the drawing, not in the field.
    WrongFeedback();
    if (field) field->text.clear();
}

}  // namespace qw
