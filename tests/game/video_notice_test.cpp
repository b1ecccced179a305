// "No video is ready yet" asked for twice: the notice stays up as it is, with
// no second pop from nothing, and goes a second after the last ask; and it
// hides none of the buttons of the panels that ask for a video.
#include <gtest/gtest.h>

#include "backends/headless/headless_runtime.h"
#include "backends/screen_query.h"
#include "game/game_manager.h"
#include "game/hint_economy.h"
#include "game/modal_panels.h"

namespace qw {
namespace {

TEST(VideoNotice, ASecondAskKeepsItUpWithoutPoppingAgain) {
    HeadlessOptions o;
    o.adsOff = true;  // no video ever loads
    HeadlessRuntime rt(o);
    ASSERT_EQ(rt.boot(), "");
    HintEconomy* hints = rt.scene().getComponent<HintEconomy>(GameManager::instance->gameObjectId());
    ASSERT_NE(hints, nullptr);
    GameObject* notice = rt.scene().get(hints->videoNotAvailableText);
    ASSERT_NE(notice, nullptr);
    hints->watchVideo();
    rt.advance(0.7);
    ASSERT_FLOAT_EQ(notice->rect.localScale.x, 1.f);
    hints->watchVideo();
    for (int i = 0; i < 60; ++i) {  // the half second after the second ask
        rt.frames(1);
        EXPECT_FLOAT_EQ(notice->rect.localScale.x, 1.f) << "frame " << i;
    }
    rt.advance(0.4);  // 0.9 s after the second ask, past the first ask's second
    EXPECT_FLOAT_EQ(notice->rect.localScale.x, 1.f) << "it went with the first ask's second";
    rt.advance(1.0);
    EXPECT_LE(notice->rect.localScale.x, 0.f + 1e-3f) << "it goes after the last ask's second";
}

TEST(VideoNotice, LeavesTheButtonsOfThePanelsThatAskForAVideoInView) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    Scene& scene = rt.scene();
    const ObjectId managers = GameManager::instance->gameObjectId();
    const HintEconomy* hints = scene.getComponent<HintEconomy>(managers);
    const ModalPanels* modals = scene.getComponent<ModalPanels>(managers);
    ASSERT_TRUE(hints && modals);
    GameObject* notice = scene.get(hints->videoNotAvailableText);
    ASSERT_NE(notice, nullptr);
    notice->rect.localScale = {1, 1, 1};  // as it stands once popped up
    const ScreenRect n = screenRect(scene, *notice);
    for (ObjectId panel : {modals->HintFailPanel, modals->SkipFailPanel}) {
        GameObject* body = scene.get(panel)->child(0);
        body->rect.localScale = {1, 1, 1};
        int buttons = 0;
        scene.walkFrom(body->id(), [&](GameObject& o) {
            if (!isPressTarget(o)) return true;
            ++buttons;
            const ScreenRect b = screenRect(scene, o);
            EXPECT_TRUE(n.y1 <= b.y0 + 0.5f || b.y1 <= n.y0 + 0.5f)
                << o.path() << " (" << b.y0 << " to " << b.y1 << ") lies under the notice (" << n.y0 << " to "
                << n.y1 << ")";
            return true;
        }, true);
        EXPECT_GE(buttons, 2) << scene.get(panel)->path() << ": Watch video and Close";
    }
}

}  // namespace
}  // namespace qw
