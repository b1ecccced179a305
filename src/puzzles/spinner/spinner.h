// Puzzles answered with a number spinner on screen, stepped with left and
// right (OnLeft, OnRight, OnClear, CheckText on its label).
#pragma once

#include "puzzles/contract.h"

namespace qw {

class Label;

class SpinnerController : public PuzzleController {
public:
    explicit SpinnerController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void onLeft(Label* label);
    void onRight(Label* label);
    void onClear(Label* label);
    void checkText(Label* label);

private:
    bool silent() const { return info().silent; }
};

}  // namespace qw
