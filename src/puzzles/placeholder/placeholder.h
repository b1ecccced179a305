// A stand-in for a puzzle whose family is still being built: the template
// names the puzzle's number, says on screen that it is a placeholder and
// completes through its "Solve" button.
#pragma once

#include "puzzles/contract.h"

namespace qw {

class PlaceholderController : public PuzzleController {
public:
    static constexpr const char* kTypeName = "PlaceholderPuzzle";
    PlaceholderController();
    std::string_view typeName() const override { return kTypeName; }
    static const PuzzleInfo& row(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    int number = 1;
    void Start() override;
    void Solve();
};

}  // namespace qw
