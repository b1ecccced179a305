// The input of one frame (touches with phases, the accelerometer, typed text)
// and the main camera that maps screen pixels to world space and back.
// Screen: pixels of the window, origin top left, y down. World: reference
// pixels of the 1080 x 1920 canvas, origin at its centre, y up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace qw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels
    TouchPhase phase = TouchPhase::Began;
};

struct Input {
    std::vector<Touch> touches;  // in the platform's order; ended ones last one frame
    // Units of standard gravity; y about -1 upright, +1 upside down.
    Vec3 acceleration{0, -1, 0};
    std::string typedText;       // text typed this frame
    // The word a phone's keyboard is composing, when it changed this frame
    // ("" once it is committed, as typedText, or dropped).
    std::optional<std::string> composing;
    bool backspace = false;
    bool enter = false;
    // Mouse wheel or touchpad this frame: notches (fractions from a touchpad),
    // positive away from the player, at a screen point.
    float wheel = 0;
    Vec2 wheelAt;
    // Escape on a desktop, the Back key on a phone: closes the topmost panel.
    bool back = false;
    // UI presses in flight: finger id to the element it went down on.
    std::map<int, ObjectId> pressed;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// Edges of the screen the system draws over (a notch, rounded corners, a
// home bar), in screen pixels.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

// The 1080 x 1920 design area is scaled to fit the screen's safe area and
// centred in it; a screen of another shape shows more world around it,
// which whatever is laid out against the screen's edges fills.
class Camera {
public:
    // The reference canvas every template is laid out on, reference pixels:
    // the one place its size is written.
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    void setScreenSize(int w, int h, SafeInsets safe = {});
    int screenWidth() const { return w_; }
    int screenHeight() const { return h_; }
    const SafeInsets& safeInsets() const { return safe_; }
    // Screen pixels of one reference pixel, and where the design area's top
    // left corner lies on the screen.
    float scale() const { return scale_; }
    Vec2 offset() const { return offset_; }
    // The safe area in world units, centred on the world's origin: at least
    // the design area, longer than it one way on a screen of another shape.
    // The rectangle that root objects are anchored in.
    Vec2 canvasSize() const { return canvasSize_; }
    // The whole screen in world units: its bottom left and top right corners.
    Vec2 screenMin() const;
    Vec2 screenMax() const;

    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    // A ray from in front of the canvas, straight into the screen.
    Ray screenPointToRay(Vec2 screen) const;

private:
    int w_ = static_cast<int>(kReferenceWidth), h_ = static_cast<int>(kReferenceHeight);
    SafeInsets safe_;
    float scale_ = 1;
    Vec2 offset_{0, 0};
    Vec2 canvasSize_{kReferenceWidth, kReferenceHeight};
};

}  // namespace qw

namespace qw {

// Turns raw finger events (mouse, SDL fingers, script taps) into the touches of
// each frame with their phases. A finger that goes down and up between two
// frames still shows Began in one frame and Ended in the next.
class TouchTracker {
public:
    void down(int finger, Vec2 screen);
    void move(int finger, Vec2 screen);
    void up(int finger, Vec2 screen);
    void cancel(int finger);
    void buildFrame(Input& out);
    bool anyDown() const { return !fingers_.empty(); }

private:
    struct Finger {
        int id;
        Vec2 pos, reported;
        bool began = true;
        bool ending = false;
        bool cancelled = false;
        bool done = false;
    };
    std::vector<Finger> fingers_;
};

}  // namespace qw
