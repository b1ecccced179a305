// Pitfalls: a hint or a skip asked for while a swap runs would be for a
// puzzle about to go (or pay for one never seen), so it is refused. The
// rewarded-video handler is subscribed once, at the first request, and stays
// for the rest of the run; it finds this component by handle, so a video that
// ends after the component is gone grants nothing.
#include "game/hint_economy.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "game/modal_panels.h"
#include "game/panel_motion.h"
#include "game/progress.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "services/ads_manager.h"

namespace qw {

const FieldTable& HintEconomy::Fields() {
    using H = HintEconomy;
    static const FieldTable t({field("KeyDisplay", &H::KeyDisplay),
                               field("videoNotAvailableText", &H::videoNotAvailableText),
                               field("Progress", &H::Game), field("Modals", &H::Modals)});
    return t;
}

const MethodTable* HintEconomy::methods() const {
    using H = HintEconomy;
    static const MethodTable t({
        bind<&H::onHint>("OnHint"), bind<&H::onHintShowPanelClose>("OnHintShowPanelClose"),
        bind<&H::onHintFailPanelClose>("OnHintFailPanelClose"), bind<&H::onSkip>("OnSkip"),
        bind<&H::onSkipFailPanelClose>("OnSkipFailPanelClose"), bind<&H::watchVideo>("WatchVideo"),
        bind<&H::onWatchVideo>("OnWatchVideo"), bind<&H::close>("Close")});
    return &t;
}

static PreferenceStore& prefs(Scene& s) { return *s.platform().prefs; }

// Hints gained on top of what is held, whole ones only; a count already at the
// most an int holds (a code from another phone may bring that) stays there
// instead of wrapping round to a debt.
static int withMore(int held, double more) {
    if (std::isnan(more)) return held;
    const double sum = static_cast<double>(held) + std::trunc(more);
    if (!(sum < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    if (sum < static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

GameManager* HintEconomy::manager() const { return scene().getComponent<GameManager>(Game); }
ModalPanels* HintEconomy::modals() const { return scene().getComponent<ModalPanels>(Modals); }

int HintEconomy::hintKey() const { return prefs(scene()).getInt(keys::kHintKey, keys::kDefaultHints); }

void HintEconomy::setHintKey(int n) {
    prefs(scene()).setInt(keys::kHintKey, n);
    keyDisplayUpdate();
}

void HintEconomy::keyDisplayUpdate() {
    if (Label* l = firstLabel(scene(), KeyDisplay)) l->text = std::to_string(hintKey());
}

void HintEconomy::Start() { keyDisplayUpdate(); }

void HintEconomy::OnDestroy() {
    if (AdsManager::instance && subscribed_) AdsManager::instance->onRewardedVideoResult.remove(subscription_);
}

void HintEconomy::openPanel(ObjectId ModalPanels::*panel) {
    if (ModalPanels* m = modals()) m->open(m->*panel);
}

void HintEconomy::closePanel(ObjectId ModalPanels::*panel) {
    click();
    if (ModalPanels* m = modals()) m->close(m->*panel);
}

GameManager* HintEconomy::settledGame() {
    GameManager* game = manager();
    if (!game || game->isLoading() || game->succeeding()) return nullptr;
    click();
    return game;
}

// ---------------------------------------------------------------------------
// hints and skipping
// ---------------------------------------------------------------------------

// A hint bought for a puzzle stays bought: showing it again is free, after a
// restart too. A right answer has already solved the puzzle, so nothing is
// charged until its completion panel has come and gone.
void HintEconomy::onHint() {
    GameManager* game = settledGame();
    if (!game) return;
    const int n = game->puzzleNumber();
    Progress record(scene());
    const PuzzleInfo* row = findPuzzle(n);
    if ((row && row->freeHint) || record.hintBought(n)) {
        openPanel(&ModalPanels::HintShowPanel);
    } else if (hintKey() < 1) {
        openPanel(&ModalPanels::HintFailPanel);
    } else {
        setHintKey(hintKey() - 1);
        record.buyHint(n);
        openPanel(&ModalPanels::HintShowPanel);
    }
}

// A skip pays for a puzzle left unsolved; moving on from a solved one is free,
// and from the last one there is nowhere to go and nothing to pay.
void HintEconomy::onSkip() {
    GameManager* game = settledGame();
    if (!game) return;
    const bool solved = Progress(scene()).isSolved(game->puzzleNumber());
    if (!solved && hintKey() < 2) {
        openPanel(&ModalPanels::SkipFailPanel);
        return;
    }
    if (game->goOn(true) && !solved) setHintKey(hintKey() - 2);
}

void HintEconomy::onHintShowPanelClose() {
    closePanel(&ModalPanels::HintShowPanel);
}

void HintEconomy::onHintFailPanelClose() {
    closePanel(&ModalPanels::HintFailPanel);
}

void HintEconomy::onSkipFailPanelClose() {
    closePanel(&ModalPanels::SkipFailPanel);
}

// ---------------------------------------------------------------------------
// rewarded video
// ---------------------------------------------------------------------------

void HintEconomy::onWatchVideo() {
    click();
    setHintKey(withMore(hintKey(), 1));
}

void HintEconomy::watchVideo() {
    AdsManager* ads = AdsManager::instance;
    if (!ads || !ads->hasRewardedVideo()) {
        notAvailable();
        return;
    }
    if (!subscribed_ || !ads->onRewardedVideoResult.contains(subscription_)) {
        subscription_ = ads->onRewardedVideoResult.add([s = &scene(), me = id()](RewardType t, float amount) {
            if (HintEconomy* h = s->get<HintEconomy>(me)) h->grantVideoReward(t, amount);
        });
        subscribed_ = true;
    }
    ads->showRewardedVideo(RewardType::hint, 1);
}

void HintEconomy::grantVideoReward(RewardType rewardType, float RewardAmount) {
    if (rewardType != RewardType::hint) return;
    setHintKey(withMore(hintKey(), RewardAmount));
    // The panel that asked for the video has done its work: it goes before
    // the dialog that tells of the hint comes up, not under it.
    if (ModalPanels* m = modals())
        for (ObjectId panel : {m->HintFailPanel, m->SkipFailPanel})
            if (const GameObject* o = scene().get(panel); o && o->activeSelf()) m->close(panel);
    std::ostringstream amount;
    amount << std::setprecision(7) << RewardAmount;
    if (AdsManager::instance)
        AdsManager::instance->showDialogBox("AddHints", "Hint..!", "You have received " + amount.str() + " hint", "OK", "");
}

void HintEconomy::notAvailable() {
    GameObject* notice = scene().get(videoNotAvailableText);
    if (!notice) return;
    // Asked again while it is up, the notice stays as it is and only its
    // second runs from now: popping it again from nothing would overshoot
    // to the screen's edges each time.
    const bool up = notice->activeSelf() && noticeCalls_ > 0 && notice->rect.localScale.x > 0;
    ++noticeCalls_;
    scene().invoke(call<&HintEconomy::close>(*this), 1.0f);
    if (up) return;
    notice->setActive(true);
    notice->rect.localScale = {0, 0, 0};
    scaleTween(scene(), notice->id(), {1, 1, 0}, 0.5f, 0, Curve::EaseOutBack);
}

void HintEconomy::close() {
    // Only the second after the last ask puts it away.
    if (noticeCalls_ > 0 && --noticeCalls_ > 0) return;
    if (!scene().get(videoNotAvailableText)) return;
    scaleTween(scene(), videoNotAvailableText, {0, 0, 0}, 0.5f, 0, Curve::EaseOutBack);
}

}  // namespace qw
