// Dragging pieces with one finger, shared by every family that drags: pick-up
// by ray cast, the piece following the finger through the canvas and kept on
// the card, hooks for pick-up and release. The row says whether the piece
// keeps its grab offset and what a pick-up sounds like.
#pragma once

#include "puzzles/contract.h"

namespace qw {

// The drag itself. A family derives from it and overrides
// onRelease (the default lets the piece go where it lies) and, if it must,
// onPickUp. Update runs drag(); a family with more to do each frame overrides
// Update and calls drag() itself.
class DraggingController : public PuzzleController {
public:
    explicit DraggingController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();

    ObjectId SnappedElement;  // the piece being held, or none
    Vec2 offset;              // screen px from the held piece to the finger at pick-up

    bool wantsUpdate() const override { return true; }
    void Update() override { drag(); }

protected:
    // One frame: nothing unless exactly one touch is down; a touch that ended
    // releases the held piece; a touch that began picks the piece under it,
    // unless something drawn over the puzzle is there; any other phase moves
    // a held Draggable piece under the finger.
    void drag();
    // The touch holding `piece` ended or was cancelled at `screen`. The piece
    // is no longer held once this returns.
    virtual void onRelease(ObjectId piece, Vec2 screen);
    // `piece` has just been picked (offset taken); the pick-up sound follows.
    virtual void onPickUp(ObjectId piece);

    // The object whose enabled collider is topmost under a screen point.
    ObjectId objectUnder(Vec2 screen) const;
    // A move tween of `piece` to a world position over 0.2 s, then `onComplete` (if any).
    void glide(ObjectId piece, Vec3 to, Call onComplete = {});

private:
    void follow(GameObject& piece, Vec2 screen);
    // The world position nearest to `at` at which `piece` lies whole on the
    // puzzle's card (this controller's rectangle), so no piece is left off it.
    Vec2 keepOnCard(const GameObject& piece, Vec2 at) const;
};

}  // namespace qw
