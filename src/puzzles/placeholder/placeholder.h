// A stand-in for a puzzle whose family is still being built: it says so on
// screen and completes through its "Solve" button.
#pragma once

#include "puzzles/contract.h"

namespace qw {

class PlaceholderController : public PuzzleController {
public:
    explicit PlaceholderController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const PuzzleInfo& row(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;
    void Solve();
};

}  // namespace qw
