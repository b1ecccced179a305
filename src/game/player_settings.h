// The player's comfort settings in the menu: the text size (normal, large,
// largest) and reduce motion, each kept as a preference key of its own and
// applied at once. Reduce motion also follows the platform's own request
// until the player sets it here.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/template/fields.h"

namespace qw {

class Scene;

class PlayerSettings : public Component {
public:
    static constexpr const char* kTypeName = "PlayerSettings";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    ObjectId TextSizeCaption;         // a label: "Text size: " and the size
    ObjectId ReduceMotionCaption;     // a label: "Reduce motion: on" or "off"
    ObjectId ProgressPanel;           // Move progress: hidden until asked for
    ObjectId ProgressCode;            // a label: the code, in lines of groups
    ObjectId ProgressWhere;           // a label: where the code went

    void Start() override;
    void onTextSize();      // normal -> large -> largest -> normal
    void onReduceMotion();  // on <-> off
    // Shows the transfer code of everything the store holds, copies it to the
    // clipboard where there is one and writes it to progress-code.txt in the
    // data folder.
    void onMoveProgress();
    void onMoveProgressClose();
    static constexpr int kGroupsPerLine = 6;
    static constexpr const char* kCodeFileName = "progress-code.txt";

    // What the store says, unknown values read as the default.
    static std::string textSize(Scene& scene);
    static float textScale(const std::string& size);
    // On when the player switched it on, or has not chosen and the platform asks.
    static bool reduceMotion(Scene& scene);

    // Brings the scene and the menu's captions to what the store says now.
    void apply();
};

}  // namespace qw
