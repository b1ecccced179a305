#include "puzzles/catalog.h"

#include <utility>

#include "engine/template/fields.h"
#include "puzzles/placeholder/placeholder.h"
#include "puzzles/numpad/numpad.h"
#include "puzzles/spinner/spinner.h"
#include "puzzles/typed/typed.h"

namespace qw {

namespace {
const PuzzleTexts kTexts[] = {
#include "puzzles/texts.inc"
};

template <int... N>
void registerPlaceholders(ComponentTypes& types, std::integer_sequence<int, N...>) {
    // Only where no family has registered the puzzle already.
    ((types.find("Puzzle" + std::to_string(N + 1) + "Controller") ? void()
                                                                   : registerPuzzle<N + 1, PlaceholderController>(types)),
     ...);
}
}  // namespace

const PuzzleTexts& puzzleTexts(int n) {
    if (n < 1 || n > 78) n = 1;
    return kTexts[n - 1];
}

void registerPuzzleControllers(ComponentTypes& types) {
    registerTypedPuzzles(types);
    registerSpinnerPuzzles(types);
    registerNumberPadPuzzles(types);
    registerPlaceholders(types, std::make_integer_sequence<int, 78>{});
}

}  // namespace qw
