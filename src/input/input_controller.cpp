/*
 * Start sets the scene's frame rate and publishes this component as instance; OnDestroy withdraws
 * it unless another has replaced it.
 */
#include "input/input_controller.h"

#include "engine/scene.h"

namespace qw {

InputController* InputController::instance = nullptr;

const FieldTable& InputController::Fields() {
    static const FieldTable t;
    return t;
}

void InputController::Start() {
    scene().targetFrameRate = kFrameRate;
    instance = this;
}

void InputController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace qw
