// The tweening facility: scale, move (world or anchored), rotation and value
// tweens with time, delay, curve, ping-pong looping and typed callbacks. A new
// tween of one kind on an object ends that object's running tween of the same
// kind (value tweens: the same update); tweens of a destroyed object end
// silently, and so does a callback whose component is gone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace qw {

// EaseOutBackGentle is ease-out-back with a smaller overshoot (under 5 %
// against about 10 %), for a pop whose full-sized body has little room left.
enum class Curve { Linear, EaseOutExpo, EaseOutBack, EaseOutBounce, EaseOutBackGentle };

// t in [0, 1] to eased progress; ease(c, 0) == 0 and ease(c, 1) == 1.
float ease(Curve curve, float t);

enum class TweenKind { Scale, Move, MoveAnchored, Rotate, Value };

struct TweenDef {
    ObjectId target;          // the object changed; value tweens: the one they live with, onUpdate's when none
    TweenKind kind = TweenKind::Scale;
    Vec3 to;                  // value tweens use to.x
    float from = 0;           // value tweens only
    float duration = 0.2f;    // seconds
    float delay = 0;          // seconds before the tween starts
    Curve curve = Curve::EaseOutExpo;
    bool pingPong = false;    // loop back and forth without end
    ValueCall onUpdate;       // value tweens: called with the current value every frame
    Call onComplete;          // called when the tween ends
};

// A tween of `target` to `to` over `duration` seconds (usually 0.2 to 1),
// after `delay`; the other fields keep their defaults and can be set after.
inline TweenDef tweenTo(TweenKind kind, ObjectId target, Vec3 to, float duration, float delay = 0,
                        Curve curve = Curve::EaseOutExpo) {
    TweenDef d;
    d.kind = kind;
    d.target = target;
    d.to = to;
    d.duration = duration;
    d.delay = delay;
    d.curve = curve;
    return d;
}

// The same tween without its motion, for reduce motion: it lands on `to`
// when its delay is over (a ping-pong stays there) and its callbacks run as
// they would have.
inline TweenDef atOnce(TweenDef d) {
    d.duration = 0;
    d.curve = Curve::Linear;
    d.pingPong = false;
    return d;
}

struct TweenId {
    uint64_t id = 0;
    constexpr bool operator==(const TweenId&) const = default;
};

class TweenManager {
public:
    explicit TweenManager(Scene& scene) : scene_(scene) {}
    TweenId add(TweenDef def);
    void cancel(TweenId id);
    void cancelAll(ObjectId target);
    // Advances every tween to the scene's current time, applying values and
    // firing callbacks.
    void step();
    bool isRunning(TweenId id) const;
    size_t count() const { return tweens_.size() + pending_.size(); }
    // A tween is moving something now (its delay is over).
    bool moving(double now) const;
    // Scene time at which the first waiting tween's delay ends; infinity when none waits.
    double nextStart() const;

private:
    struct Tween {
        uint64_t id = 0;
        TweenDef def;
        double createdAt = 0;
        float elapsed = 0;
        bool begun = false;
        bool dead = false;
        Vec3 start;
    };
    void applyAt(Tween& t, float progress);
    bool sameSlot(const TweenDef& a, const TweenDef& b) const;

    Scene& scene_;
    std::vector<Tween> tweens_;
    std::vector<Tween> pending_;
    bool stepping_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace qw
