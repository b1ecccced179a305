// A vertical scroll view: dragging inside it, or the mouse wheel or touchpad
// over it, moves its content, clamped to the content's height. A drag that travels cancels the press it started on,
// so scrolling a list of buttons never presses one.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/template/fields.h"

namespace qw {

class ScrollRect : public Component {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    ObjectId content;      // its anchored y is the scroll offset (0 = top)
    float dragThreshold = 24;  // screen pixels before a touch counts as a scroll
    float wheelStep = 160;     // reference pixels one wheel notch scrolls

    bool wantsUpdate() const override { return true; }
    void Update() override;
    float maxOffset() const;

private:
    int finger_ = -1;
    Vec2 startScreen_;
    float startOffset_ = 0;
    bool scrolling_ = false;
};

}  // namespace qw
