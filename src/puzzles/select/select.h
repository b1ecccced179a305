// Puzzles answered by selecting after moving pieces freely out of the way:
// several objects checked against a list of names (10, 14), pieces dropped
// into a box until the box holds the listed ones (15), and one right option
// (19, 20, 21, 39).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzles/drag/drag.h"

namespace qw {

class Properties;

// How a member answers.
enum class Selection {
    Pulse,   // 10: each press adds the object, which pulses
    Toggle,  // 14: a press adds or removes the object, its text green or red
    Drop,    // 15: pieces dropped on the surface area are taken in
    Single   // 19, 20, 21, 39: one option, judged on its own
};

struct SelectRow {
    int number;
    Copies copies;
    Selection selection;
    bool grabOffset;
    DragSound pickUp;
    std::optional<Color> mark;  // Single: the right option's text colour
};

// Whether a selection with these object names is the expected set: as many
// names as comma-separated parts of `expected` (empty parts count), each name
// found somewhere in `expected`.
bool selectionMatches(const std::vector<std::string>& names, const std::string& expected);

class SelectController : public DraggingController {
public:
    explicit SelectController(const PuzzleInfo& info);
    static const PuzzleInfo& row(int n);
    static const SelectRow& selectRow(int n);
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;          // 10, 14: what a wrong check resets
    std::vector<ObjectId> AllSelectedObjects;  // the selection; 15: the pieces taken in, in order
    ObjectId SurfaceArea;                      // 15: the drop zone; its StringValue is the expected set

    void SelectOption();
    void CheckSelection(Properties* properties);

protected:
    void onPickUp(ObjectId piece) override;
    void onRelease(ObjectId piece, Vec2 screen) override;

private:
    void pulse(ObjectId pressed);
    void toggle(ObjectId pressed);
    const SelectRow* row_;
};

void registerSelectPuzzles(ComponentTypes& types);

}  // namespace qw
