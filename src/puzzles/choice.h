// The option choice every one-option answer shares (the option puzzles and
// the single-option select puzzles): the pressed option is judged by its
// NeedsToBeSelected.
#pragma once

#include <optional>

#include "puzzles/contract.h"

namespace qw {

class GameObject;
class Label;

// The text of an option: its own label, else the first one among its children.
Label* optionLabel(GameObject* option);

// The option just pressed is judged by its NeedsToBeSelected: the wrong
// indication grows at it or the right one beside it, and a right option's
// text takes `mark` if one is given. Returns the indication.
ObjectId chooseOption(PuzzleController& controller, std::optional<Color> mark = std::nullopt);

}  // namespace qw
