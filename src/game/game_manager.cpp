// [SECTION] fields and properties   [SECTION] start-up and loading
// [SECTION] completion   [SECTION] modal panels   [SECTION] hints and skipping
// [SECTION] gallery and menu
//
// Pitfalls: the loading sequence runs alone; a request made while one runs is
// kept and started when it ends (the latest request wins). The stored puzzle
// number is read through PuzzleNumber(), which never yields a number without
// a template, so nothing derived from it can name a missing puzzle. It names
// the puzzle to load next, not the one on screen: from a request until the
// swap is over the two differ, so a completion is credited to the loaded
// instance's own number, and the loaded puzzle, on its way out, completes
// nothing. The panels share one backdrop update, so a panel that opens first
// puts away any hint panel still showing.
#include "game/game_manager.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/template/loader.h"
#include "game/gallery_entry.h"
#include "game/player_settings.h"
#include "game/solve_records.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "puzzles/pieces/properties.h"

namespace qw {

namespace {
// A tween of no length: no motion at all, but it keeps its delay.
constexpr float kAtOnce = 0;
}  // namespace

GameManager* GameManager::instance = nullptr;

std::string puzzleResourcePath(int n) { return "LEVELS/P" + std::to_string(n); }

// ---------------------------------------------------------------------------
// [SECTION] fields and properties
// ---------------------------------------------------------------------------

const FieldTable& GameManager::Fields() {
    using G = GameManager;
    static const FieldTable t({
        field("PuzzleHolder", &G::PuzzleHolder), field("canvas", &G::canvas), field("Panel", &G::Panel),
        field("PS", &G::PS), field("RightIndication", &G::RightIndication),
        field("WrongIndication", &G::WrongIndication), field("DontHaveHints", &G::DontHaveHints),
        field("KeyDisplay", &G::KeyDisplay), field("HintLabel", &G::HintLabel),
        field("CompletionLabel", &G::CompletionLabel), field("Locked", &G::Locked), field("Underway", &G::Underway),
        field("Completed", &G::Completed), field("SkipFailPanel", &G::SkipFailPanel),
        field("HintShowPanel", &G::HintShowPanel), field("HintFailPanel", &G::HintFailPanel),
        field("GalleryPanel", &G::GalleryPanel), field("MenuPanel", &G::MenuPanel),
        field("videoNotAvailableText", &G::videoNotAvailableText), field("FireCracker", &G::FireCracker),
        field("AllPlayedNotice", &G::AllPlayedNotice), field("LockedNotice", &G::LockedNotice),
        field("CurrentEntryColor", &G::CurrentEntryColor)});
    return t;
}

const MethodTable* GameManager::methods() const {
    using G = GameManager;
    static const MethodTable t({
        bind<&G::OnReload>("OnReload"), bind<&G::OnReplay>("OnReplay"), bind<&G::OnNext>("OnNext"),
        bind<&G::OnHint>("OnHint"), bind<&G::OnHintShowPanelClose>("OnHintShowPanelClose"),
        bind<&G::OnHintFailPanelClose>("OnHintFailPanelClose"), bind<&G::OnSkip>("OnSkip"),
        bind<&G::OnSkipFailPanelClose>("OnSkipFailPanelClose"), bind<&G::WatchVideo>("WatchVideo"),
        bind<&G::OnWatchVideo>("OnWatchVideo"), bind<&G::OnGallery>("OnGallery"),
        bind<&G::OnGalleryPanelClose>("OnGalleryPanelClose"), bind<&G::OnLevel>("OnLevel"),
        bind<&G::OnLockedLevel>("OnLockedLevel"), bind<&G::HideLockedNotice>("HideLockedNotice"),
        bind<&G::OnMenu>("OnMenu"), bind<&G::OnMenuPanelClose>("OnMenuPanelClose"), bind<&G::RateUs>("RateUs"),
        bind<&G::gobackfirecracker>("gobackfirecracker"), bind<&G::changeBlur>("changeBlur"),
        bind<&G::changePosGallery>("changePosGallery"), bind<&G::changePosMenu>("changePosMenu"),
        bind<&G::Close>("Close")});
    return &t;
}

static PreferenceStore& prefs(Scene& s) { return *s.platform().prefs; }

void GameManager::setHintText(const std::string& v) {
    hintText = v;
    UpdateHint();
}

void GameManager::setCompletionText(const std::string& v) {
    completionText = v;
    UpdateCompletion();
}

void GameManager::publishTexts(const std::string& hint, const std::string& completion) {
    setHintText(hint);
    setCompletionText(completion);
}

int GameManager::PuzzleNumber() const {
    const int stored = prefs(scene()).getInt(keys::kPuzzleNumber, keys::kDefaultPuzzleNumber);
    return std::clamp(stored, 1, keys::kPuzzleCount);
}

void GameManager::setPuzzleNumber(int n) {
    // Only numbers that have a template are ever stored.
    if (!hasTemplate(n)) {
        scene().log().error("refusing to store PuzzleNumber " + std::to_string(n) + ": no such puzzle");
        return;
    }
    prefs(scene()).setInt(keys::kPuzzleNumber, n);
}

int GameManager::HintKey() const { return prefs(scene()).getInt(keys::kHintKey, keys::kDefaultHints); }

void GameManager::setHintKey(int n) {
    prefs(scene()).setInt(keys::kHintKey, n);
    KeyDisplayUpdate();
}

bool GameManager::hasTemplate(int n) const {
    return n >= 1 && n <= keys::kPuzzleCount && scene().templates() &&
           scene().templates()->exists(puzzleResourcePath(n));
}

void GameManager::UpdateHint() {
    if (auto* l = scene().getComponent<Label>(HintLabel)) l->text = hintText;
}

void GameManager::UpdateCompletion() {
    if (auto* l = scene().getComponent<Label>(CompletionLabel)) l->text = completionText;
}

void GameManager::KeyDisplayUpdate() {
    if (Label* l = firstLabel(scene(), KeyDisplay)) l->text = std::to_string(HintKey());
}

void GameManager::click() {
    if (SoundManager::instance) SoundManager::instance->CallBackForClick();
}

void GameManager::slide() {
    if (SoundManager::instance) SoundManager::instance->CallBackForSlide();
}

// ---------------------------------------------------------------------------
// [SECTION] start-up and loading
// ---------------------------------------------------------------------------

void GameManager::Start() {
    prefs(scene()).setInt(keys::kPuzzle1Unlocked, 1);
    KeyDisplayUpdate();
    instance = this;
    const int stored = prefs(scene()).getInt(keys::kPuzzleNumber, keys::kDefaultPuzzleNumber);
    if (stored != PuzzleNumber())
        scene().log().warning("stored PuzzleNumber " + std::to_string(stored) + " has no puzzle; playing puzzle " +
                              std::to_string(PuzzleNumber()) + " instead");
    startLoad(false);
    for (ObjectId p : {GalleryPanel, MenuPanel})
        if (GameObject* o = scene().get(p)) o->rect.anchoredPosition = {-o->size().x, 0};
    if (GameObject* f = scene().get(FireCracker)) FireCrackerOriginalPos = f->worldPosition();
    if (GameObject* ps = scene().get(PS)) {
        const Vec3 p = ps->worldPosition();
        FireCrackerTargetPos = {p.x, p.y, 0};
    }
    if (GameObject* n = scene().get(AllPlayedNotice)) n->setActive(false);
}

void GameManager::OnDestroy() {
    if (AdsManager::Instance && subscribed_) AdsManager::Instance->onRewardedVideoResult.remove(subscription_);
    if (instance == this) instance = nullptr;
}

bool GameManager::isLoading() const { return scene().isRunning(loading_); }

void GameManager::startLoad(bool isReloading) {
    leaving_ = true;
    if (isLoading()) {
        pendingLoad_ = true;
        pendingReloading_ = isReloading;
        return;
    }
    loading_ = scene().startSequence(id(), LoadPuzzle(isReloading));
}

Sequence GameManager::LoadPuzzle(bool isReloading) {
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

    const int n = PuzzleNumber();
    LoadResult r = s.templates() ? s.templates()->instantiate(s, puzzleResourcePath(n), PuzzleHolder)
                                 : LoadResult{{}, "no template loader"};
    if (r) {
        loadedPuzzle_ = r.root;
        loadedNumber_ = n;
        hintsSpent_ = 0;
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
            for (Properties* prop : pieces) prop->Initialization();
            if (AdsManager::Instance) AdsManager::Instance->SetEvent("LoadingPuzzle", "Number", n);
        }
    } else {
        s.log().error("puzzle " + std::to_string(n) + " could not be loaded: " + r.error);
    }

