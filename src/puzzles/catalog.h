// The puzzle catalogue, the one place that knows each puzzle: its number,
// hint and completion texts, how Check reveals and finishes it, its family
// and that family's options. Also the lookup by number and the registration
// of every Puzzle<N>Controller with the template loader's type list.
#pragma once

#include <span>
#include <string>

#include "puzzles/contract.h"

namespace qw {

class ComponentTypes;

// Every row, puzzle 1 first.
std::span<const PuzzleInfo> puzzleCatalog();
// The row of puzzle n, or none for a number the catalogue does not hold.
const PuzzleInfo* findPuzzle(int n);
// The row of puzzle n; a number the catalogue does not hold throws
// std::out_of_range naming it.
const PuzzleInfo& puzzleRow(int n);

// Names as the puzzle table in docs/puzzles.md shows them.
const char* familyName(Family family);
const char* revealName(Reveal reveal);
// What the player answers with: the typed answer kind, the selection, or the
// family's one way of answering.
std::string answerName(const PuzzleInfo& row);
// The table of every puzzle (number, family, answer, reveal) in Markdown.
std::string catalogTable();

// "Puzzle" + n + "Controller": the component type that plays puzzle n.
std::string puzzleControllerName(int n);
// Registers a Puzzle<N>Controller for every row, each its family's class made
// from its row; the rows must outlive the types.
void registerPuzzleControllers(ComponentTypes& types, std::span<const PuzzleInfo> rows = puzzleCatalog());
// The puzzles `types` can play: 1 up to the first number with no controller.
int registeredPuzzleCount(const ComponentTypes& types);

}  // namespace qw
