#include "puzzles/dragging.h"

#include <algorithm>
#include <utility>

#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

const FieldTable& DraggingController::Fields() {
    static const FieldTable t({field("SnappedElement", &DraggingController::SnappedElement)}, &PuzzleController::Fields());
    return t;
}

void DraggingController::drag() {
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
        if (info().grabOffset) offset = {};
        SnappedElement = {};
        // A touch that begins on a panel, its backdrop or the top bar belongs
        // to them, for as long as it lasts.
        if (!reachesLayer(s, gameObjectId(), touch.position)) return;
        const ObjectId hit = objectUnder(touch.position);
        GameObject* piece = s.get(hit);
        if (!piece || !piece->get<Properties>()) return;
        SnappedElement = hit;
        if (info().grabOffset) offset = touch.position - s.camera().worldToScreen(piece->worldPosition()).xy();
        onPickUp(hit);
        play(info().pickUp);
        return;
    }

    GameObject* piece = s.get(SnappedElement);
    if (!piece) return;
    if (const auto* p = piece->get<Properties>(); p && p->Draggable) follow(*piece, touch.position);
}

void DraggingController::follow(GameObject& piece, Vec2 screen) {
    GameObject* c = scene().get(canvas);
    if (!c) return;
    if (info().grabOffset) screen = screen - offset;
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

void DraggingController::glide(ObjectId piece, Vec3 to, Call onComplete) {
    TweenDef move = tweenTo(TweenKind::Move, piece, to, 0.2f);
    move.onComplete = std::move(onComplete);
    scene().tween(move);
}

}  // namespace qw
