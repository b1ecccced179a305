// Puzzles answered with an on-screen number pad whose keys append to a label:
// most are checked with a check key; the upside-down pad has none — once its
// digits read the expected text, the phone must be turned upside down and
// still be so a second later.
#pragma once

#include "engine/sequence.h"
#include "puzzles/contract.h"

namespace qw {

class Label;

class NumberPadController : public PuzzleController {
public:
    explicit NumberPadController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void SelectNumber(Label* label);
    void ClearNumber(Label* label);
    void CheckText(Label* label);
};

class UpsideDownPadController : public PuzzleController {
public:
    explicit UpsideDownPadController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    ObjectId text;              // the pad's display, watched every frame
    SequenceHandle waitHandle;  // the Waiting sequence, or none

    void SelectNumber(Label* label);
    void ClearNumber(Label* label);
    bool wantsUpdate() const override { return true; }
    void Update() override;

private:
    Sequence Waiting();
    bool upsideDown() const;
};

}  // namespace qw
