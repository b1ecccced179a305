/*
 * Looks up a puzzle's hint and completion texts by its number and lets one bound method, Solve,
 * finish the puzzle as a right answer.
 */
#include "puzzles/placeholder/placeholder.h"

#include <algorithm>
#include <array>

#include "puzzles/catalog.h"

namespace qw {

const PuzzleInfo& PlaceholderController::row(int n) {
    // Built once, on the first call; slot 0 is left unfilled so that a puzzle's number is its
    // index.
    static const auto rows = [] {
        std::array<PuzzleInfo, 79> r{};
        for (int i = 1; i <= 78; ++i) r[static_cast<size_t>(i)] = {i, puzzleTexts(i).hint, puzzleTexts(i).completion};
        return r;
    }();
    // 0 gives row 1 and 100 gives row 78, so no number reads outside the table.
    return rows[static_cast<size_t>(std::clamp(n, 1, 78))];
}

// The template's number is not known yet, so row 1 holds the place until Start.
PlaceholderController::PlaceholderController() : PuzzleController(row(1)) {}

const FieldTable& PlaceholderController::Fields() {
    static const FieldTable t({field("number", &PlaceholderController::number)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* PlaceholderController::methods() const {
    static const MethodTable t({bind<&PlaceholderController::Solve>("Solve")}, PuzzleController::methods());
    return &t;
}

void PlaceholderController::Start() {
    setInfo(row(number));  // the texts of the puzzle it stands for
    PuzzleController::Start();
}

void PlaceholderController::Solve() { RightFeedback(); }

}  // namespace qw
