// Puzzles answered by pressing one of the puzzle's own buttons: picking the
// right option (or joining a dot to it with a drag), and finding objects
// hidden in a picture, where every press is a find.
#pragma once

#include <vector>

#include "puzzles/contract.h"

namespace qw {

class OptionChoiceController : public PuzzleController {
public:
    explicit OptionChoiceController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    void selectOption();

    // A puzzle that asks to join a dot to an option: a drag from JoinFrom draws
    // JoinLine from it to the finger, and letting go over an option chooses it
    // as a tap on it does.
    ObjectId JoinFrom;
    ObjectId JoinLine;
    bool wantsUpdate() const override { return !JoinFrom.isNone(); }
    void Update() override;

private:
    // Lays JoinLine from the middle of JoinFrom to a screen point.
    void drawJoin(Vec2 screen);
    void endJoin();
    bool joining_ = false;
    int joinFinger_ = 0;
};

class HiddenObjectController : public PuzzleController {
public:
    explicit HiddenObjectController(const PuzzleInfo& info) : PuzzleController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;  // waitForAll: every object to find

    void selectOption();
    void check() override;

private:
    bool everyObjectFound() const;
};

}  // namespace qw
