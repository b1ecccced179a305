/*
 * Drives tweens on scene time: add() stores one, step() advances the stored ones and applyAt()
 * writes the eased value to the target or hands it to a callback. While step() walks tweens_, new
 * tweens go to pending_, so the walked vector doesn't grow under it; the two are merged when the
 * walk ends. Cancelling, replacing or finishing a tween only sets its dead flag, and step() erases
 * the entry afterwards.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"

namespace qw {

namespace {

// Penner's ease-out-back; its peak overshoot is 4 s^3 / (27 (s + 1)^2).
float easeOutBack(float s, float t) {
    const float u = t - 1.f;
    return u * u * (s * (u + 1.f) + u) + 1.f;  // exactly 0 at t = 0 for any s
}

}  // namespace

float ease(Curve curve, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (curve) {
        case Curve::Linear: return t;
        // The power term is still about 0.001 at t = 1, so the end value is returned outright.
        case Curve::EaseOutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Curve::EaseOutBack: return easeOutBack(1.70158f, t);
        case Curve::EaseOutBackGentle: return easeOutBack(1.1f, t);
        case Curve::EaseOutBounce: {
            // Four parabolas that meet at height 1: at t = 1/d the first gives n/d² = 1 and the
            // second 0.25 + 0.75 = 1.
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1.f / d) return n * t * t;
            if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
            if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

bool TweenManager::sameSlot(const TweenDef& a, const TweenDef& b) const {
    if (a.target != b.target) return false;
    // Both kinds write the object's position, so they compete for one slot.
    auto family = [](TweenKind k) { return k == TweenKind::MoveAnchored ? TweenKind::Move : k; };
    if (family(a.kind) != family(b.kind)) return false;
    return a.kind != TweenKind::Value || a.onUpdate == b.onUpdate;
}

TweenId TweenManager::add(TweenDef def) {
    // Must come before the slot check, which compares targets; step() also drops a tween whose
    // target can't be found.
    if (def.kind == TweenKind::Value && def.target.isNone()) def.target = def.onUpdate.target.object;
    // A replaced tween ends where it stands, without its onComplete.
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (!t.dead && sameSlot(t.def, def)) t.dead = true;
    Tween t;
    t.id = nextId_++;
    t.def = std::move(def);
    t.createdAt = sceneTime(scene_);
    const TweenId id{t.id};
    (stepping_ ? pending_ : tweens_).push_back(std::move(t));
    return id;
}

void TweenManager::cancel(TweenId id) {
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (t.id == id.id) t.dead = true;
}

void TweenManager::cancelAll(ObjectId target) {
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (t.def.target == target) t.dead = true;
}

// True during the delay as well; an unknown or erased id gives false.
bool TweenManager::isRunning(TweenId id) const {
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (t.id == id.id) return !t.dead;
    return false;
}

bool TweenManager::moving(double now) const {
    // Tweens added during a step run from the next one: that frame is needed.
    for (const auto& t : pending_)
        if (!t.dead) return true;
    for (const auto& t : tweens_)
        if (!t.dead && (t.begun || now - t.createdAt + 1e-6 >= t.def.delay)) return true;
    return false;
}

// Looks at tweens_ alone, since pending_ is empty outside step().
double TweenManager::nextStart() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : tweens_)
        if (!t.dead && !t.begun) next = std::min(next, t.createdAt + t.def.delay);
    return next;
}

void TweenManager::applyAt(Tween& t, float progress) {
    GameObject* o = objectAt(scene_, t.def.target);
    if (!o) return;
    // At the end each case below writes `to` itself, so no rounding from the curve or lerp
    // remains.
    const float e = progress >= 1.f ? 1.f : ease(t.def.curve, progress);
    switch (t.def.kind) {
        case TweenKind::Scale:
            o->rect.localScale = progress >= 1.f ? t.def.to : lerp(t.start, t.def.to, e);
            break;
        case TweenKind::Move:
            o->setWorldPosition(progress >= 1.f ? t.def.to : lerp(t.start, t.def.to, e));
            break;
        case TweenKind::MoveAnchored: {
            const Vec3 p = progress >= 1.f ? t.def.to : lerp(t.start, t.def.to, e);
            o->rect.anchoredPosition = {p.x, p.y};
            break;
        }
        case TweenKind::Rotate:
            o->rect.rotation = progress >= 1.f ? t.def.to.z : lerp(t.start.z, t.def.to.z, e);
            break;
        case TweenKind::Value: {
            const float v = progress >= 1.f ? t.def.to.x : lerp(t.def.from, t.def.to.x, e);
            t.def.onUpdate(scene_, v);
            break;
        }
    }
}

void TweenManager::step() {
    stepping_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.dead) continue;
        GameObject* o = objectAt(scene_, t.def.target);
        if (!o) {  // target destroyed: end silently
            t.dead = true;
            continue;
        }
        // Time counts from the moment the tween was asked for, so a tween made
        // by a press completes exactly its duration after that press.
        t.elapsed = static_cast<float>(sceneTime(scene_) - t.createdAt);
        if (t.elapsed + 1e-6f < t.def.delay) continue;
        // The start is read when the delay ends, so changes made to the object in the meantime
        // count.
        if (!t.begun) {
            t.begun = true;
            switch (t.def.kind) {
                case TweenKind::Scale: t.start = o->rect.localScale; break;
                case TweenKind::Move: t.start = o->worldPosition(); break;
                case TweenKind::MoveAnchored: t.start = {o->rect.anchoredPosition.x, o->rect.anchoredPosition.y, 0}; break;
                case TweenKind::Rotate: t.start = {0, 0, o->rect.rotation}; break;
                case TweenKind::Value: break;
            }
        }
        const float run = t.elapsed - t.def.delay;
        // Avoids dividing by zero: with duration 0 and run 0, the test below gives 1e-6 >= 1e-6
        // and the tween completes at once.
        const float duration = std::max(t.def.duration, 1e-6f);
        if (t.def.pingPong) {
            // A triangle wave: with duration 0.5 and run 0.8, cycle is 1.6 and progress 2 - 1.6 =
            // 0.4, on the way back.
            const float cycle = std::fmod(std::max(run, 0.f) / duration, 2.f);
            // Progress stays under 1, which applyAt() takes as the end; onComplete isn't called
            // for a ping-pong.
            applyAt(t, std::min(cycle <= 1.f ? cycle : 2.f - cycle, 0.9999999f));
            continue;
        }
        const float progress = run + 1e-6f >= duration ? 1.f : run / duration;
        // Copy what the callbacks need: applyAt and the completion may add tweens,
        // which lands them in pending_ and leaves this reference valid.
        applyAt(tweens_[i], progress);
        if (progress >= 1.f) {
            // Marked before the callback runs, so isRunning() is already false inside it.
            tweens_[i].dead = true;
            const Call done = tweens_[i].def.onComplete;
            done(scene_);
        }
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    // Pending tweens may have been cancelled or replaced within the same step; those are left out.
    for (auto& p : pending_)
        if (!p.dead) tweens_.push_back(std::move(p));
    pending_.clear();
}

}  // namespace qw
