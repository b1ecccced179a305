// Per-object puzzle data (flags, recorded positions, targets, expected
// answers) and the OffsetSetter that measures the snap radius shared by every
// drag puzzle from two points laid out in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/template/fields.h"

namespace qw {

class Properties : public Component {
public:
    static constexpr const char* kTypeName = "Properties";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    bool Draggable = false;
    Vec3 OriginalPosition;
    bool HasTargetPosition = false;
    ObjectId Target;
    bool HasReachedTarget = false;
    Vec3 TargetPosition;
    // Snap radius in world units for every piece; 0 until an OffsetSetter
    // starts, and with 0 nothing snaps. One per run, like the game manager.
    static float OT_Offset;
    bool NeedsToBeSelected = false;
    int IntegerValue = 0;
    std::string StringValue;
    Color TrueColor;
    ObjectId Reference;

    // Records the world positions of the piece (and its target) at full size.
    void initialization();
    // Whether a piece dropped at this world position lands on its target: it
    // must be strictly nearer to TargetPosition than OT_Offset, so with a
    // radius of 0 nothing ever snaps.
    bool isWithinSnapRadius(Vec3 dropPosition) const { return distance(dropPosition, TargetPosition) < OT_Offset; }
};

class OffsetSetter : public Component {
public:
    static constexpr const char* kTypeName = "OffsetSetter";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    ObjectId Point1;
    ObjectId Point2;
    void Start() override;
};

}  // namespace qw
