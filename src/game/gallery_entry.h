// One entry of the gallery: the puzzle it opens, kept as data, and the labels
// and status picture the gallery fills in from the player's progress.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/template/fields.h"

namespace qw {

class GalleryEntry : public Component {
public:
    static constexpr const char* kTypeName = "GalleryEntry";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields() {
        using E = GalleryEntry;
        static const FieldTable t({field("number", &E::number), field("NumberLabel", &E::NumberLabel),
                                   field("StatusImage", &E::StatusImage), field("RecordLabel", &E::RecordLabel)});
        return t;
    }

    int number = 0;  // 0: no puzzle
    ObjectId NumberLabel;
    ObjectId StatusImage;
    ObjectId RecordLabel;  // when it was first solved, and with how many hints
    // The card's own colour, kept when the gallery first paints it, so the
    // entry of the puzzle being played can be marked and unmarked.
    std::optional<Color> normalColor;
};

}  // namespace qw