    if (pendingLoad_) {
        pendingLoad_ = false;
        loading_ = s.startSequence(id(), LoadPuzzle(pendingReloading_));
    }
}

void GameManager::OnReload() {
    click();
    startLoad(true);
}

void GameManager::OnReplay() {
    if (!completionShown_) return;  // a second press while the panel closes
    click();
    OnCompletionPanelDisappear();
    startLoad(true);
}

void GameManager::OnNext() {
    if (!completionShown_) return;  // a second press must not skip a puzzle
    if (AdsManager::Instance) AdsManager::Instance->OnLoading();
    click();
    OnCompletionPanelDisappear();
    LoadNextPuzzle();
}

void GameManager::LoadNextPuzzle() {
    if (!hasTemplate(PuzzleNumber() + 1)) {
        onLastPuzzle();
        return;
    }
    setPuzzleNumber(PuzzleNumber() + 1);
    startLoad(false);
}

void GameManager::onLastPuzzle() {
    // Every puzzle has been played: stay on the last one and show the gallery
    // with a word of congratulation, so the player can revisit any puzzle.
    if (GameObject* n = scene().get(AllPlayedNotice)) n->setActive(true);
    OnGalleryPanelAppear();
}

// ---------------------------------------------------------------------------
// [SECTION] completion
// ---------------------------------------------------------------------------

