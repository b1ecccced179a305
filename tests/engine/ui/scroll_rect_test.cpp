// The scroll view: its content follows the finger within its bounds, and a
// drag that travels is a scroll, not a press of the button it started on.
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace qw::test {
namespace {

class ScrollView : public UiTest {
protected:
    ScrollView() {
        // A 600-high viewport over a 2000-high list, its top at the viewport's top.
        GameObject& v = scene().create("Viewport", canvas);
        v.rect.sizeDelta = {1080, 600};
        v.add<Image>().color.a = 0;
        GameObject& c = scene().create("Content", v.id());
        c.rect.anchorMin = c.rect.anchorMax = {0.5f, 1};
        c.rect.pivot = {0.5f, 1};
        c.rect.sizeDelta = {1080, 2000};
        scroll = &v.add<ScrollRect>();
        scroll->content = c.id();
        content = c.id();
        viewport = v.id();
        row = button("Row", {0, -150}, content);  // 150 below the list's top
        GameObject* r = scene().get(row.id);
        r->rect.anchorMin = r->rect.anchorMax = {0.5f, 1};
        step();  // starts the scroll view
    }
    float offset() { return scene().get(content)->rect.anchoredPosition.y; }
    // Down, then moves of `by` screen pixels in `steps` frames, then up.
    void drag(Vec2 from, Vec2 by, int steps = 6) {
        engine.touches().down(0, from);
        step();
        for (int i = 1; i <= steps; ++i) {
            engine.touches().move(0, from + by * (static_cast<float>(i) / steps));
            step();
        }
        engine.touches().up(0, from + by);
        step();
    }

    ScrollRect* scroll = nullptr;
    ObjectId viewport, content;
    Made row{};
};

TEST_F(ScrollView, ContentFollowsTheFinger) {
    EXPECT_EQ(offset(), 0.f);
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 1400.f);
    const float rowBefore = scene().get(row.id)->worldPosition().y;
    drag(screenOf(viewport), {0, -300});  // finger up the screen
    // World y grows upwards: the row is 300 units higher, like the finger.
    EXPECT_FLOAT_EQ(scene().get(row.id)->worldPosition().y, rowBefore + 300);
    EXPECT_FLOAT_EQ(offset(), 300.f);
    drag(screenOf(viewport), {0, 100});  // and back down a little
    EXPECT_FLOAT_EQ(offset(), 200.f);
}

struct BoundCase {
    const char* name;
    float dragBy;  // screen pixels, down is positive
    float expectedOffset;
};

class ScrollBounds : public ScrollView, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(ScrollBounds, StayWithinTheContent) {
    drag(screenOf(viewport), {0, GetParam().dragBy});
    EXPECT_FLOAT_EQ(offset(), GetParam().expectedOffset);
}
INSTANTIATE_TEST_SUITE_P(Drags, ScrollBounds,
                         ::testing::Values(BoundCase{"PastTheTop", 250, 0}, BoundCase{"Within", -900, 900},
                                           BoundCase{"PastTheBottom", -1800, 1400}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ScrollView, HalfSizeScreenScrollsByWorldUnits) {
    scene().camera().setScreenSize(540, 960);
    drag(screenOf(viewport), {0, -150});
    EXPECT_FLOAT_EQ(offset(), 300.f);
}

TEST_F(ScrollView, AScrollCancelsThePressItStartedOn) {
    // Up and back down: released over the row it went down on, but it scrolled.
    const Vec2 at = screenOf(row.id);
    engine.touches().down(0, at);
    step();
    EXPECT_TRUE(row.button->pressed);
    engine.touches().move(0, at + Vec2{0, -80});
    step();
    EXPECT_FALSE(row.button->pressed) << "no longer shown held";
    engine.touches().move(0, at);
    step();
    engine.touches().up(0, at);
    step();
    EXPECT_EQ(*row.presses, 0);
    EXPECT_FLOAT_EQ(offset(), 0.f);
}

TEST_F(ScrollView, AShortWobbleIsStillAPress) {
    const Vec2 at = screenOf(row.id);
    drag(at, {0, -10});
    EXPECT_EQ(*row.presses, 1);
    EXPECT_EQ(offset(), 0.f);
    tap(screenOf(row.id));
    EXPECT_EQ(*row.presses, 2);
}

TEST_F(ScrollView, ADragOutsideTheViewportDoesNotScroll) {
    drag(screenOf(viewport, {0, -500}), {0, -300});
    EXPECT_EQ(offset(), 0.f);
}

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

class WheelOverScrollView : public UiTest {
protected:
    WheelOverScrollView() {
        GameObject& v = scene().create("Viewport", canvas);
        v.rect.sizeDelta = {1080, 600};
        GameObject& c = scene().create("Content", v.id());
        c.rect.anchorMin = c.rect.anchorMax = {0.5f, 1};
        c.rect.pivot = {0.5f, 1};
        c.rect.sizeDelta = {1080, 2000};
        auto& s = v.add<ScrollRect>();
        s.content = c.id();
        content = c.id();
        viewport = v.id();
        step();
    }
    float offset() { return scene().get(content)->rect.anchoredPosition.y; }
    void wheel(float notches, Vec2 at) {
        engine.nextInput().wheel += notches;
        engine.nextInput().wheelAt = at;
        step();
    }
    ObjectId viewport, content;
};

TEST_F(WheelOverScrollView, TheWheelScrollsWithinTheContent) {
    const Vec2 over = screenOf(viewport);
    wheel(-1, over);  // towards the player: further down the list
    EXPECT_FLOAT_EQ(offset(), 160.f);
    wheel(-0.25f, over);  // a touchpad's small step
    EXPECT_FLOAT_EQ(offset(), 200.f);
    wheel(2, over);
    EXPECT_FLOAT_EQ(offset(), 0.f);  // no further than the top
    wheel(-100, over);
    EXPECT_FLOAT_EQ(offset(), 1400.f);  // nor past the end
    step();
    EXPECT_FLOAT_EQ(offset(), 1400.f);  // a frame without the wheel leaves it
}

TEST_F(WheelOverScrollView, TheWheelOutsideTheViewDoesNothing) {
    wheel(-1, screenOf(viewport, {0, 500}));
    EXPECT_FLOAT_EQ(offset(), 0.f);
}

}  // namespace
}  // namespace qw::test
