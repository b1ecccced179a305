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

    void selectNumber(Label* label);
    void clearNumber(Label* label);
    void checkText(Label* label);
};

class UpsideDownPadController : public PuzzleController {
public:
    explicit UpsideDownPadController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    ObjectId text;              // the pad's display, watched every frame
    SequenceHandle waitHandle;  // the Waiting sequence, or none

    void selectNumber(Label* label);
    void clearNumber(Label* label);
    bool wantsUpdate() const override { return true; }
    void Update() override;

private:
    Sequence waiting();
    bool upsideDown() const;
};

}  // namespace qw
