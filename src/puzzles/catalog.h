// Every puzzle's hint and completion texts, by number, and the registration
// of all 78 controller classes with the template loader's type list.
#pragma once

namespace qw {

class ComponentTypes;

struct PuzzleTexts {
    int number;
    const char* hint;
    const char* completion;
};

// Texts of puzzle n (1 to 78).
const PuzzleTexts& puzzleTexts(int n);

// Registers Puzzle1Controller to Puzzle78Controller, each family's own.
void registerPuzzleControllers(ComponentTypes& types);

}  // namespace qw
