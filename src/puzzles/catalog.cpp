#include "puzzles/catalog.h"

#include "engine/template/fields.h"
#include "puzzles/arrange/arrange.h"
#include "puzzles/arrange/tapcount.h"
#include "puzzles/drag/drag.h"
#include "puzzles/select/select.h"
#include "puzzles/numpad/numpad.h"
#include "puzzles/options/options.h"
#include "puzzles/spinner/spinner.h"
#include "puzzles/typed/typed.h"

namespace qw {

namespace {
const PuzzleTexts kTexts[] = {
#include "puzzles/texts.inc"
};

}  // namespace

const PuzzleTexts& puzzleTexts(int n) {
    if (n < 1 || n > 78) n = 1;
    return kTexts[n - 1];
}

void registerPuzzleControllers(ComponentTypes& types) {
    registerTypedPuzzles(types);
    registerSpinnerPuzzles(types);
    registerNumberPadPuzzles(types);
    registerDragPuzzles(types);
    registerArrangementPuzzles(types);
    registerTapCountPuzzle(types);
    registerOptionPuzzles(types);
    registerSelectPuzzles(types);
}

}  // namespace qw
