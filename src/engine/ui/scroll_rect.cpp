/*
 * Turns wheel steps and one finger's drag into the anchored y of a content object, kept between 0
 * and maxOffset(). Update() follows the finger that began inside the view until it lifts, and
 * ignores the wheel meanwhile. Once the drag passes the threshold, it takes the finger out of the
 * input's pressed map, which processUiEvents() reads on release.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"

namespace qw {

const FieldTable& ScrollRect::Fields() {
    static const FieldTable t({field("content", &ScrollRect::content), field("dragThreshold", &ScrollRect::dragThreshold),
                               field("wheelStep", &ScrollRect::wheelStep)});
    return t;
}

float ScrollRect::maxOffset() const {
    const GameObject* c = scene().get(content);
    // Content 1000 high in a view 600 high can scroll 400. Shorter content gives 0 rather than a
    // negative number, which would be an invalid upper bound for the clamps in Update().
    return c ? std::max(0.f, c->size().y - gameObject().size().y) : 0.f;
}

void ScrollRect::Update() {
    GameObject* c = scene().get(content);
    if (!c) return;
    Input& in = scene().input();
    if (in.wheel != 0 && finger_ < 0) {
        Vec2 local;
        if (screenPointToLocalPointInRectangle(scene(), gameObject(), in.wheelAt, local) &&
            gameObject().localRect().contains(local))
            c->rect.anchoredPosition.y = std::clamp(c->rect.anchoredPosition.y - in.wheel * wheelStep, 0.f, maxOffset());
    }
    for (const Touch& t : in.touches) {
        if (finger_ < 0 && t.phase == TouchPhase::Began) {
            Vec2 local;
            if (screenPointToLocalPointInRectangle(scene(), gameObject(), t.position, local) &&
                gameObject().localRect().contains(local)) {
                finger_ = t.fingerId;
                startScreen_ = t.position;
                startOffset_ = c->rect.anchoredPosition.y;
                scrolling_ = false;
            }
            continue;
        }
        if (t.fingerId != finger_) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            finger_ = -1;
            continue;
        }
        const float dy = t.position.y - startScreen_.y;
        if (!scrolling_ && std::fabs(dy) > dragThreshold) {
            // Stays set until the next touch begins, so moving back within the threshold does not
            // end the scroll.
            scrolling_ = true;
            // The press this finger started is a scroll now, not a press.
            if (auto it = in.pressed.find(finger_); it != in.pressed.end()) {
                if (auto* b = scene().getComponent<Button>(it->second)) b->pressed = false;
                in.pressed.erase(it);
            }
        }
        if (scrolling_) {
            // Screen y grows downwards and the offset upwards: a finger moving
            // up the screen lifts the content with it.
            const float scale = scene().camera().scale();
            // Measured from where the touch began, not from the last frame. At scale 0.5, a finger
            // 100 pixels up from an offset of 50 gives 50 + 200 = 250.
            c->rect.anchoredPosition.y = std::clamp(startOffset_ - dy / scale, 0.f, maxOffset());
        }
    }
}

}  // namespace qw
