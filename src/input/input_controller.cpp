#include "input/input_controller.h"

#include <cmath>

#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"

namespace qw {

InputController* InputController::instance = nullptr;
qw::Event<> InputController::Event;

const FieldTable& InputController::Fields() {
    static const FieldTable t({field("Display", &InputController::Display)});
    return t;
}

void InputController::Start() {
    scene().targetFrameRate = 120;
    instance = this;
}

void InputController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Vec3 InputController::toWorld(Vec2 screen) const { return scene().camera().screenToWorld({screen.x, screen.y, 0}); }

ObjectId InputController::pick(Vec2 screen) const {
    const Ray r = scene().camera().screenPointToRay(screen);
    const ObjectId hit = raycast2D(scene(), r.origin, r.direction);
    // A collider under a panel or a bar drawn over it is out of the finger's reach.
    return reachesLayer(scene(), hit, screen) ? hit : ObjectId{};
}

void InputController::PointerEnterExit() {
    const Vec2 now = scene().input().touches[0].position;
    const ObjectId current = pick(now);
    const ObjectId previous =
        std::isinf(LastFingerTouchPosition.x) ? ObjectId{} : pick({LastFingerTouchPosition.x, LastFingerTouchPosition.y});
    if (current == previous) lastHover = current.isNone() ? Hover::None : Hover::Stayed;
    else lastHover = current.isNone() ? Hover::Left : Hover::Entered;
}

void InputController::Update() {
    const auto& touches = scene().input().touches;
    if (!scene().get(underLyingObject)) underLyingObject = {};  // destroyed since: none
    if (touches.empty()) {
        currentStatus = CurrentStatus::NoFinger;
        underLyingObject = {};
        FingerMeanPosition = LastFingerTouchPosition = {kInf, kInf, kInf};
        return;
    }
    if (touches.size() == 1) {
        const Touch& t = touches[0];
        Vec3 w = toWorld(t.position);
        w.z = 0;
        switch (t.phase) {
            case TouchPhase::Began:
                currentStatus = CurrentStatus::DraggingStart;
                LastFingerTouchPosition = {t.position.x, t.position.y, 0};
                FingerMeanPosition = w;
                underLyingObject = pick(t.position);
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Moved:
                FingerMeanPosition = w;
                currentStatus = CurrentStatus::Dragging;
                break;
            case TouchPhase::Ended:
                FingerMeanPosition = w;
                currentStatus = CurrentStatus::DraggingEnd;
                break;
            case TouchPhase::Cancelled: break;
        }
        PointerEnterExit();
        LastFingerTouchPosition = {t.position.x, t.position.y, 0};
        return;
    }
    if (touches.size() > 2) return;  // three or more: nothing is read

    const Touch& t0 = touches[0];
    const Touch& t1 = touches[1];
    const Vec3 w0 = toWorld(t0.position), w1 = toWorld(t1.position);
    const Vec3 L0 = LastFinger0Position, L1 = LastFinger1Position;
    if (t1.phase == TouchPhase::Began) {
        if (!underLyingObject.isNone() && currentStatus != CurrentStatus::NoFinger) currentStatus = CurrentStatus::DraggingEnd;
        LastFinger0Position = w0;
        LastFinger1Position = w1;
        ZoomingFactor = 0;
        PanningFactor = {0, 0, 0};
        const Vec2 mid = (t0.position + t1.position) * 0.5f;
        FingerMeanPosition = toWorld(mid);
        underLyingObject = pick(mid);
    } else if (t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved) {
        // Plain float division: a zero divisor gives an infinity and 0/0 NaN,
        // which is neither negative nor non-negative.
        const float rx = (w0.x - L0.x) / (w1.x - L1.x);
        const float ry = (w0.y - L0.y) / (w1.y - L1.y);
        if (rx < 0 || ry < 0) {
            currentStatus = CurrentStatus::Zooming;
            ZoomingFactor = distance(w0, w1) - distance(L0, L1);
        } else if (rx >= 0 && ry >= 0) {
            PanningFactor = (w0 + w1) / 2 - (L0 + L1) / 2;
        }
    } else if (t0.phase == TouchPhase::Ended || t1.phase == TouchPhase::Ended) {
        ZoomingFactor = 0;
        PanningFactor = {0, 0, 0};
    }
    LastFinger0Position = w0;
    LastFinger1Position = w1;
}

}  // namespace qw
