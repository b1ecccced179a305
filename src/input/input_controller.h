// The gesture state of the touch screen, once per frame: no finger, a
// one-finger drag (start, middle, end) or a two-finger pinch, with world
// positions, pinch and pan deltas and the object under the finger. Its one
// effect on the game is the 120 frames-per-second request made when it starts.
#pragma once

#include <limits>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/template/fields.h"

namespace qw {

enum class CurrentStatus { NoFinger = 0, DraggingStart = 1, Dragging = 2, DraggingEnd = 3, OneFingerUp = 4, Zooming = 5 };

class InputController : public Component {
public:
    static constexpr const char* kTypeName = "InputController";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    static InputController* instance;
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    ObjectId Display;
    CurrentStatus currentStatus = CurrentStatus::NoFinger;
    ObjectId underLyingObject;
    Vec3 FingerMeanPosition{kInf, kInf, kInf};
    float ZoomingFactor = 0;
    Vec3 PanningFactor;
    Vec3 LastFingerTouchPosition{kInf, kInf, kInf};
    Vec3 LastFinger0Position;
    Vec3 LastFinger1Position;
    static qw::Event<> Event;

    // What PointerEnterExit found last frame (entered, left, still under).
    enum class Hover { None, Entered, Left, Stayed };
    Hover lastHover = Hover::None;

    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return true; }
    void Update() override;

private:
    void PointerEnterExit();
    ObjectId pick(Vec2 screen) const;
    Vec3 toWorld(Vec2 screen) const;
};

}  // namespace qw
