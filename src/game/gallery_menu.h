// The two panels that slide in from the left over the game: the gallery, one
// entry per puzzle showing it locked, under way or completed, which plays any
// unlocked puzzle and says why a locked one stays shut; and the menu. When the
// player goes on from the last puzzle the gallery opens with a notice.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/sprite.h"
#include "engine/template/fields.h"

namespace qw {

class GameManager;

class GalleryMenu : public Component {
public:
    static constexpr const char* kTypeName = "GalleryMenu";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    // -- scene references ---------------------------------------------------
    ObjectId GalleryPanel, MenuPanel;
    Sprite Locked, Underway, Completed;
    // Shown on the gallery when the player goes on from the last puzzle.
    ObjectId AllPlayedNotice;
    // The label of the gallery's strip that says why a locked entry stays shut.
    ObjectId LockedNotice;
    // The card colour of the entry of the puzzle being played.
    Color CurrentEntryColor{1.f, 0.91f, 0.64f, 1.f};
    ObjectId Game;  // the object that carries the GameManager ("Progress" in the scene)

    void Start() override;
    void OnDestroy() override;

    // -- bound to the scene's buttons -------------------------------------------
    void onGallery();
    void onGalleryPanelClose();
    void onLevel();
    void onLockedLevel();
    void onMenu();
    void onMenuPanelClose();
    // -- called by name ---------------------------------------------------------
    void hideLockedNotice();
    void changePosGallery(float value);
    void changePosMenu(float value);

    // Every entry shows the latest progress.
    void onGalleryRefresh();

private:
    void onGalleryPanelAppear();
    void onGalleryPanelDisappear();
    void onMenuPanelAppear();
    void onMenuPanelDisappear();
    void onAllPlayed();
    void slidePanel(ObjectId panel, ValueCall update, bool in);
    GameManager* manager() const;

    static constexpr float kLockedNoticeSeconds = 2.5f;
    double lockedNoticeUntil_ = 0;  // scene time until which the locked-entry strip shows
    bool subscribed_ = false;
    Event<>::Subscription allPlayed_;
};

}  // namespace qw
