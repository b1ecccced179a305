/*
 * Connects two measurements of the scene to the drag puzzles' shared data. A piece's
 * initialization() copies world positions into its own fields, while OffsetSetter::Start writes
 * one static radius that isWithinSnapRadius() then reads for every piece. Both look objects up by
 * id, and a failed lookup leaves the old value standing.
 */
#include "puzzles/pieces/properties.h"

#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

float Properties::OT_Offset = 0;

const FieldTable& Properties::Fields() {
    static const FieldTable t({
        field("Draggable", &Properties::Draggable), field("OriginalPosition", &Properties::OriginalPosition),
        field("HasTargetPosition", &Properties::HasTargetPosition), field("Target", &Properties::Target),
        field("HasReachedTarget", &Properties::HasReachedTarget), field("TargetPosition", &Properties::TargetPosition),
        field("NeedsToBeSelected", &Properties::NeedsToBeSelected), field("IntegerValue", &Properties::IntegerValue),
        field("StringValue", &Properties::StringValue), field("TrueColor", &Properties::TrueColor),
        field("Reference", &Properties::Reference)});
    return t;
}

void Properties::initialization() {
    OriginalPosition = gameObject().worldPosition();
    if (HasTargetPosition) {
        if (GameObject* target = scene().get(Target)) TargetPosition = target->worldPosition();
    }
}

const FieldTable& OffsetSetter::Fields() {
    static const FieldTable t({field("Point1", &OffsetSetter::Point1), field("Point2", &OffsetSetter::Point2)});
    return t;
}

void OffsetSetter::Start() {
    GameObject* a = scene().get(Point1);
    GameObject* b = scene().get(Point2);
    if (!a || !b) {
        scene().log().warning("OffsetSetter on " + gameObject().path() + " is missing a reference point");
        return;
    }
    // Points at (0,0,0) and (3,4,0) give a radius of 5. The value is static, so if several setters
    // start, the last one decides.
    Properties::OT_Offset = distance(a->worldPosition(), b->worldPosition());
}

}  // namespace qw
