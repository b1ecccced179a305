// Puzzles answered by pressing buttons in a pattern and then confirming: the
// arrangement presses options in an order (their names must spell the
// expected order), the grid toggles the boxes of a small nonogram between
// black and grey and compares each with its true colour.
#pragma once

#include <string>
#include <vector>

#include "puzzles/contract.h"

namespace qw {

class Properties;

class ArrangementController : public PuzzleController {
public:
    explicit ArrangementController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;  // the options, shrunk back by a wrong check
    const std::string& order() const { return order_; }

    void selectOption();
    void checkArrangement(Properties* properties);

private:
    std::string order_;  // names of the options pressed so far, in order
};

class GridController : public PuzzleController {
public:
    explicit GridController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void boxSelect();
    void checkBoxes(ObjectId BoxesParent);
};

}  // namespace qw