void GameManager::OnCompletion() {
    // The puzzle on screen completes, and not once it is on its way out.
    if (leaving_ || loadedNumber_ == 0) return;
    const int n = loadedNumber_;
    if (AdsManager::Instance) {
        AdsManager::Instance->OnGameComplete();
        AdsManager::Instance->SetEvent("CompletePuzzle", "Number", n);
    }
    if (SoundManager::instance) SoundManager::instance->CallBackForCompletion();
    // After the last puzzle there is no next one to unlock, and a flag naming
    // a puzzle that does not exist must not reach the store.
    if (n < keys::kPuzzleCount) prefs(scene()).setInt(keys::unlocked(n + 1), 1);
    prefs(scene()).setInt(keys::completed(n), 1);
    recordSolve(scene(), n, hintsSpent_);
    OnCompletionPanelAppear();
    if (n % 3 == 0) scene().invoke(id(), "RateUs", 1.0f);
}

void GameManager::RateUs() {
    if (AdsManager::Instance) AdsManager::Instance->ShowRateUsDialog();
}

void GameManager::OnCompletionPanelAppear() {
    completionShown_ = true;
    putAwayHintPanels({});
    scene().focusedField = {};  // the keyboard goes away under a panel, as on a phone
    if (GameObject* panel = scene().get(Panel)) panel->setActive(true);
    valueTween("changeBlur", 0.01f, 0.4f, 0);
    tweenBody(Panel, {1, 1, 1}, 3.2f, Curve::EaseOutBack);
    if (PlayerSettings::reduceMotion(scene())) return;  // no confetti, no firecracker
    if (scene().get(FireCracker)) {
        TweenDef fly = tweenTo(TweenKind::Move, FireCracker, FireCrackerTargetPos, 0.5f);
        fly.onComplete = "gobackfirecracker";
        fly.completeTarget = gameObjectId();
        scene().tween(fly);
    }
    if (auto* ps = scene().getComponent<ParticleEffect>(PS)) ps->Play();
}

