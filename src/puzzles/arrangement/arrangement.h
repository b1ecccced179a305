// Puzzles answered by pressing options in an order and then confirming: the
// names of the options pressed must spell the expected order.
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

}  // namespace qw
