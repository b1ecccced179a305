#include "backends/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "platform/audio.h"
#include "platform/platform.h"

namespace qw {

namespace {

// FNV-1a over the values, eight bytes at a time (byte by byte it was a sixth
// of the start-up, which digests the first screen every frame it settles),
// each step mixed by a multiply and a shift; a false "same picture" needs a
// 64-bit collision between two consecutive frames.
class Digest {
public:
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            mix(w);
        }
        if (n > 0) {
            uint64_t w = n;  // the length tells "ab" from "ab\0"
            std::memcpy(&w, b, n);
            mix(w ^ (uint64_t(n) << 56));
        }
    }
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(std::string_view s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(const std::string& s) { add(std::string_view(s)); }
    void add(Vec2 v) { add(v.x), add(v.y); }
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(Color c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const Sprite& s) {
        add(static_cast<int>(s.kind)), add(s.radius), add(s.lineWidth), add(s.outline), add(s.closed);
        add(s.points.size());
        for (Vec2 p : s.points) add(p);
        add(s.file), add(s.emoji);
    }
    uint64_t value() const { return h_; }

private:
    void mix(uint64_t w) {
        h_ = (h_ ^ w) * 0x100000001b3ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 0xcbf29ce484222325ull;
};

void addObject(Digest& d, const GameObject& o) {
    d.add(o.id().index), d.add(o.id().generation), d.add(o.parent().index);
    const RectTransform& r = o.rect;
    d.add(r.anchorMin), d.add(r.anchorMax), d.add(r.pivot), d.add(r.anchoredPosition), d.add(r.sizeDelta);
    d.add(r.z), d.add(r.rotation), d.add(r.localScale);
    if (const Canvas* c = o.get<Canvas>()) d.add(c->sortingOrder);
    if (const Image* i = o.get<Image>()) {
        d.add(i->enabled), d.add(i->color), d.add(i->sprite), d.add(i->hasOverrideSprite);
        if (i->hasOverrideSprite) d.add(i->overrideSprite);
        d.add(i->fillAmount), d.add(i->preserveAspect);
    }
    if (const Label* l = o.get<Label>()) {
        d.add(l->enabled), d.add(l->text), d.add(l->fontSize), d.add(l->color);
        d.add(static_cast<int>(l->align)), d.add(static_cast<int>(l->valign)), d.add(l->wrap), d.add(l->bold);
    }
    if (const Button* b = o.get<Button>()) d.add(b->pressed), d.add(b->interactable);
    if (const InputField* f = o.get<InputField>()) {
        d.add(f->enabled), d.add(f->text), d.add(f->placeholder), d.add(f->fontSize), d.add(f->textColor);
        d.add(f->focused()), d.add(f->caretShown());
    }
    if (const ParticleEffect* p = o.get<ParticleEffect>()) {
        d.add(p->enabled), d.add(p->pieces().size());
        for (const auto& piece : p->pieces()) d.add(piece.pos), d.add(piece.angle), d.add(piece.life);
    }
}

}  // namespace

uint64_t pictureFingerprint(const Scene& scene) {
    Digest d;
    const SafeInsets& safe = scene.camera().safeInsets();
    d.add(scene.camera().screenWidth()), d.add(scene.camera().screenHeight());
    d.add(safe.top), d.add(safe.right), d.add(safe.bottom), d.add(safe.left);
    walkInDrawOrder(scene, [&](GameObject& o) {
        addObject(d, o);
        return true;
    });
    return d.value();
}

int FrameLoop::coarseWaitMs(double seconds) {
    if (!(seconds > 0.002)) return 0;
    if (seconds == kForever) return -1;
    return static_cast<int>(std::min(std::floor(seconds * 1000.0) - 1.0, 1e9));
}

double FrameLoop::interval() const { return 1.0 / std::max(1, engine_.scene().targetFrameRate); }

double FrameLoop::dueAt() const {
    const Scene& s = engine_.scene();
    double due = s.nextDue();
    if (const auto* f = s.getComponent<InputField>(s.focusedField); f && f->gameObject().activeInHierarchy())
        due = std::min(due, f->nextBlink());
    return due == kForever ? kForever : lastFrame_ + (due - sceneAtLast_);
}

void FrameLoop::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Every preference is durable when it is set, so leaving needs no saving.
    if (AudioDevice* audio = engine_.platform().audio) audio->setPaused(hidden);
    if (!hidden) {
        resumed_ = true;
        pictureLost();
    }
}

