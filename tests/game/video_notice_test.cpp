// "No video is ready yet" asked for twice: the notice stays up as it is, with
// no second pop from nothing, and goes a second after the last ask.
#include <gtest/gtest.h>

#include "backends/headless/headless_runtime.h"
#include "game/game_manager.h"
#include "game/hint_economy.h"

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
    hints->WatchVideo();
    rt.advance(0.7);
    ASSERT_FLOAT_EQ(notice->rect.localScale.x, 1.f);
    hints->WatchVideo();
    for (int i = 0; i < 60; ++i) {  // the half second after the second ask
        rt.frames(1);
        EXPECT_FLOAT_EQ(notice->rect.localScale.x, 1.f) << "frame " << i;
    }
    rt.advance(0.4);  // 0.9 s after the second ask, past the first ask's second
    EXPECT_FLOAT_EQ(notice->rect.localScale.x, 1.f) << "it went with the first ask's second";
    rt.advance(1.0);
    EXPECT_LE(notice->rect.localScale.x, 0.f + 1e-3f) << "it goes after the last ask's second";
}

}  // namespace
}  // namespace qw
