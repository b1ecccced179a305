// The input controller. Its one effect on the game is the 120 frames a second
// it asks for when it starts, which hold for the whole game; the puzzles that
// are played by dragging read the touches themselves.
#pragma once

#include "engine/component.h"
#include "engine/template/fields.h"

namespace qw {

class InputController : public Component {
public:
    static constexpr const char* kTypeName = "InputController";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    static constexpr int kFrameRate = 120;
    static InputController* instance;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace qw