void FrameLoop::settle(double limit) {
    double t = started_ ? lastFrame_ : 0.0;
    const double end = engine_.scene().time() + limit;
    do {
        if (started_) t += interval();
        step(t, {});
    } while (continuous_ && engine_.scene().time() < end);
    // The next real frame is a first frame again: at once, one interval long, drawn.
    started_ = false;
    wake_ = lost_ = true;
}

double FrameLoop::timeout(double now) const {
    if (hidden_) return kForever;
    if (!started_) return 0;
    const double paced = lastFrame_ + interval();
    if (wake_ || continuous_) return std::max(0.0, paced - now);
    const double due = dueAt();
    if (due == kForever) return kForever;
    return std::max(0.0, std::max(paced, due) - now);
}

void FrameLoop::wake(double now) {
    if (!started_ || hidden_ || resumed_ || continuous_) return;
    // After a sleep the timers catch up, but no frame spans the sleep: the
    // clock stands one frame before `now`, and whatever starts from here on
    // runs its whole length.
    const double skip = now - lastFrame_ - interval();
    if (skip <= 0) return;
    engine_.scene().skipIdle(skip);
    lastFrame_ += skip;
    sceneAtLast_ += skip;
}

bool FrameLoop::step(double now, const std::function<void()>& draw) {
    // A timer wakes the runtime to the millisecond; a hair early still counts.
    constexpr double kSlack = 1e-4;
    if (hidden_) return false;
    Scene& s = engine_.scene();
    double dt = interval();
    double beat = now;
    if (started_) {
        wake(now);
        const double paced = lastFrame_ + interval();
        if (!hurry_ && now + kSlack < paced) return false;
        const bool asleep = !wake_ && !continuous_;
        if (asleep && now + kSlack < dueAt()) return false;
        // While something moves the frames keep their beat: a wake-up a little
        // late does not push every later frame back by as much.
        if (continuous_ && !resumed_ && now < paced + interval() / 2) beat = paced;
        // Back from hidden the hidden span never happened, as far as the scene knows.
        if (!resumed_) dt = std::min(std::max(0.0, beat - lastFrame_), continuous_ ? kMaxFrame : interval());
    }
    resumed_ = false;
    hurry_ = false;
    bool drew = false;
    // Settling draws nothing: the digest taken after the frame is enough to
    // tell whether the picture still changes.
    engine_.frame(static_cast<float>(dt), !draw ? std::function<void()>() : [&] {
        const uint64_t fp = pictureFingerprint(s);
        if (!lost_ && fp == drawnFingerprint_) return;
        if (draw) draw();
        drawnFingerprint_ = fp;
        lost_ = false;
        drew = true;
    });
    started_ = true;
    wake_ = false;
    lastFrame_ = beat;
    sceneAtLast_ = s.time();
    ++framesRun_;
    if (drew) ++framesDrawn_;
    // Touches of this frame need one more (the one that sees them gone), and
    // whatever changed after the render step (end-of-frame sequences,
    // destruction) is drawn by the next frame.
    const uint64_t after = pictureFingerprint(s);
    continuous_ = s.busy() || engine_.touches().anyDown() || !s.input().touches.empty() || after != drawnFingerprint_;
    if (!draw) drawnFingerprint_ = after;
    return drew;
}

}  // namespace qw
