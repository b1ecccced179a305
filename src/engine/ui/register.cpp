// The engine's own component types, as templates name them.
#include "engine/ui/register.h"

#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"

namespace qw {

// Reference pixels: the screen is 1080 across, and the fonts open at most
// at 1000 pixels.
constexpr Range kFontSizes{1, 1000};

// Each table is a function-level static because the type list is given its address, not a copy; a
// plain local would leave that pointer dangling once this function returns.
void registerEngineComponents(ComponentTypes& types) {
    static const FieldTable canvas({field("sortingOrder", &Canvas::sortingOrder)});
    static const FieldTable image({
        field("color", &Image::color), field("sprite", &Image::sprite), field("fillAmount", &Image::fillAmount),
        field("raycastTarget", &Image::raycastTarget), field("preserveAspect", &Image::preserveAspect)});
    // minFontSize may go down to 0, unlike fontSize, because 0 means half of fontSize: a label of
    // size 48 with minFontSize 0 shrinks to 24 at the smallest.
    static const FieldTable label({
        field("text", &Label::text), field("fontSize", &Label::fontSize, kFontSizes), field("color", &Label::color),
        enumField("align", &Label::align, {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}}),
        enumField("valign", &Label::valign, {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}}),
        field("wrap", &Label::wrap), field("bold", &Label::bold), field("raycastTarget", &Label::raycastTarget),
        field("shrinkToFit", &Label::shrinkToFit), field("minFontSize", &Label::minFontSize, Range{0, kFontSizes.max}),
        field("picture", &Label::picture), field("room", &Label::room), field("sizeGroup", &Label::sizeGroup)});
    // pressed and listeners have no entry: the first is live state, the second holds C++ functions
    // that code adds.
    static const FieldTable button({
        field("onClick", &Button::onClick), field("onRefused", &Button::onRefused),
        field("interactable", &Button::interactable),
        field("cancel", &Button::cancel),
        field("accessibleName", &Button::accessibleName)});
    // A characterLimit of 0 is allowed and means no limit, since typeText compares lengths only
    // when the limit is above 0.
    static const FieldTable input({
        field("text", &InputField::text), field("placeholder", &InputField::placeholder),
        enumField("contentType", &InputField::contentType,
                  {{"standard", ContentType::Standard}, {"integer", ContentType::IntegerNumber},
                   {"alphanumeric", ContentType::Alphanumeric}}),
        field("characterLimit", &InputField::characterLimit, Range{0, kMaxTemplateText}),
        field("fontSize", &InputField::fontSize, kFontSizes),
        field("textColor", &InputField::textColor), field("accessibleName", &InputField::accessibleName),
        field("onSubmit", &InputField::onSubmit), field("interactable", &InputField::interactable)});
    // With a duration of 0 nothing bursts in a frame that takes time, as Update adds the frame's
    // time before it compares.
    static const FieldTable particles({field("burst", &ParticleEffect::burst, Range{0, 1000}),
                                       field("duration", &ParticleEffect::duration, Range{0, 60})});
    static const FieldTable collider({field("size", &BoxCollider2D::size), field("offset", &BoxCollider2D::offset)});

    // T appears in no parameter, so it can't be deduced and the calls below have to spell out
    // operator().
    auto add = [&]<class T>(const FieldTable& t) {
        types.add(T::kTypeName, {[] { return std::make_unique<T>(); }, &t});
    };
    // Every table has the same C++ type, so the compiler accepts a widget paired with another
    // widget's table; check the pairs by eye.
    add.operator()<Canvas>(canvas);
    add.operator()<Image>(image);
    add.operator()<Label>(label);
    add.operator()<Button>(button);
    add.operator()<InputField>(input);
    add.operator()<ParticleEffect>(particles);
    add.operator()<BoxCollider2D>(collider);
    // ScrollRect declares its own static Fields(), so it needs no table here.
    types.add<ScrollRect>();
}

}  // namespace qw
