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

// Registers each family's Puzzle<n>Controller classes, and the placeholder
// that stands in for a puzzle whose family has not been built.
void registerPuzzleControllers(ComponentTypes& types);

}  // namespace qw