void GameManager::gobackfirecracker() {
    if (!scene().get(FireCracker)) return;
    scene().tween(tweenTo(TweenKind::Move, FireCracker, FireCrackerOriginalPos, 0.5f, 0.3f));
}

void GameManager::OnCompletionPanelDisappear() {
    completionShown_ = false;
    if (auto* ps = scene().getComponent<ParticleEffect>(PS)) ps->Stop();
    closeModal(Panel);
}

void GameManager::changeBlur(float value) {
    for (ObjectId id : {Panel, SkipFailPanel, HintShowPanel, HintFailPanel}) {
        GameObject* p = scene().get(id);
        if (!p || !p->activeSelf()) continue;
        if (auto* img = p->get<Image>()) img->color = {1, 1, 1, value};
        if (value == 0.f) p->setActive(false);
        return;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] modal panels
// ---------------------------------------------------------------------------

void GameManager::putAwayHintPanels(ObjectId keep) {
    // All panels share one backdrop update, which serves the first active
    // panel, and a new fade replaces the one running. A panel still open or
    // fading out when another opens would keep its veil over the game for
    // good, so it goes at once. Presses cannot get here (the veil catches
    // them); a puzzle that completes after a reveal or a drag can.
    for (ObjectId id : {SkipFailPanel, HintShowPanel, HintFailPanel}) {
        GameObject* p = scene().get(id);
        if (id == keep || !p || !p->activeSelf()) continue;
        if (auto* img = p->get<Image>()) img->color = {1, 1, 1, 0};
        if (GameObject* body = p->child(0)) {
            scene().tweens().cancelAll(body->id());
            body->rect.localScale = {0, 0, 0};
        }
        p->setActive(false);
    }
}

void GameManager::openModal(ObjectId id) {
    GameObject* panel = scene().get(id);
    if (!panel) return;
    putAwayHintPanels(id);
    scene().focusedField = {};
    panel->setActive(true);
    valueTween("changeBlur", 0.01f, 0.4f, 0);
    tweenBody(id, {1, 1, 1}, 0.4f, Curve::EaseOutBack);
}

void GameManager::closeModal(ObjectId id) {
    if (!scene().get(id)) return;
    valueTween("changeBlur", 0.4f, 0, 0.3f);
    tweenBody(id, {0, 0, 0}, 0, Curve::Linear);
}

void GameManager::valueTween(const char* update, float from, float to, float delay) {
    TweenDef t = tweenTo(TweenKind::Value, gameObjectId(), {to, 0, 0}, 0.3f, delay);
    t.from = from;
    t.onUpdate = update;
    scene().tween(t);
}

void GameManager::tweenBody(ObjectId panel, Vec3 to, float delay, Curve curve) {
    GameObject* p = scene().get(panel);
    GameObject* body = p ? p->child(0) : nullptr;
    if (!body) return;
    // Reduce motion: the body is there at once when its time comes, and only the backdrop fades.
    const bool calm = PlayerSettings::reduceMotion(scene());
    scene().tween(tweenTo(TweenKind::Scale, body->id(), to, calm ? kAtOnce : 0.2f, delay, calm ? Curve::Linear : curve));
}

// ---------------------------------------------------------------------------
// [SECTION] hints and skipping
// ---------------------------------------------------------------------------

void GameManager::OnHint() {
    if (isLoading()) return;  // the hint would be for a puzzle about to go
    click();
    const int n = PuzzleNumber();
    if (std::find(DontHaveHints.begin(), DontHaveHints.end(), n) != DontHaveHints.end()) {
        OnHintShowPanelAppear();
    } else if (HintKey() < 1) {
        OnHintFailPanelAppear();
    } else {
        setHintKey(HintKey() - 1);
        ++hintsSpent_;
        OnHintShowPanelAppear();
    }
}

void GameManager::OnSkip() {
    if (isLoading()) return;  // a skip now would pay for a puzzle never seen
    click();
    if (HintKey() < 2) {
        OnSkipFailPanelAppear();
        return;
    }
    if (!hasTemplate(PuzzleNumber() + 1)) {  // nothing after the last puzzle: nothing to pay for
        onLastPuzzle();
        return;
    }
    setHintKey(HintKey() - 2);
    setPuzzleNumber(PuzzleNumber() + 1);
    prefs(scene()).setInt(keys::unlocked(PuzzleNumber()), 1);
    startLoad(true);
}

void GameManager::OnHintShowPanelClose() {
    click();
    OnHintShowPanelDisappear();
}

void GameManager::OnHintFailPanelClose() {
    click();
    OnHintFailPanelDisappear();
}

void GameManager::OnSkipFailPanelClose() {
    click();
    OnSkipFailPanelDisappear();
}

void GameManager::OnWatchVideo() {
    click();
    setHintKey(HintKey() + 1);
}

void GameManager::WatchVideo() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads || !ads->HasRewardedVideo()) {
        NotAvailable();
        return;
    }
    if (!subscribed_ || !ads->onRewardedVideoResult.contains(subscription_)) {
        subscription_ = ads->onRewardedVideoResult.add(
            [this](RewardType t, float amount) { Instance_onRewardedVideoResult(t, amount); });
        subscribed_ = true;
    }
    ads->ShowRewardedVideo(RewardType::hint, 1);
}

