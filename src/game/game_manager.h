// The one component that runs the game: loads the current puzzle into the
// puzzle holder with a horizontal flip, registers its texts, records
// completions and shows the completion panel, moves on, replays and reloads;
// also the hints and skipping, and the sliding gallery and menu panels.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/template/fields.h"
#include "engine/ui/widgets.h"
#include "puzzles/host.h"
#include "services/ads_manager.h"

namespace qw {

class GameManager : public Component, public PuzzleHost {
public:
    static constexpr const char* kTypeName = "GameManager";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    static GameManager* instance;

    // -- scene references ---------------------------------------------------
    ObjectId PuzzleHolder;
    ObjectId canvas;
    ObjectId Panel;
    ObjectId PS;
    TemplateRef RightIndication;
    TemplateRef WrongIndication;
    std::vector<int> DontHaveHints;
    ObjectId KeyDisplay;
    // The labels the hint panel and the completion panel show their texts in.
    ObjectId HintLabel, CompletionLabel;
    Sprite Locked, Underway, Completed;
    ObjectId SkipFailPanel, HintShowPanel, HintFailPanel;
    ObjectId GalleryPanel, MenuPanel;
    ObjectId videoNotAvailableText;
    ObjectId FireCracker;
    // Shown on the gallery when the player goes on from the last puzzle.
    ObjectId AllPlayedNotice;
    // The label of the gallery's strip that says why a locked entry stays shut.
    ObjectId LockedNotice;
    // The card colour of the entry of the puzzle being played.
    Color CurrentEntryColor{1.f, 0.91f, 0.64f, 1.f};
    Vec3 FireCrackerOriginalPos;
    Vec3 FireCrackerTargetPos;

    // -- properties -----------------------------------------------------------
    const std::string& HintText() const { return hintText; }
    void setHintText(const std::string& v);
    const std::string& CompletionText() const { return completionText; }
    void setCompletionText(const std::string& v);
    int PuzzleNumber() const;
    void setPuzzleNumber(int n);
    int HintKey() const;
    void setHintKey(int n);

    // -- game flow --------------------------------------------------------------
    void Start() override;
    void OnDestroy() override;
    void OnReload();
    void OnReplay();
    void OnNext();
    void OnCompletion();

    // -- hints, skipping, rewarded video ----------------------------------------
    void OnHint();
    void OnHintShowPanelClose();
    void OnHintFailPanelClose();
    void OnSkip();
    void OnSkipFailPanelClose();
    void WatchVideo();
    void OnWatchVideo();
    void Instance_onRewardedVideoResult(RewardType rewardType, float RewardAmount);

    // -- gallery and menu -----------------------------------------------------
    void OnGallery();
    void OnGalleryPanelClose();
    void OnLevel();
    void OnLockedLevel();
    void HideLockedNotice();
    void OnMenu();
    void OnMenuPanelClose();

    // -- called by name -----------------------------------------------------
    void RateUs();
    void gobackfirecracker();
    void changeBlur(float value);
    void changePosGallery(float value);
    void changePosMenu(float value);
    void Close();

    // -- for the runtimes and tests -------------------------------------------
    ObjectId loadedPuzzle() const { return loadedPuzzle_; }
    int loadedPuzzleNumber() const { return loadedNumber_; }
    bool isLoading() const;
    // Whether `puzzle` is the loaded puzzle and a swap will replace it: from
    // the press of Next, Skip, Reload or a gallery entry until it is gone. Such
    // a puzzle takes no answers and completes nothing.
    bool isLeaving(ObjectId puzzle) const override { return leaving_ && !puzzle.isNone() && puzzle == loadedPuzzle_; }
    // -- the puzzles' host ------------------------------------------------------
    void publishTexts(const std::string& hint, const std::string& completion) override;
    PuzzleShared puzzleShared() const override { return {canvas, Panel, PS, RightIndication, WrongIndication}; }
    void complete() override { OnCompletion(); }

    // A puzzle number that has a template (1 to 78 and its file exists).
    bool hasTemplate(int n) const;
    void OnGalleryRefresh();

private:
    Sequence LoadPuzzle(bool isReloading);
    void startLoad(bool isReloading);
    void LoadNextPuzzle();
    void onLastPuzzle();
    void OnCompletionPanelAppear();
    void OnCompletionPanelDisappear();
    void openModal(ObjectId panel);
    void putAwayHintPanels(ObjectId keep);
    void closeModal(ObjectId panel);
    void OnHintShowPanelAppear() { openModal(HintShowPanel); }
    void OnHintShowPanelDisappear() { closeModal(HintShowPanel); }
    void OnHintFailPanelAppear() { openModal(HintFailPanel); }
    void OnHintFailPanelDisappear() { closeModal(HintFailPanel); }
    void OnSkipFailPanelAppear() { openModal(SkipFailPanel); }
    void OnSkipFailPanelDisappear() { closeModal(SkipFailPanel); }
    void OnGalleryPanelAppear();
    void OnGalleryPanelDisappear();
    void OnMenuPanelAppear();
    void OnMenuPanelDisappear();
    void NotAvailable();
    void UpdateHint();
    void UpdateCompletion();
    void KeyDisplayUpdate();
    void slidePanel(ObjectId panel, const char* update, bool in);
    // The panels' shared animations: a 0.3 s value tween of this manager's
    // `update` method, and a 0.2 s scale tween of a panel's body.
    void valueTween(const char* update, float from, float to, float delay);
    void tweenBody(ObjectId panel, Vec3 to, float delay, Curve curve);
    void click();
    void slide();

    std::string hintText;
    std::string completionText;
    ObjectId loadedPuzzle_;
    int loadedNumber_ = 0;
    SequenceHandle loading_;
    bool pendingLoad_ = false;
    bool leaving_ = false;  // the loaded puzzle is on its way out
    bool pendingReloading_ = false;
    bool completionShown_ = false;
    static constexpr float kLockedNoticeSeconds = 2.5f;
    double lockedNoticeUntil_ = 0;  // scene time until which the locked-entry strip shows
    bool subscribed_ = false;
    int hintsSpent_ = 0;  // on the loaded puzzle since it came in
    Event<RewardType, float>::Subscription subscription_;
};

// "LEVELS/P" followed by n.
std::string puzzleResourcePath(int n);

}  // namespace qw
