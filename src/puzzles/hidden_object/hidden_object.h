// Puzzles of objects hidden in a picture, where every press on one is a find:
// each find completes, or with the row's waitForAll only the last of AllObjects.
#pragma once

#include <vector>

#include "puzzles/contract.h"

namespace qw {

class HiddenObjectController : public PuzzleController {
public:
    explicit HiddenObjectController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;  // waitForAll: every object to find

    void selectOption();
    void check() override;

private:
    bool everyObjectFound() const;
};

}  // namespace qw
