// Puzzles answered by typing into a text field and submitting: CheckText
// judges the text as a number, an exact text or a text that must contain the
// expected one (the row's answer kind), against the Properties on the
// field's own object.
#pragma once

#include "puzzles/contract.h"

namespace qw {

class InputField;

class TypedAnswerController : public PuzzleController {
public:
    explicit TypedAnswerController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    AnswerKind kind() const { return info().answer; }
    void checkText(InputField* field);
};

}  // namespace qw