void GameManager::Instance_onRewardedVideoResult(RewardType rewardType, float RewardAmount) {
    if (rewardType != RewardType::hint) return;
    setHintKey(HintKey() + static_cast<int>(RewardAmount));
    std::ostringstream amount;
    amount << std::setprecision(7) << RewardAmount;
    if (AdsManager::Instance)
        AdsManager::Instance->ShowDialogBox("AddHints", "Hint..!", "You have received " + amount.str() + " hint", "OK", "");
}

void GameManager::NotAvailable() {
    GameObject* notice = scene().get(videoNotAvailableText);
    if (!notice) return;
    notice->setActive(true);
    notice->rect.localScale = {0, 0, 0};
    const bool calm = PlayerSettings::reduceMotion(scene());
    scene().tween(tweenTo(TweenKind::Scale, notice->id(), {1, 1, 0}, calm ? kAtOnce : 0.5f, 0, calm ? Curve::Linear : Curve::EaseOutBack));
    scene().invoke(id(), "Close", 1.0f);
}

void GameManager::Close() {
    if (!scene().get(videoNotAvailableText)) return;
    const bool calm = PlayerSettings::reduceMotion(scene());
    scene().tween(tweenTo(TweenKind::Scale, videoNotAvailableText, {0, 0, 0}, calm ? kAtOnce : 0.5f, 0, calm ? Curve::Linear : Curve::EaseOutBack));
}

// ---------------------------------------------------------------------------
// [SECTION] gallery and menu
// ---------------------------------------------------------------------------

void GameManager::OnGalleryRefresh() {
    PreferenceStore& p = prefs(scene());
    const std::vector<SolveRecord> records = p.solveRecords();
    scene().walkFrom(GalleryPanel, [&](GameObject& o) {
        auto* entry = o.get<GalleryEntry>();
        if (!entry) return true;
        const int n = entry->number;
        const bool current = n == loadedNumber_;
        if (auto* card = o.get<Image>()) {
            if (!entry->normalColor) entry->normalColor = card->color;
            card->color = current ? CurrentEntryColor : *entry->normalColor;
        }
        if (auto* l = scene().getComponent<Label>(entry->NumberLabel)) l->text = std::to_string(n);
        const bool unlocked = p.getInt(keys::unlocked(n), 0) != 0;
        const bool solved = p.getInt(keys::completed(n), 0) == 1;
        if (auto* status = scene().getComponent<Image>(entry->StatusImage))
            status->sprite = !unlocked ? Locked : (solved ? Completed : Underway);
        if (auto* button = o.get<Button>()) button->interactable = unlocked;
        // The puzzle on screen says so in words too, not by its colour alone.
        if (auto* l = scene().getComponent<Label>(entry->RecordLabel))
            l->text = current ? "▶ playing" : unlocked && solved ? solveSummary(records, n) : "";
        return false;
    }, true);
}

