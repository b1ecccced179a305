// When a runtime with a real clock (the desktop window, the browser page) runs
// a frame and when it presents one.
// Nothing is drawn unless the picture differs from the one on screen, and no
// frame runs at all while nothing can change it: the runtime sleeps until the
// next due timer or an event. While something moves, frames come at the
// scene's target frame rate. Time spent asleep passes on the scene's clock (a
// delayed call fires on time) but no frame spans it, and time spent hidden
// does not pass at all, so nothing running ever jumps. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

namespace qw {

class Engine;
class Scene;

// A digest of everything the renderer draws: the active objects in drawing
// order with their transforms and widgets, the caret and the screen size.
// Equal digests draw equal pictures.
uint64_t pictureFingerprint(const Scene& scene);

class FrameLoop {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // Longest frame the scene sees (seconds): a stall does not throw things.
    static constexpr double kMaxFrame = 0.1;
    // How a runtime sleeps a timeout: the whole milliseconds of it, less the
    // last one, asleep in its event wait (an event wakes it at once), the rest
    // in sleeps of at most kFineSleep polling for events, up to the deadline.
    // Sleeping the timeout rounded up to a whole millisecond made a frame of
    // 8.3 ms last 9 and more.
    static constexpr double kFineSleep = 0.0002;
    // The first part of a timeout, in milliseconds: -1 for kForever (wait
    // for an event however long), 0 for none (the fine sleeps alone).
    static int coarseWaitMs(double seconds);

    explicit FrameLoop(Engine& engine) : engine_(engine) {}

    // A touch, key, text or sensor event: the next frame runs.
    void inputArrived() { wake_ = true; }
    // The next frame runs at once, even before the frame rate would have it:
    // one run inside the player's gesture (a browser allows a keyboard, the
    // clipboard or a new tab only there) cannot wait for the next.
    void hurry() { hurry_ = wake_ = true; }
    // The window was exposed or resized: the next frame draws whatever it shows.
    void pictureLost() { lost_ = true; wake_ = true; }
    // Hidden, minimised or in the background: no frames, the sound paused,
    // the clock standing still; back in front, everything goes on from where
    // it was and the picture is drawn afresh.
    void setHidden(bool hidden);
    bool hidden() const { return hidden_; }

    // Seconds from `now` (the runtime's clock, seconds) until a frame is due:
    // 0 at once, kForever when only an event can change anything.
    double timeout(double now) const;
    // Brings the scene's clock up to `now` after a sleep, before the events
    // that woke the runtime are handled; step() does it too.
    void wake(double now);
    // Runs the frame due at `now`, if one is. `draw` runs inside it when the
    // picture differs from the one last presented (or was lost); it returns
    // true then, and the caller presents.
    bool step(double now, const std::function<void()>& draw);

    // Runs frames on a clock of its own, drawing nothing, until the scene
    // settles or `limit` seconds of scene time have passed: the first picture
    // shown is then the finished first screen. The next step draws.
    void settle(double limit);

    uint64_t framesRun() const { return framesRun_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Nothing will change until a timer falls due or an event arrives.
    bool settled() const { return started_ && !continuous_ && !wake_; }

private:
    double interval() const;
    double dueAt() const;  // runtime clock; kForever when nothing is scheduled

    Engine& engine_;
    bool started_ = false;
    bool wake_ = true;        // the first frame always runs
    bool lost_ = true;        // and draws
    bool hidden_ = false;
    bool resumed_ = false;    // back from hidden: the next frame spans one interval
    bool hurry_ = false;      // the next frame runs whatever the frame rate
    bool continuous_ = true;  // the last frame left something moving
    double lastFrame_ = 0;    // runtime clock of the last frame
    double sceneAtLast_ = 0;  // scene clock after it
    uint64_t drawnFingerprint_ = 0;
    uint64_t framesRun_ = 0;
    uint64_t framesDrawn_ = 0;
};

}  // namespace qw
