// Puzzles of a small nonogram: each press toggles a box between black and
// grey, and the check compares every box with its true colour.
#pragma once

#include "puzzles/contract.h"

namespace qw {

class GridController : public PuzzleController {
public:
    explicit GridController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void boxSelect();
    void checkBoxes(ObjectId BoxesParent);
};

}  // namespace qw
