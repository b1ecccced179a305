/*
 * Gives the widgets their behaviour between frames and on input. Buttons and input fields turn a
 * press or a submit into messages through invokeBindings, after making themselves the scene's
 * selected object. Typing goes through typeText, where a refusal starts a shake that also blocks
 * further typing and submitting until its time is up. Shakes and particles advance in Update by
 * the scene's clock, so they depend on it being called each frame while they run. The free
 * functions at the end look up captions and names in the object tree.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <utf8proc.h>

#include "engine/render/text_runs.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] widgets
// ---------------------------------------------------------------------------

void invokeBindings(Scene& scene, const std::vector<Binding>& bindings) {
    // Copy: a handler may destroy the widget that holds the list.
    const auto copy = bindings;
    for (const auto& b : copy) scene.sendMessage(b.target, b.method, b.arg);
}

// Only an emoji sprite resizes the object, and an override sprite counts before the plain one.
void Image::setNativeSize() {
    const Sprite& s = activeSprite();
    if (s.kind == Sprite::Kind::Emoji) gameObject().rect.sizeDelta = {136, 128};
}

// Doesn't look at interactable: the caller chooses between press and refuse. Listeners run before
// the bindings, from a copy, so one may change the list while it runs.
void Button::press() {
    Scene& s = scene();
    s.selectedObject = gameObjectId();
    const auto copy = listeners;
    for (auto& l : copy) l();
    invokeBindings(s, onClick);
}

void Button::refuse() {
    Scene& s = scene();
    s.selectedObject = gameObjectId();
    invokeBindings(s, onRefused);
}

bool InputField::focused() const { return scene().focusedField == gameObjectId(); }
bool InputField::caretShown() const { return focused() && std::fmod(scene().time(), 1.0) < 0.5; }

// Rounds up to the next half second, strictly after now: 12.3 gives 12.5, and 12.5 gives 13.0.
double InputField::nextBlink() const {
    if (!focused()) return std::numeric_limits<double>::infinity();
    return (std::floor(scene().time() * 2.0) + 1.0) / 2.0;
}

void InputField::focus() { scene().focusedField = gameObjectId(); }

std::string InputField::shownText() const { return focused() ? text + composing : text; }

bool InputField::typeText(const std::string& utf8) {
    // Whole characters as a player sees them: an emoji with its skin tone or
    // a flag is one character, for the limit and for backspace alike.
    size_t length = graphemeClusters(text).size();
    bool tookAll = true;
    for (const std::string& ch : graphemeClusters(utf8)) {
        utf8proc_int32_t cp = 0;
        const auto first = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(ch.data()),
                                            static_cast<utf8proc_ssize_t>(ch.size()), &cp);
        // Skipped without a shake and not counted as refused, so a lone newline still returns
        // true.
        if (first <= 0 || cp < 32) continue;  // control codes are not typing
        const bool single = first == static_cast<utf8proc_ssize_t>(ch.size());
        bool fits = !shaking() && (characterLimit <= 0 || static_cast<int>(length) < characterLimit);
        // A sign fits only while the text is empty, and text grows inside this loop: of "-5-" the
        // last character is refused.
        if (contentType == ContentType::IntegerNumber)
            fits = fits && single && ((cp >= '0' && cp <= '9') || ((cp == '-' || cp == '+') && text.empty()));
        // Only single ASCII characters are tested; accented letters and emoji pass.
        if (contentType == ContentType::Alphanumeric && single && cp < 128)
            fits = fits && std::isalnum(static_cast<unsigned char>(cp));
        if (!fits) {
            shake();
            tookAll = false;
            continue;
        }
        text += ch;
        ++length;
    }
    return tookAll;
}

void InputField::shake() {
    // Kept from the first refusal only: a second one in mid-swing would otherwise take the swung
    // position for the resting place, and the field would drift.
    if (!shakeFromX_) shakeFromX_ = gameObject().rect.anchoredPosition.x;
    shakeStart_ = scene().time();
}

bool InputField::shaking() const { return shakeFromX_ && scene().time() - shakeStart_ < kShakeSeconds; }

void InputField::Update() {
    if (!shakeFromX_) return;
    float& x = gameObject().rect.anchoredPosition.x;
    const float t = static_cast<float>(scene().time() - shakeStart_);
    if (t >= kShakeSeconds) {
        // The exact resting place is put back before it is forgotten; the reset also ends
        // wantsUpdate.
        x = *shakeFromX_;
        shakeFromX_.reset();
        return;
    }
    // Three swings that die away, like a head shaken "no".
    constexpr float kTurns = 3;
    // The swing starts at 0, peaks near 20 pixels after a thirtieth of a second, and has half its
    // amplitude left at 0.2 s.
    x = *shakeFromX_ + kShakeAmplitude * (1 - t / kShakeSeconds) *
                           std::sin(2 * 3.14159265f * kTurns * t / kShakeSeconds);
}

void InputField::backspace() {
    auto clusters = graphemeClusters(text);
    if (clusters.empty()) return;
    // Cuts bytes, not characters: a thumb with a skin tone takes 8 bytes off at once.
    text.resize(text.size() - clusters.back().size());
}

void InputField::submit() {
    if (shaking()) {  // Enter right after a refused key would send what is left
        shake();
        return;
    }
    scene().selectedObject = gameObjectId();
    invokeBindings(scene(), onSubmit);
}

void ParticleEffect::play() {
    playing_ = true;
    playedFor_ = 0;
    nextBurst_ = 0;
}

// playing_ stays true until Stop, so the time played has to be compared as well.
bool ParticleEffect::animating() const { return !pieces_.empty() || (playing_ && playedFor_ <= duration); }

void ParticleEffect::Stop() {
    playing_ = false;
    pieces_.clear();
}

void ParticleEffect::emit(int count) {
    auto rnd = [this] {
        // Xorshift: the state must never be 0, or it would stay 0. The fixed seed gives each
        // effect the same sequence.
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return (rng_ & 0xFFFFFF) / float(0xFFFFFF);
    };
    for (int i = 0; i < count; ++i) {
        // Between 27 and 153 degrees, so each piece starts upwards.
        const float a = 3.14159f * (0.15f + 0.7f * rnd());
        const float speed = 900 + 900 * rnd();
        Piece p;
        p.pos = {(rnd() - 0.5f) * 60, (rnd() - 0.5f) * 60};
        p.vel = {std::cos(a) * speed, std::sin(a) * speed};
        p.angle = rnd() * 360;
        p.spin = (rnd() - 0.5f) * 720;
        p.life = 2.2f + rnd();
        p.size = 18 + 16 * rnd();
        // rnd can return exactly 1; the 0.999 keeps five colours at index 4 at most.
        p.color = palette.empty() ? Color::white() : palette[static_cast<size_t>(rnd() * 0.999f * palette.size())];
        pieces_.push_back(p);
    }
}

void ParticleEffect::Update() {
    const float dt = scene().deltaTime();
    if (playing_) {
        playedFor_ += dt;
        nextBurst_ -= dt;
        // The first burst comes in the first frame after play, then about one a second: a duration
        // of 3 gives three at ordinary frame rates.
        if (nextBurst_ <= 0 && playedFor_ <= duration) {
            emit(burst);
            nextBurst_ = 1.0f;
        }
    }
    for (auto& p : pieces_) {
        p.vel.y -= 1600 * dt;
        p.vel = p.vel * (1.f - 1.2f * dt);
        p.pos = p.pos + p.vel * dt;
        p.angle += p.spin * dt;
        p.life -= dt;
    }
    std::erase_if(pieces_, [](const Piece& p) { return p.life <= 0; });
}

bool BoxCollider2D::contains(Vec2 world) const {
    const GameObject& o = gameObject();
    Rect r = o.localRect();
    // The offset is the box's centre and counts only with a size: size 100 by 40 at offset (10, 0)
    // starts at (-40, -20).
    if (size.x > 0 || size.y > 0) r = {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
    const Affine m = o.worldMatrix();
    // An object scaled to zero has no inverse matrix, so it contains no point.
    if (std::fabs(m.det()) < 1e-9f) return false;
    return r.contains(m.inverse().apply(world));
}

std::string accessibleName(const GameObject& o) {
    if (auto* b = o.get<Button>(); b && !b->accessibleName.empty()) return b->accessibleName;
    // A field never falls through to the labels below, even when its placeholder is empty too.
    if (auto* f = o.get<InputField>()) return f->accessibleName.empty() ? f->placeholder : f->accessibleName;
    std::string found;
    o.scene().walkFrom(o.id(), [&](GameObject& g) {
        if (!found.empty()) return false;
        if (auto* l = g.get<Label>(); l && l->enabled && !l->text.empty()) found = l->text;
        return found.empty();
    });
    return found;
}

Label* firstLabel(Scene& scene, ObjectId root) {
    Label* found = nullptr;
    scene.walkFrom(root, [&](GameObject& o) {
        // Takes empty and disabled labels as well, unlike accessibleName; the result is null when
        // there is none.
        if (!found) found = o.get<Label>();
        return !found;
    }, true);
    return found;
}

}  // namespace qw

namespace qw {

float captionMargin(const Label& label) {
    const GameObject& o = label.gameObject();
    const GameObject* button = o.get<Button>() ? &o : o.scene().get(o.parent());
    if (!button || !button->get<Button>()) return 0;
    // A tenth of the button's height, and never less than a finger's edge
    // of text: 16 reference pixels, from the nearer of the button's sides.
    const Rect b = button->localRect();
    const float margin = std::max(16.f, b.h * 0.1f);
    if (button == &o) return margin;
    const Rect own = o.localRect();
    const float left = o.localPosition().x + own.x, right = left + own.w;
    // The larger shortfall of the two sides: with a margin of 20, a label already set in by 10 and
    // 15 gets 10, and one set in by 30 gets 0.
    return std::max({0.f, margin - (left - b.x), margin - (b.x + b.w - right)});
}

}  // namespace qw
