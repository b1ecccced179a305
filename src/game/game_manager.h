// The game's entry point and its progress: loads the current puzzle into the
// puzzle holder with a horizontal flip, hosts the puzzle's texts, records a
// completion and celebrates it on the completion panel, moves on, replays and
// reloads. The modal panels, the hints and the gallery and menu are parts of
// their own beside it (modal_panels.h, hint_economy.h, gallery_menu.h); this one
// knows only the panels, and tells whoever listens when the last puzzle has
// been played.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/template/fields.h"
#include "game/progress.h"
#include "puzzles/host.h"

namespace qw {

class ModalPanels;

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
    ObjectId PS;
    TemplateRef RightIndication;
    TemplateRef WrongIndication;
    // The labels the hint panel and the completion panel show their texts in.
    ObjectId HintLabel, CompletionLabel;
    ObjectId FireCracker;
    // The object that carries the modal panels (ModalPanels).
    ObjectId Modals;
    // The bar of buttons over the puzzle: inert from a right answer until its
    // completion panel is up, so nothing pressed meanwhile leaves the puzzle
    // or spends a hint on it.
    ObjectId TopBar;
    Vec3 FireCrackerOriginalPos;
    Vec3 FireCrackerTargetPos;

    // -- properties -----------------------------------------------------------
    const std::string& HintText() const { return hintText; }
    void setHintText(const std::string& v);
    const std::string& CompletionText() const { return completionText; }
    void setCompletionText(const std::string& v);
    // The puzzle to play: the stored one, or the nearest one that has a template.
    int puzzleNumber() const;
    // Refused with an error line when `n` has no template.
    void setPuzzleNumber(int n);

    // -- game flow --------------------------------------------------------------
    void Start() override;
    void OnDestroy() override;
    void onReload();
    void onReplay();
    void onNext();
    void onCompletion();
    void rateUs();
    void goBackFirecracker();

    // -- for the other parts ---------------------------------------------------
    // Swaps the loaded puzzle for puzzle puzzleNumber(): at once when
    // reloading, else after a second. A request made while a swap runs is kept
    // and started when it ends (the latest wins).
    void startLoad(bool isReloading);
    // On to the puzzle after the current one, which opens: after a second, or
    // at once (a skip). At the last puzzle there is none: the game stays on it,
    // tells allPlayed and returns false.
    bool goOn(bool atOnce);
    // There is nothing after the current puzzle: stay on it and tell allPlayed.
    void onLastPuzzle();
    // Raised when the player goes on from the last puzzle.
    Event<> allPlayed;
    // From the moment the loaded puzzle's answer is judged right until its
    // completion panel is up.
    bool succeeding() const { return judged_ && !completionShown_; }
    // A puzzle number of the game whose template is there.
    bool hasTemplate(int n) const;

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
    PuzzleShared puzzleShared() const override;
    void solved(ObjectId puzzle) override;
    void complete() override { onCompletion(); }

private:
    Sequence loadPuzzle(bool isReloading);
    void loadNextPuzzle();
    void onCompletionPanelAppear();
    void onCompletionPanelDisappear();
    void updateHint();
    void updateCompletion();
    ModalPanels* modals() const;
    ObjectId completionPanel() const;
    void setTopBarInert(bool inert);

    std::string hintText;
    std::string completionText;
    ObjectId loadedPuzzle_;
    int loadedNumber_ = 0;
    SequenceHandle loading_;
    bool pendingLoad_ = false;
    bool leaving_ = false;  // the loaded puzzle is on its way out
    bool pendingReloading_ = false;
    bool completionShown_ = false;
    bool judged_ = false;  // the loaded puzzle's answer was right
    bool rateUsDue_ = false;  // the puzzle on the completion panel is a third one
};

}  // namespace qw