void GameManager::slidePanel(ObjectId id, const char* update, bool in) {
    GameObject* panel = scene().get(id);
    if (!panel) return;
    const float w = panel->size().x;
    if (in) scene().focusedField = {};  // the keyboard goes away under the panel
    const float from = PlayerSettings::reduceMotion(scene()) ? (in ? 0 : -w) : (in ? -w : 0);
    valueTween(update, from, in ? 0 : -w, 0);
}

void GameManager::OnGallery() {
    click();
    OnGalleryPanelAppear();
}

void GameManager::OnGalleryPanelAppear() {
    slide();
    OnGalleryRefresh();
    slidePanel(GalleryPanel, "changePosGallery", true);
}

void GameManager::OnGalleryPanelClose() {
    click();
    OnGalleryPanelDisappear();
}

void GameManager::OnGalleryPanelDisappear() {
    slide();
    slidePanel(GalleryPanel, "changePosGallery", false);
    if (GameObject* n = scene().get(AllPlayedNotice)) n->setActive(false);
    lockedNoticeUntil_ = 0;
    HideLockedNotice();
}

void GameManager::changePosGallery(float value) {
    if (GameObject* p = scene().get(GalleryPanel)) p->rect.anchoredPosition = {value, 0};
}

void GameManager::changePosMenu(float value) {
    if (GameObject* p = scene().get(MenuPanel)) p->rect.anchoredPosition = {value, 0};
}

void GameManager::OnLevel() {
    const auto* entry = scene().getComponent<GalleryEntry>(scene().selectedObject);
    const int n = entry ? entry->number : 0;
    if (!hasTemplate(n)) {
        scene().log().error("gallery entry without a puzzle number was pressed");
        return;
    }
    setPuzzleNumber(n);
    OnGalleryPanelClose();
    startLoad(false);
}

void GameManager::OnLockedLevel() {
    const auto* entry = scene().getComponent<GalleryEntry>(scene().selectedObject);
    if (!entry || entry->number < 2) return;
    auto* text = scene().getComponent<Label>(LockedNotice);
    GameObject* strip = text ? scene().get(text->gameObject().parent()) : nullptr;
    if (!strip) return;
    click();
    text->text = "🔒 Puzzle " + std::to_string(entry->number) + " opens once you solve or skip puzzle " +
                 std::to_string(entry->number - 1) + ".";
    strip->setActive(true);
    // A later press shows its own text for its full time: only the last one's call hides the strip.
    lockedNoticeUntil_ = scene().time() + kLockedNoticeSeconds;
    scene().invoke(id(), "HideLockedNotice", kLockedNoticeSeconds);
}

void GameManager::HideLockedNotice() {
    if (scene().time() + 1e-6 < lockedNoticeUntil_) return;
    auto* text = scene().getComponent<Label>(LockedNotice);
    if (GameObject* strip = text ? scene().get(text->gameObject().parent()) : nullptr) strip->setActive(false);
}

void GameManager::OnMenu() {
    if (AdsManager::Instance) AdsManager::Instance->OnSettingsScreen();
    click();
    OnMenuPanelAppear();
}

void GameManager::OnMenuPanelAppear() {
    slide();
    slidePanel(MenuPanel, "changePosMenu", true);
}

void GameManager::OnMenuPanelClose() {
    click();
    OnMenuPanelDisappear();
}

void GameManager::OnMenuPanelDisappear() {
    slide();
    slidePanel(MenuPanel, "changePosMenu", false);
}

}  // namespace qw
