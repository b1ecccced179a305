// The hint economy: hints are counted in the store ("HintKey"), shown on the
// counter at the top; a puzzle's hint costs one (some puzzles' hints are
// free), a skip costs two, and a rewarded video earns one. Without enough
// hints a fail panel opens; without a video ready a short notice pops up.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/template/fields.h"
#include "platform/ads.h"

namespace qw {

class GameManager;
class ModalPanels;

class HintEconomy : public Component {
public:
    static constexpr const char* kTypeName = "HintEconomy";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    // -- scene references ---------------------------------------------------
    ObjectId KeyDisplay;             // the counter: its first label shows the count
    ObjectId videoNotAvailableText;  // the notice that no video is ready
    ObjectId Game;                   // the object that carries the GameManager ("Progress" in the scene)
    ObjectId Modals;                 // the object that carries the modal panels

    // Hints in hand; writing it refreshes the counter.
    int hintKey() const;
    void setHintKey(int n);

    void Start() override;
    void OnDestroy() override;

    // -- bound to the scene's buttons -------------------------------------------
    void onHint();
    void onHintShowPanelClose();
    void onHintFailPanelClose();
    void onSkip();
    void onSkipFailPanelClose();
    void watchVideo();
    void onWatchVideo();
    void close();  // the notice goes, a second after it came

    void grantVideoReward(RewardType rewardType, float RewardAmount);

private:
    void keyDisplayUpdate();
    void notAvailable();
    void openPanel(ObjectId ModalPanels::*panel);
    void closePanel(ObjectId ModalPanels::*panel);  // after a click
    // The game manager, after the press's click; none while a swap runs (a
    // hint would be for a puzzle about to go, a skip would pay for one never
    // seen) or while a right answer is being celebrated (it is solved).
    GameManager* settledGame();
    GameManager* manager() const;
    ModalPanels* modals() const;

    bool subscribed_ = false;
    int noticeCalls_ = 0;  // asks for the notice whose Close has not yet come
    Event<RewardType, float>::Subscription subscription_;
};

}  // namespace qw
