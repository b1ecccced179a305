// How the modal panels open and close: the backdrop fades in while the body
// waits and then pops in; on closing the body shrinks first and the backdrop
// fades after it, and the panel is put away when the fade reaches zero.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "game/flow_fixture.h"

namespace qw {
namespace {

using test::FlowGame;

struct ModalCase {
    const char* name;
    int hints;
    ObjectId ModalPanels::*panel;
    void (HintEconomy::*open)();
    void (HintEconomy::*close)();
};

// Test names and failures show the case by its name.
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalPanel : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ModalPanel, OpensAndClosesOnItsTimings) {
    const ModalCase c = GetParam();
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 4, .hints = c.hints}));
    HintEconomy& hints = g.hints();
    const ObjectId panel = g.modals().*(c.panel);
    ASSERT_FALSE(g.active(panel));
    ASSERT_EQ(g.bodyScale(panel), 0.f) << "the body rests at zero while closed";

    (hints.*(c.open))();
    EXPECT_TRUE(g.active(panel));
    g.rt.frames(1);
    float alpha = g.backdropAlpha(panel);
    EXPECT_GT(alpha, 0.01f);
    EXPECT_LT(alpha, 0.4f);
    g.rt.advance(0.1);
    EXPECT_GT(g.backdropAlpha(panel), alpha) << "still fading in";
    g.rt.advance(0.2);  // 0.3 s
    EXPECT_EQ(g.backdropAlpha(panel), 0.4f);
    EXPECT_EQ(g.get(panel)->get<Image>()->color.r, 1.f) << "a white backdrop";
    g.rt.advance(0.08);  // 0.39 s
    EXPECT_EQ(g.bodyScale(panel), 0.f) << "the body waits 0.4 s";
    g.rt.advance(0.06);  // 0.45 s
    EXPECT_GT(g.bodyScale(panel), 0.f);
    g.rt.advance(0.15);  // 0.6 s
    EXPECT_EQ(g.bodyScale(panel), 1.f);
    EXPECT_EQ(g.backdropAlpha(panel), 0.4f);

    g.rt.audio().plays.clear();
    (hints.*(c.close))();
    EXPECT_EQ(g.rt.audio().plays, std::vector<std::string>{"Click"});
    g.rt.advance(0.1);
    EXPECT_NEAR(g.bodyScale(panel), 0.5f, 1e-4f) << "a linear shrink over 0.2 s";
    EXPECT_EQ(g.backdropAlpha(panel), 0.4f) << "the fade waits 0.3 s";
    g.rt.advance(0.1);  // 0.2 s
    EXPECT_EQ(g.bodyScale(panel), 0.f);
    g.rt.advance(0.15);  // 0.35 s
    EXPECT_LT(g.backdropAlpha(panel), 0.4f);
    EXPECT_GT(g.backdropAlpha(panel), 0.f);
    EXPECT_TRUE(g.active(panel));
    g.rt.advance(0.2);  // 0.55 s
    EXPECT_TRUE(g.active(panel));
    g.rt.advance(0.05);  // 0.6 s
    EXPECT_EQ(g.backdropAlpha(panel), 0.f);
    EXPECT_FALSE(g.active(panel));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ModalPanel,
    ::testing::Values(ModalCase{"HintShowPanel", 2, &ModalPanels::HintShowPanel, &HintEconomy::onHint,
                                &HintEconomy::onHintShowPanelClose},
                      ModalCase{"HintFailPanel", 0, &ModalPanels::HintFailPanel, &HintEconomy::onHint,
                                &HintEconomy::onHintFailPanelClose},
                      ModalCase{"SkipFailPanel", 1, &ModalPanels::SkipFailPanel, &HintEconomy::onSkip,
                                &HintEconomy::onSkipFailPanelClose}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Panels, TheCompletionPanelClosesLikeTheOthers) {
    FlowGame g;
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.solve());
    g.rt.advance(0.3);
    EXPECT_EQ(g.backdropAlpha(g.modals().Panel), 0.4f);
    g.rt.advance(3.5);
    ASSERT_EQ(g.bodyScale(g.modals().Panel), 1.f);
    auto* ps = g.rt.scene().getComponent<ParticleEffect>(g.gm().PS);

    g.gm().onReplay();
    EXPECT_FALSE(ps->isPlaying());
    g.rt.advance(0.1);
    EXPECT_NEAR(g.bodyScale(g.modals().Panel), 0.5f, 1e-4f);
    EXPECT_EQ(g.backdropAlpha(g.modals().Panel), 0.4f);
    g.rt.advance(0.25);  // 0.35 s
    EXPECT_LT(g.backdropAlpha(g.modals().Panel), 0.4f);
    EXPECT_TRUE(g.active(g.modals().Panel));
    g.rt.advance(0.25);  // 0.6 s
    EXPECT_FALSE(g.active(g.modals().Panel));
    EXPECT_EQ(g.bodyScale(g.modals().Panel), 0.f);
}

// A puzzle may complete without a press (after a reveal, or a drag read from
// the touch screen), while a hint panel is open or fading out. That panel
// goes at once: its veil would otherwise sit over the completion panel and
// catch every press, and its fade would put the completion panel away.
class PanelWhenSolved : public ::testing::TestWithParam<double> {};

TEST_P(PanelWhenSolved, GoesAndLeavesTheCompletionPanelPressable) {
    FlowGame g;
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.press("Hint"));
    g.rt.advance(0.7);
    const double closedFor = GetParam();  // < 0: still open
    if (closedFor >= 0) {
        ASSERT_TRUE(g.press("Close"));
        g.rt.advance(closedFor);
    }
    g.controller()->Solve();  // the right indication grows; its end completes
    g.rt.advance(0.25);
    ASSERT_EQ(g.plays("Completion"), 1);
    EXPECT_FALSE(g.active(g.modals().HintShowPanel));
    EXPECT_EQ(g.bodyScale(g.modals().HintShowPanel), 0.f);
    g.rt.advance(3.5);
    EXPECT_EQ(g.backdropAlpha(g.modals().Panel), 0.4f);
    ASSERT_TRUE(g.press("Next"));
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 2);
    EXPECT_FALSE(g.active(g.modals().Panel));
    EXPECT_FALSE(g.active(g.modals().HintShowPanel));
    // The hint panel opens and closes as before.
    ASSERT_TRUE(g.press("Hint"));
    g.rt.advance(0.7);
    EXPECT_EQ(g.bodyScale(g.modals().HintShowPanel), 1.f);
    EXPECT_EQ(g.backdropAlpha(g.modals().HintShowPanel), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelWhenSolved, ::testing::Values(-1.0, 0.0, 0.1, 0.35));

TEST(Panels, APanelOpeningWhileAnotherFadesOutPutsThatOneAway) {
    FlowGame g;
    ASSERT_TRUE(g.start({.hints = 1}));
    g.hints().onSkip();  // one hint: the skip fail panel
    g.rt.advance(0.7);
    g.hints().onSkipFailPanelClose();
    g.rt.advance(0.35);
    g.hints().onHint();  // spends the hint, opens the hint panel
    EXPECT_FALSE(g.active(g.modals().SkipFailPanel));
    g.rt.advance(0.7);
    EXPECT_EQ(g.backdropAlpha(g.modals().HintShowPanel), 0.4f);
    g.hints().onHintShowPanelClose();
    g.rt.advance(0.7);
    EXPECT_FALSE(g.active(g.modals().HintShowPanel));
    EXPECT_FALSE(g.active(g.modals().SkipFailPanel));
}

}  // namespace
}  // namespace qw
