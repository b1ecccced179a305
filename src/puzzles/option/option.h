// Puzzles answered by picking the right one of the puzzle's own buttons, or
// by joining a dot to it with a drag.
#pragma once

#include "puzzles/contract.h"

namespace qw {

class OptionChoiceController : public PuzzleController {
public:
    explicit OptionChoiceController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void selectOption();

    // A puzzle that asks to join a dot to an option: a drag from JoinFrom draws
    // JoinLine from it to the finger, and letting go over an option chooses it
    // as a tap on it does.
    ObjectId JoinFrom;
    ObjectId JoinLine;
    bool wantsUpdate() const override { return !JoinFrom.isNone(); }
    void Update() override;

private:
    // Lays JoinLine from the middle of JoinFrom to a screen point.
    void drawJoin(Vec2 screen);
    void endJoin();
    bool joining_ = false;
    int joinFinger_ = 0;
};

}  // namespace qw
