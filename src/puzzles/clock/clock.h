// The clock: four digit keys fill four labels left to right, and the labels
// must spell the phone's current time as either clock style shows it.
#pragma once

#include <string>
#include <vector>

#include "puzzles/contract.h"

namespace qw {

class ClockController : public PuzzleController {
public:
    explicit ClockController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> texts;  // hour tens, hour units, minute tens, minute units

    void onButtonClick();
    void onClear();
    void checkText();
    // The times the labels may spell now, as either clock style shows it:
    // 12-hour (15:42 is 0342, and 00:07 both 0007 and 1207) and 24-hour (1542).
    std::vector<std::string> expectedTimes() const;

private:
    void resetLabels();
    size_t cursor_ = 0;  // the label the next key writes, left to right
};

}  // namespace qw
