// Puzzles answered by typing into a text field and submitting: CheckText
// judges the text as a number, an exact text or a text that must contain the
// expected one, against the Properties on the field's own object.
#pragma once

#include "puzzles/contract.h"

namespace qw {

class InputField;

enum class AnswerKind { Number, ExactText, ContainedText };

class TypedAnswerController : public PuzzleController {
public:
    explicit TypedAnswerController(const PuzzleInfo& info);
    static const PuzzleInfo& row(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    AnswerKind kind() const { return kind_; }
    void CheckText(InputField* field);

private:
    AnswerKind kind_;
};

void registerTypedPuzzles(ComponentTypes& types);

}  // namespace qw
