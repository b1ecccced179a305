#include "engine/input.h"

#include <algorithm>

namespace qw {

void Camera::setScreenSize(int w, int h, SafeInsets safe) {
    w_ = std::max(1, w);
    h_ = std::max(1, h);
    // Insets that leave no room are no safe area at all: the whole screen is.
    const float safeW = w_ - safe.left - safe.right, safeH = h_ - safe.top - safe.bottom;
    const bool usable = safe.top >= 0 && safe.right >= 0 && safe.bottom >= 0 && safe.left >= 0 && safeW >= 1 && safeH >= 1;
    safe_ = usable ? safe : SafeInsets{};
    const float sw = usable ? safeW : static_cast<float>(w_), sh = usable ? safeH : static_cast<float>(h_);
    scale_ = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
    offset_ = {safe_.left + (sw - kReferenceWidth * scale_) / 2, safe_.top + (sh - kReferenceHeight * scale_) / 2};
    canvasSize_ = {sw / scale_, sh / scale_};
}

Vec2 Camera::screenMin() const { return screenToWorld({0, static_cast<float>(h_), 0}).xy(); }

Vec2 Camera::screenMax() const { return screenToWorld({static_cast<float>(w_), 0, 0}).xy(); }

Vec3 Camera::screenToWorld(Vec3 s) const {
    return {(s.x - offset_.x) / scale_ - kReferenceWidth / 2, kReferenceHeight / 2 - (s.y - offset_.y) / scale_, s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
    return {(w.x + kReferenceWidth / 2) * scale_ + offset_.x, (kReferenceHeight / 2 - w.y) * scale_ + offset_.y, w.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 o = screenToWorld({screen.x, screen.y, 0});
    o.z = -1000;
    return {o, {0, 0, 1}};
}

}  // namespace qw

namespace qw {

void TouchTracker::down(int finger, Vec2 screen) {
    for (auto& f : fingers_)
        if (f.id == finger && !f.ending) return;
    fingers_.push_back({finger, screen, screen});
}

void TouchTracker::move(int finger, Vec2 screen) {
    for (auto& f : fingers_)
        if (f.id == finger && !f.ending) f.pos = screen;
}

void TouchTracker::up(int finger, Vec2 screen) {
    for (auto& f : fingers_)
        if (f.id == finger && !f.ending) {
            f.pos = screen;
            f.ending = true;
        }
}

void TouchTracker::cancel(int finger) {
    for (auto& f : fingers_)
        if (f.id == finger && !f.ending) f.ending = f.cancelled = true;
}

void TouchTracker::buildFrame(Input& out) {
    out.touches.clear();
    // One phase per finger a frame: a finger that went down again before its
    // last touch was told waits until that one has ended (two quick taps in a
    // stalled frame stay two taps).
    std::vector<int> told;
    for (auto& f : fingers_) {
        if (std::find(told.begin(), told.end(), f.id) != told.end()) continue;
        told.push_back(f.id);
        Touch t;
        t.fingerId = f.id;
        if (f.began) {
            // The down position first; an up in the same frame waits a frame.
            t.phase = TouchPhase::Began;
            t.position = f.ending ? f.reported : f.pos;
            f.began = false;
            f.reported = t.position;
        } else if (f.ending) {
            t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            t.position = f.pos;
            f.done = true;
        } else {
            t.phase = f.pos == f.reported ? TouchPhase::Stationary : TouchPhase::Moved;
            t.position = f.pos;
            f.reported = f.pos;
        }
        out.touches.push_back(t);
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.done; });
}

}  // namespace qw
