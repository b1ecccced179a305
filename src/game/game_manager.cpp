// [SECTION] fields and properties   [SECTION] start-up and loading
// [SECTION] completion
//
// Pitfalls: the loading sequence runs alone; a request made while one runs is
// kept and started when it ends (the latest request wins). The stored puzzle
// number is read through puzzleNumber(), which never yields a number without
// a template, so nothing derived from it can name a missing puzzle. It names
// the puzzle to load next, not the one on screen: from a request until the
// swap is over the two differ, so a completion is credited to the loaded
// instance's own number, and the loaded puzzle, on its way out, completes
// nothing.
//
// A right answer is a solve the moment it is judged (solved()), before its
// reveal, its Continue button or its delay: the store has it even if the game
// is closed then. Until the completion panel is up the top bar is inert, so
// nothing pressed in that window leaves the puzzle, charges a hint or a skip,
// or brings the panel up over another puzzle.
#include "game/game_manager.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/template/loader.h"
#include "engine/ui/widgets.h"
#include "game/modal_panels.h"
#include "game/panel_motion.h"
#include "game/player_settings.h"
#include "game/progress.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "puzzles/pieces/properties.h"
#include "services/ads_manager.h"

namespace qw {

GameManager* GameManager::instance = nullptr;

// ---------------------------------------------------------------------------
// [SECTION] fields and properties
// ---------------------------------------------------------------------------

const FieldTable& GameManager::Fields() {
    using G = GameManager;
    static const FieldTable t({
        field("PuzzleHolder", &G::PuzzleHolder), field("canvas", &G::canvas), field("PS", &G::PS),
        field("RightIndication", &G::RightIndication), field("WrongIndication", &G::WrongIndication),
        field("HintLabel", &G::HintLabel), field("CompletionLabel", &G::CompletionLabel),
        field("FireCracker", &G::FireCracker), field("Modals", &G::Modals), field("TopBar", &G::TopBar)});
    return t;
}

const MethodTable* GameManager::methods() const {
    using G = GameManager;
    static const MethodTable t({bind<&G::onReload>("OnReload"), bind<&G::onReplay>("OnReplay"),
                                bind<&G::onNext>("OnNext"), bind<&G::rateUs>("RateUs"),
                                bind<&G::goBackFirecracker>("gobackfirecracker")});
    return &t;
}

static PreferenceStore& prefs(Scene& s) { return *s.platform().prefs; }

ModalPanels* GameManager::modals() const { return scene().getComponent<ModalPanels>(Modals); }

ObjectId GameManager::completionPanel() const {
    const ModalPanels* m = modals();
    return m ? m->Panel : ObjectId{};
}

PuzzleShared GameManager::puzzleShared() const {
    return {canvas, completionPanel(), PS, RightIndication, WrongIndication};
}

void GameManager::setHintText(const std::string& v) {
    hintText = v;
    updateHint();
}

void GameManager::setCompletionText(const std::string& v) {
    completionText = v;
    updateCompletion();
}

void GameManager::publishTexts(const std::string& hint, const std::string& completion) {
    setHintText(hint);
    setCompletionText(completion);
}

int GameManager::puzzleNumber() const { return Progress(scene()).current(); }

void GameManager::setPuzzleNumber(int n) { Progress(scene()).setCurrent(n); }

bool GameManager::hasTemplate(int n) const { return Progress(scene()).exists(n); }

void GameManager::updateHint() {
    if (auto* l = scene().getComponent<Label>(HintLabel)) l->text = hintText;
}

void GameManager::updateCompletion() {
    if (auto* l = scene().getComponent<Label>(CompletionLabel)) l->text = completionText;
}

// ---------------------------------------------------------------------------
// [SECTION] start-up and loading
// ---------------------------------------------------------------------------

void GameManager::Start() {
    prefs(scene()).setInt(keys::kPuzzle1Unlocked, 1);
    instance = this;
    const int stored = prefs(scene()).getInt(keys::kPuzzleNumber, keys::kDefaultPuzzleNumber);
    if (stored != puzzleNumber())
        scene().log().warning("stored PuzzleNumber " + std::to_string(stored) + " has no puzzle; playing puzzle " +
                              std::to_string(puzzleNumber()) + " instead");
    startLoad(false);
    if (GameObject* f = scene().get(FireCracker)) FireCrackerOriginalPos = f->worldPosition();
    if (GameObject* ps = scene().get(PS)) {
        const Vec3 p = ps->worldPosition();
        FireCrackerTargetPos = {p.x, p.y, 0};
    }
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool GameManager::isLoading() const { return scene().isRunning(loading_); }

void GameManager::startLoad(bool isReloading) {
    leaving_ = true;
    // A completion panel belongs to the puzzle it tells of: it never comes up
    // over the next one.
    if (completionShown_) onCompletionPanelDisappear();
    setTopBarInert(false);
    if (isLoading()) {
        pendingLoad_ = true;
        pendingReloading_ = isReloading;
        return;
    }
    loading_ = scene().startSequence(id(), loadPuzzle(isReloading));
}

Sequence GameManager::loadPuzzle(bool isReloading) {
    Scene& s = scene();
    if (s.get(loadedPuzzle_) && !isReloading) co_await WaitSeconds{1.0};
    slide();
    // With reduce motion the puzzle does not flip but is swapped at the same moment.
    const bool flip = !PlayerSettings::reduceMotion(s);
    for (GameObject* p = s.get(loadedPuzzle_); p && p->rect.localScale.x > 0 && flip;) {
        p->rect.localScale = {p->rect.localScale.x - 10.f * s.deltaTime(), 1, 1};
        co_await EndOfFrame{};
        p = s.get(loadedPuzzle_);
    }
    for (float left = 1; !flip && s.get(loadedPuzzle_) && left > 0;) {
        left -= 10.f * s.deltaTime();
        co_await EndOfFrame{};
    }
    if (s.get(loadedPuzzle_)) s.destroyImmediate(loadedPuzzle_);
    loadedPuzzle_ = {};
    loadedNumber_ = 0;
    judged_ = false;

    const int n = puzzleNumber();
    LoadResult r = s.templates() ? s.templates()->instantiate(s, puzzleResourcePath(n), PuzzleHolder)
                                 : LoadResult{{}, "no template loader", {}};
    if (r) {
        loadedPuzzle_ = r.root;
        loadedNumber_ = n;
        judged_ = false;
        leaving_ = pendingLoad_;  // a request made during this swap replaces it in turn
        s.setSiblingIndex(r.root, 0);
        GameObject* p = s.get(r.root);
        p->rect.localScale = {flip ? 0.f : 1.f, 1, 1};
        p->setActive(true);
        for (float shown = 0; (p = s.get(loadedPuzzle_)) && shown < 1;) {
            shown += 10.f * s.deltaTime();
            if (flip) p->rect.localScale = {std::min(shown, 1.f), 1, 1};
            co_await EndOfFrame{};
        }
        if ((p = s.get(loadedPuzzle_))) {
            p->rect.localScale = {1, 1, 1};
            std::vector<Properties*> pieces;
            s.walkFrom(loadedPuzzle_, [&](GameObject& o) {
                for (auto& c : o.components())
                    if (auto* prop = dynamic_cast<Properties*>(c.get())) pieces.push_back(prop);
                return true;
            });
            s.log().debug("Properties initialised: " + std::to_string(pieces.size()));
            for (Properties* prop : pieces) prop->initialization();
            if (AdsManager::instance) AdsManager::instance->setEvent("LoadingPuzzle", "Number", n);
        }
    } else {
        s.log().error("puzzle " + std::to_string(n) + " could not be loaded: " + r.error);
    }

    if (pendingLoad_) {
        pendingLoad_ = false;
        loading_ = s.startSequence(id(), loadPuzzle(pendingReloading_));
    }
}

void GameManager::onReload() {
    click();
    startLoad(true);
}

void GameManager::onReplay() {
    if (!completionShown_) return;  // a second press while the panel closes
    click();
    onCompletionPanelDisappear();
    startLoad(true);
}

void GameManager::onNext() {
    if (!completionShown_) return;  // a second press must not skip a puzzle
    if (AdsManager::instance) {
        // Leaving the panel is the break after a solve. The rate-us prompt,
        // when due, takes it once the panel has gone (0.6 s, ModalPanels::close)
        // and before the next puzzle flips in; else an interstitial may.
        if (std::exchange(rateUsDue_, false)) AdsManager::instance->offerRateUs(0.6f);
        AdsManager::instance->onLoading();
    }
    click();
    onCompletionPanelDisappear();
    loadNextPuzzle();
}

void GameManager::loadNextPuzzle() { goOn(false); }

bool GameManager::goOn(bool atOnce) {
    if (!Progress(scene()).advance()) {
        onLastPuzzle();
        return false;
    }
    startLoad(atOnce);
    return true;
}

void GameManager::onLastPuzzle() {
    // Every puzzle has been played: stay on the last one; the gallery opens
    // with a word of congratulation, so the player can revisit any puzzle.
    allPlayed.raise();
}

// ---------------------------------------------------------------------------
// [SECTION] completion
// ---------------------------------------------------------------------------

void GameManager::solved(ObjectId puzzle) {
    // Only the puzzle on screen, and once: a puzzle on its way out was left
    // before it was answered.
    if (judged_ || leaving_ || loadedNumber_ == 0 || puzzle != loadedPuzzle_) return;
    judged_ = true;
    Progress(scene()).markSolved(loadedNumber_);
    setTopBarInert(true);
}

void GameManager::setTopBarInert(bool inert) {
    scene().walkFrom(TopBar, [&](GameObject& o) {
        if (auto* b = o.get<Button>()) b->interactable = !inert;
        return true;
    }, true);
}

void GameManager::onCompletion() {
    // The puzzle on screen completes, and not once it is on its way out.
    if (leaving_ || loadedNumber_ == 0) return;
    const int n = loadedNumber_;
    solved(loadedPuzzle_);
    if (AdsManager::instance) {
        AdsManager::instance->onGameComplete();
        AdsManager::instance->setEvent("CompletePuzzle", "Number", n);
    }
    if (SoundManager::instance) SoundManager::instance->callBackForCompletion();
    onCompletionPanelAppear();
    // Asked when the player leaves the panel for the next puzzle.
    rateUsDue_ = AdsManager::instance && n % std::max(1, AdsManager::instance->rateUsEvery) == 0;
}

void GameManager::rateUs() {
    if (AdsManager::instance) AdsManager::instance->showRateUsDialog();
}

void GameManager::onCompletionPanelAppear() {
    completionShown_ = true;
    // The message pops up 3.2 s after completion, while the celebration plays.
    if (ModalPanels* m = modals()) m->open(m->Panel, 3.2f);
    if (PlayerSettings::reduceMotion(scene())) return;  // no confetti, no firecracker
    if (scene().get(FireCracker)) {
        TweenDef fly = tweenTo(TweenKind::Move, FireCracker, FireCrackerTargetPos, 0.5f);
        fly.onComplete = call<&GameManager::goBackFirecracker>(*this);
        scene().tween(fly);
    }
    if (auto* ps = scene().getComponent<ParticleEffect>(PS)) ps->play();
}

void GameManager::goBackFirecracker() {
    if (!scene().get(FireCracker)) return;
    scene().tween(tweenTo(TweenKind::Move, FireCracker, FireCrackerOriginalPos, 0.5f, 0.3f));
}

void GameManager::onCompletionPanelDisappear() {
    completionShown_ = false;
    setTopBarInert(false);
    if (auto* ps = scene().getComponent<ParticleEffect>(PS)) ps->Stop();
    if (ModalPanels* m = modals()) m->close(m->Panel);
}

}  // namespace qw
