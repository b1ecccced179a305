// The panels' shared scale tween: on its curve normally, and with reduce
// motion at its end at once when its delay is over, never before.
#include <gtest/gtest.h>

#include <ostream>

#include "game/flow_fixture.h"
#include "game/panel_motion.h"

namespace qw {
namespace {

using test::FlowGame;

struct MotionCase {
    const char* name;
    bool reduce;
    bool midwayShown;  // whether 0.1 s into the motion the size is already the end one
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class ScaleTween : public ::testing::TestWithParam<MotionCase> {};

TEST_P(ScaleTween, KeepsItsDelayAndTakesItsTimeUnlessMotionIsReduced) {
    const MotionCase c = GetParam();
    FlowGame g;
    if (c.reduce) g.prefs().setString(keys::kReduceMotion, "ON");
    ASSERT_EQ(g.boot(), "");
    GameObject& o = g.rt.scene().create("Thing");
    o.rect.localScale = {0, 0, 0};
    scaleTween(g.rt.scene(), o.id(), {1, 1, 1}, 0.5f, 0.2f, Curve::Linear);
    g.rt.advance(0.15);
    EXPECT_EQ(o.rect.localScale.x, 0.f) << "the delay holds either way";
    g.rt.advance(0.15);  // 0.1 s into the motion
    if (c.midwayShown) {
        EXPECT_EQ(o.rect.localScale.x, 1.f);
    } else {
        EXPECT_GT(o.rect.localScale.x, 0.f);
        EXPECT_LT(o.rect.localScale.x, 1.f);
    }
    g.rt.advance(0.5);
    EXPECT_EQ(o.rect.localScale, (Vec3{1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(PanelMotion, ScaleTween,
                         ::testing::Values(MotionCase{"Moving", false, false}, MotionCase{"ReduceMotion", true, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace qw
