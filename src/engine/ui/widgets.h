// UI widgets: canvas, image, text label, button, text input field, particle
// effect and the 2D box collider, plus the sprites they draw. Widgets are plain
// components; drawing lives in the renderer, press handling in the event system
// (ui/events.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/binding.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace qw {

void invokeBindings(Scene& scene, const std::vector<Binding>& bindings);

class Canvas final : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    std::string_view typeName() const override { return kTypeName; }
    int sortingOrder = 0;
};

class Image final : public Component {
public:
    static constexpr const char* kTypeName = "Image";
    std::string_view typeName() const override { return kTypeName; }
    Color color = Color::white();
    Sprite sprite;
    bool hasOverrideSprite = false;
    Sprite overrideSprite;
    float fillAmount = 1;        // drawn from the left (lines: along their points)
    bool raycastTarget = true;
    bool preserveAspect = false;
    const Sprite& activeSprite() const { return hasOverrideSprite ? overrideSprite : sprite; }
    // Native size of emoji and PNG sprites (reference pixels); others keep theirs.
    void setNativeSize();
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Label final : public Component {
public:
    static constexpr const char* kTypeName = "Label";
    std::string_view typeName() const override { return kTypeName; }
    std::string text;
    float fontSize = 48;         // reference pixels
    Color color = Color::black();
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool bold = false;
    bool raycastTarget = false;
    // A text too big for the label's rectangle is drawn smaller, down to
    // minFontSize (0: half of fontSize); a line that does not wrap and is
    // still too wide then shows its end, so the latest digits stay in view.
    bool shrinkToFit = false;
    float minFontSize = 0;
    float smallestFontSize() const { return minFontSize > 0 ? minFontSize : fontSize / 2; }
    // A glyph used as a picture (a clock's digit, an emoji object, a sign in
    // a drawn sum): drawn at the size it was made, whatever the text size.
    bool picture = false;
    // Reference pixels the box may grow by when a larger text size needs it:
    // upwards for a bottom-aligned text, else downwards (a centred text that
    // outgrows its box fills it from its top, so it stays under what stands
    // above it). What lies there must be free.
    float room = 0;
    // Labels of one group (one column of menu rows) are drawn at one size, the
    // largest at which every one of them fits.
    std::string sizeGroup;
};

// The horizontal inner margin a caption keeps inside the button it names
// (reference pixels a side; 0 for a label that is no button's caption), so
// that a grown text never runs from edge to edge.
float captionMargin(const Label& label);

class Button final : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    std::string_view typeName() const override { return kTypeName; }
    std::vector<Binding> onClick;
    // Run instead of onClick when a finger presses and lets go over the button
    // while it is not interactable, so a locked control can say why.
    std::vector<Binding> onRefused;
    bool interactable = true;
    std::string accessibleName;  // "" reads the first label below
    bool pressed = false;        // held down right now; the renderer darkens it
    // A panel's way out (Close, No): Escape and the Back key press the topmost
    // one that a finger could press right now.
    bool cancel = false;
    // Plain C++ listeners, for code that builds buttons (the dialog box, tests).
    std::vector<std::function<void()>> listeners;
    void press();
    void refuse();
};

enum class ContentType { Standard, IntegerNumber, Alphanumeric };

class InputField final : public Component {
public:
    static constexpr const char* kTypeName = "InputField";
    std::string_view typeName() const override { return kTypeName; }
    std::string text;
    // The word a phone's keyboard is still composing, shown after the text
    // while the field has the focus; it joins the text only once committed.
    std::string composing;
    // What the field shows: its text and, while focused, the word composed.
    std::string shownText() const;
    std::string placeholder = "Type your answer";
    // Grey of the placeholder on an empty field (its alpha is textColor's).
    static constexpr Color kPlaceholderColor{0.38f, 0.38f, 0.38f, 1.f};
    ContentType contentType = ContentType::Standard;
    int characterLimit = 24;
    float fontSize = 60;
    Color textColor = Color::black();
    std::string accessibleName;
    std::vector<Binding> onSubmit;  // Enter, or a bound submit button
    bool interactable = true;
    bool focused() const;
    // The caret blinks while focused: shown for the first half of each second.
    bool caretShown() const;
    // Scene time of the caret's next blink (infinity while not focused).
    double nextBlink() const;
    void focus();
    // Takes what it can of `utf8`; false when it refused something. A
    // character the field cannot hold (a letter or separator in a number
    // field, anything past the limit) is refused visibly: the field shakes
    // and, until it stops, takes no more keys, Enter included, so the rest of
    // "1.5" cannot join the 1 to make 15.
    bool typeText(const std::string& utf8);
    void backspace();
    void submit();
    // Seconds a refusal shakes the field; a new refusal starts it again.
    static constexpr float kShakeSeconds = 0.4f;
    // Reference pixels the field swings to either side at first.
    static constexpr float kShakeAmplitude = 22;
    void shake();
    bool shaking() const;
    bool wantsUpdate() const override { return shakeFromX_.has_value(); }
    void Update() override;

private:
    double shakeStart_ = 0;
    std::optional<float> shakeFromX_;  // where the field stands when not shaking
};

class ParticleEffect final : public Component {
public:
    static constexpr const char* kTypeName = "ParticleEffect";
    std::string_view typeName() const override { return kTypeName; }
    bool wantsUpdate() const override { return true; }
    bool animating() const override;
    void Update() override;
    void play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int burst = 140;            // pieces per burst
    float duration = 3.0f;      // seconds the effect keeps bursting
    std::vector<Color> palette{Color::rgba8(255, 94, 98), Color::rgba8(255, 196, 61), Color::rgba8(80, 200, 120),
                               Color::rgba8(82, 160, 255), Color::rgba8(190, 110, 255)};
    struct Piece {
        Vec2 pos, vel;     // world, relative to the effect
        float angle, spin, life, size;
        Color color;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    void emit(int count);
    std::vector<Piece> pieces_;
    bool playing_ = false;
    float playedFor_ = 0;
    float nextBurst_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};

class BoxCollider2D : public Component {
public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    std::string_view typeName() const override { return kTypeName; }
    Vec2 size{0, 0};   // zero: the object's own rectangle
    Vec2 offset{0, 0};
    bool contains(Vec2 world) const;
};

// The accessible name of an interactive element: its own label, else the text
// of the first label below it.
std::string accessibleName(const GameObject& o);

// The first label at or below `root`, hidden ones too: a button's caption.
Label* firstLabel(Scene& scene, ObjectId root);

}  // namespace qw
