// A tap count: a counter shows 7, 6, 5, ... as the player taps a spot, and OK
// compares what it shows with the expected number; a zero is judged at once.
// Any piece with Properties can be dragged freely to uncover the spot.
#pragma once

#include "puzzles/dragging.h"

namespace qw {

class Label;

class TapCountController : public DraggingController {
public:
    explicit TapCountController(const PuzzleInfo& info) : DraggingController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    // The counter label is hidden (its enabled flag off) until the first tap.
    void tapOption(Label* counter);
    void checkTap(Label* counter);
    void clear(Label* counter);

private:
    static void hide(Label& counter);
};

}  // namespace qw
