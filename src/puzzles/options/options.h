// Puzzles answered by pressing one of the puzzle's own buttons: picking the
// right option (with the reveals of 58, 59 and 75), and finding objects hidden
// in a picture, where every press is a find.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/sequence.h"
#include "puzzles/contract.h"

namespace qw {

class GameObject;
class Label;

// The text of an option: its own label, else the first one among its children.
Label* optionLabel(GameObject* option);

// The option choice every one-option answer shares: the option just pressed is
// judged by its NeedsToBeSelected, the wrong indication grows at it or the
// right one beside it, and a right option's text takes `mark` if one is given.
// Returns the indication.
ObjectId chooseOption(PuzzleController& controller, std::optional<Color> mark = std::nullopt);

class OptionChoiceController : public PuzzleController {
public:
    explicit OptionChoiceController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const PuzzleInfo& row(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    ObjectId Line;                         // 59: the line that draws itself to the answer
    std::vector<ObjectId> ObjectsToReverse;  // 75: mirrored one after another

    void SelectOption();
    void changePosStore(float newValue);
    void OnValueZero(ObjectId reference);

protected:
    void reveal() override;

private:
    Sequence DisappearOneByOne(std::vector<ObjectId> objects);
    void StretchTheLine();
    void ReverseTheObjects();
};

class HiddenObjectController : public PuzzleController {
public:
    explicit HiddenObjectController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const PuzzleInfo& row(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;  // 49: every object to find

    void SelectOption();
    void Check() override;

private:
    bool everyObjectFound() const;
};

void registerOptionPuzzles(ComponentTypes& types);

}  // namespace qw
