// Puzzles answered by pressing one of the puzzle's own buttons: picking the
// right option, and finding objects hidden in a picture, where every press is
// a find.
#pragma once

#include <vector>

#include "puzzles/contract.h"

namespace qw {

class OptionChoiceController : public PuzzleController {
public:
    explicit OptionChoiceController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void SelectOption();
};

class HiddenObjectController : public PuzzleController {
public:
    explicit HiddenObjectController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;  // waitForAll: every object to find

    void SelectOption();
    void Check() override;

private:
    bool everyObjectFound() const;
};

}  // namespace qw
