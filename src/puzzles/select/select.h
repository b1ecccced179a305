// Puzzles answered by selecting after moving pieces freely out of the way
// (the row's selection): several objects checked against a list of names,
// pieces dropped into a box until the box holds the listed ones, or one
// right option.
#pragma once

#include <string>
#include <vector>

#include "puzzles/dragging.h"

namespace qw {

class Properties;

// Whether a selection with these object names is the expected set: as many
// names as comma-separated parts of `expected` (empty parts count), each name
// found somewhere in `expected`.
bool selectionMatches(const std::vector<std::string>& names, const std::string& expected);

class SelectController : public DraggingController {
public:
    explicit SelectController(const PuzzleInfo& info) : DraggingController(info) {}
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    std::vector<ObjectId> AllObjects;          // Pulse, Toggle: what a wrong check resets
    std::vector<ObjectId> AllSelectedObjects;  // the selection; Drop: the pieces taken in, in order
    ObjectId SurfaceArea;                      // Drop: the drop zone; its StringValue is the expected set

    void selectOption();
    void checkSelection(Properties* properties);

protected:
    void onPickUp(ObjectId piece) override;
    void onRelease(ObjectId piece, Vec2 screen) override;

private:
    void pulse(ObjectId pressed);
    void toggle(ObjectId pressed);
    Selection selection() const { return info().selection; }
};

}  // namespace qw
