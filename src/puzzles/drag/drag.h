// Dragging pieces with one finger: DraggingController is the per-frame drag
// every dragging family shares (pick-up by ray cast, the piece following the
// finger through the canvas and kept on the card, hooks for pick-up and
// release), and the drag-to-target puzzles 1, 18, 23, 28, 54, 76 and 77
// built on it.
#pragma once

#include <vector>

#include "puzzles/contract.h"

namespace qw {

class InputField;

// The feedback a drag plays at pick-up, at a miss or at a release.
enum class DragSound { None, Snap, DeSelect, Failure };
void playDragSound(DragSound sound);

struct DragOptions {
    // true: the piece keeps its place relative to the finger; false: its
    // pivot goes under the finger at the first move.
    bool grabOffset = true;
    DragSound pickUp = DragSound::Snap;
};

// The drag itself. A family derives from it, picks its options and overrides
// onRelease (the default lets the piece go where it lies) and, if it must,
// onPickUp. Update runs Drag(); a family with more to do each frame overrides
// Update and calls Drag() itself.
class DraggingController : public PuzzleController {
public:
    DraggingController(const PuzzleInfo& info, DragOptions options) : PuzzleController(info), options_(options) {}
    static const FieldTable& Fields();

    ObjectId SnappedElement;  // the piece being held, or none
    Vec2 offset;              // screen px from the held piece to the finger at pick-up

    bool wantsUpdate() const override { return true; }
    void Update() override { Drag(); }
    const DragOptions& dragOptions() const { return options_; }

protected:
    // One frame: nothing unless exactly one touch is down; a touch that ended
    // releases the held piece; a touch that began picks the piece under it,
    // unless something drawn over the puzzle is there; any other phase moves
    // a held Draggable piece under the finger.
    void Drag();
    // The touch holding `piece` ended or was cancelled at `screen`. The piece
    // is no longer held once this returns.
    virtual void onRelease(ObjectId piece, Vec2 screen);
    // `piece` has just been picked (offset taken); the pick-up sound follows.
    virtual void onPickUp(ObjectId piece);

    // The object whose enabled collider is topmost under a screen point.
    ObjectId objectUnder(Vec2 screen) const;
    // A move tween of `piece` to a world position over 0.2 s; `onComplete`
    // (if any) is then called on the controller with `arg`.
    void glide(ObjectId piece, Vec3 to, const char* onComplete = nullptr, Arg arg = {});

private:
    void follow(GameObject& piece, Vec2 screen);
    // The world position nearest to `at` at which `piece` lies whole on the
    // puzzle's card (this controller's rectangle), so no piece is left off it.
    Vec2 keepOnCard(const GameObject& piece, Vec2 at) const;
    DragOptions options_;
};

// One row of the drag-to-target table: the sounds, the grab offset and
// whether the puzzle needs every listed piece placed.
struct DragTargetRow {
    int number;
    Copies copies;
    Finish finish;
    float finishDelay;
    bool grabOffset;
    DragSound pickUp, miss, noTarget;
    bool allPlaced;  // HasReachedTarget at each snap, cleared at each pick-up; Check waits for all of HaveTargetObjects
};

class DragToTargetController : public DraggingController {
public:
    explicit DragToTargetController(const PuzzleInfo& info);
    static const PuzzleInfo& row(int n);
    static const DragTargetRow& dragRow(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> HaveTargetObjects;  // pieces with Properties, all to be placed

    void Start() override;
    void Check() override;
    void PointerDownEnter(ObjectId underLyingObject);
    void PointerUpExit(ObjectId underLyingObject);

protected:
    void onRelease(ObjectId piece, Vec2 screen) override;
    // A piece picked up has left its target: it counts again only once it
    // snaps back.
    void onPickUp(ObjectId piece) override;
    // Whether a drop within the radius may snap right now.
    virtual bool snapAllowed() const { return true; }

private:
    const DragTargetRow* row_;
};

// Puzzle 76: also answered by turning the phone upside down, and a piece
// snaps only while the phone is upside down.
class UpsideDownDragController : public DragToTargetController {
public:
    explicit UpsideDownDragController(const PuzzleInfo& info) : DragToTargetController(info) {}
    void Update() override;

protected:
    bool snapAllowed() const override;

private:
    void bringPiecesHome();
    bool wasUpsideDown_ = false;
};

// Puzzle 77: a text field that takes no typed answer as right.
class DecoyTextDragController : public DragToTargetController {
public:
    explicit DecoyTextDragController(const PuzzleInfo& info) : DragToTargetController(info) {}
    const MethodTable* methods() const override;
    void CheckText(InputField* field);
};

void registerDragPuzzles(ComponentTypes& types);

}  // namespace qw
