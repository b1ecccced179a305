// Escape and the Back key press the topmost panel's cancel button, only one a
// finger could press, and nothing at all when no such button shows.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/ui/events.h"

namespace qw::test {
namespace {

class BackKey : public UiTest {
protected:
    void back() {
        engine.nextInput().back = true;
        step();
    }
};

TEST_F(BackKey, WithNoCancelButtonNothingIsPressed) {
    Made ok = button("Ok", {0, 0});
    back();
    EXPECT_EQ(*ok.presses, 0);
}

TEST_F(BackKey, PressesTheTopmostCancelButtonOnce) {
    Made lower = button("LowerClose", {0, 300});
    lower.button->cancel = true;
    Made upper = button("UpperClose", {0, -300});  // drawn later: on top
    upper.button->cancel = true;
    back();
    EXPECT_EQ(*upper.presses, 1);
    EXPECT_EQ(*lower.presses, 0);
    step();
    EXPECT_EQ(*upper.presses, 1);  // one press per key
}

TEST_F(BackKey, SkipsACancelButtonCoveredOrOffTheScreenOrDisabled) {
    Made covered = button("CoveredClose", {0, 300});
    covered.button->cancel = true;
    GameObject& veil = scene().create("Veil", canvas);  // a dialog's veil over it
    veil.rect.sizeDelta = {1080, 400};
    veil.rect.anchoredPosition = {0, 300};
    veil.add<Image>();
    Made away = button("AwayClose", {-2000, 0});  // a panel slid out of view
    away.button->cancel = true;
    Made off = button("OffClose", {0, -600});
    off.button->cancel = true;
    off.button->interactable = false;
    EXPECT_TRUE(topmostCancel(scene()).isNone());
    back();
    EXPECT_EQ(*covered.presses + *away.presses + *off.presses, 0);
}

}  // namespace
}  // namespace qw::test
