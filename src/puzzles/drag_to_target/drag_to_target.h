// Puzzles answered by dragging pieces onto their targets: a drop within the
// snap radius glides home and runs Check; the row says what a miss sounds
// like and whether every piece must be placed. Two variants: one answered by
// turning the phone, one beside a decoy text field.
#pragma once

#include <vector>

#include "puzzles/dragging.h"

namespace qw {

class InputField;

class DragToTargetController : public DraggingController {
public:
    explicit DragToTargetController(const PuzzleInfo& info) : DraggingController(info) {}
    static const FieldTable& Fields();

    std::vector<ObjectId> HaveTargetObjects;  // pieces with Properties, all to be placed

    void Start() override;
    void check() override;

protected:
    void onRelease(ObjectId piece, Vec2 screen) override;
    // A piece picked up has left its target: it counts again only once it
    // snaps back.
    void onPickUp(ObjectId piece) override;
    // Whether a drop within the radius may snap right now.
    virtual bool snapAllowed() const { return true; }
};

// Also answered by turning the phone upside down, and a piece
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

// A text field that takes no typed answer as right.
class DecoyTextDragController : public DragToTargetController {
public:
    explicit DecoyTextDragController(const PuzzleInfo& info) : DragToTargetController(info) {}
    const MethodTable* methods() const override;
    void checkText(InputField* field);
};

}  // namespace qw
