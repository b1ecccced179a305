// Pitfalls: the panels are moved, never deactivated; w, a panel's own width,
// is read when each slide starts. An entry carries its puzzle number as data,
// so nothing is read back out of its label. Each press on a locked entry shows
// its own text for its full time: only the last one's call hides the strip.
#include "game/gallery_menu.h"

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "game/gallery_entry.h"
#include "game/game_manager.h"
#include "game/panel_motion.h"
#include "game/player_settings.h"
#include "game/solve_records.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "services/ads_manager.h"

namespace qw {

// Moves the gallery and menu panels between x = -w, out to the left, and x = 0, and repaints the
// gallery's entries from the stored progress. Button handlers call click() and then an appear or
// disappear method, which starts the slide through slidePanel; the tween feeds positions back into
// the changePos methods. The GameManager's allPlayed event, subscribed to in Start and dropped in
// OnDestroy, opens the gallery without a press. Choosing an entry stores its number with the
// GameManager and then asks it to load.
const FieldTable& GalleryMenu::Fields() {
    using G = GalleryMenu;
    static const FieldTable t({
        field("GalleryPanel", &G::GalleryPanel), field("MenuPanel", &G::MenuPanel), field("Locked", &G::Locked),
        field("Underway", &G::Underway), field("Completed", &G::Completed),
        field("AllPlayedNotice", &G::AllPlayedNotice), field("LockedNotice", &G::LockedNotice),
        field("CurrentEntryColor", &G::CurrentEntryColor), field("Progress", &G::Game)});
    return t;
}

const MethodTable* GalleryMenu::methods() const {
    using G = GalleryMenu;
    static const MethodTable t({
        bind<&G::onGallery>("OnGallery"), bind<&G::onGalleryPanelClose>("OnGalleryPanelClose"),
        bind<&G::onLevel>("OnLevel"), bind<&G::onLockedLevel>("OnLockedLevel"),
        bind<&G::onMenu>("OnMenu"),
        bind<&G::onMenuPanelClose>("OnMenuPanelClose"), bind<&G::changePosGallery>("changePosGallery"),
        bind<&G::changePosMenu>("changePosMenu")});
    return &t;
}

GameManager* GalleryMenu::manager() const { return scene().getComponent<GameManager>(Game); }

void GalleryMenu::Start() {
    for (ObjectId p : {GalleryPanel, MenuPanel})
        if (GameObject* o = scene().get(p)) o->rect.anchoredPosition = {-o->size().x, 0};
    if (GameObject* n = scene().get(AllPlayedNotice)) n->setActive(false);
    if (GameManager* game = manager()) {
        // The callback holds the scene and this component's id rather than this, and looks the
        // component up at each raise, so a raise after the menu is gone does nothing.
        allPlayed_ = game->allPlayed.add([s = &scene(), me = id()] {
            if (GalleryMenu* g = s->get<GalleryMenu>(me)) g->onAllPlayed();
        });
        // Stays false when Start found no manager, so OnDestroy never passes remove() a
        // subscription that was not made.
        subscribed_ = true;
    }
}

void GalleryMenu::OnDestroy() {
    if (GameManager* game = manager(); game && subscribed_) game->allPlayed.remove(allPlayed_);
}

void GalleryMenu::onAllPlayed() {
    // Switched on before the slide, so the notice comes in together with the panel.
    if (GameObject* n = scene().get(AllPlayedNotice)) n->setActive(true);
    onGalleryPanelAppear();
}

// ---------------------------------------------------------------------------
// gallery
// ---------------------------------------------------------------------------

void GalleryMenu::onGalleryRefresh() {
    const Progress progress(scene());
    const std::vector<SolveRecord> records = scene().platform().prefs->solveRecords();
    const GameManager* game = manager();
    // 0 when there is no manager or no puzzle is loaded, so no numbered entry is marked as
    // playing.
    const int loaded = game ? game->loadedPuzzleNumber() : 0;
    scene().walkFrom(GalleryPanel, [&](GameObject& o) {
        auto* entry = o.get<GalleryEntry>();
        if (!entry) return true;
        const int n = entry->number;
        // Goes by the puzzle on screen, not the stored number, which already names the next puzzle
        // while a swap is pending.
        const bool current = n == loaded;
        if (auto* card = o.get<Image>()) {
            // Must come before the card is tinted, and only once: a later reading could keep the
            // highlight as the card's normal colour.
            if (!entry->normalColor) entry->normalColor = card->color;
            card->color = current ? CurrentEntryColor : *entry->normalColor;
        }
        if (auto* l = scene().getComponent<Label>(entry->NumberLabel)) l->text = std::to_string(n);
        const bool unlocked = progress.isUnlocked(n);
        const bool solved = progress.isSolved(n);
        if (auto* status = scene().getComponent<Image>(entry->StatusImage))
            status->sprite = !unlocked ? Locked : (solved ? Completed : Underway);
        // onLevel checks only that the puzzle exists, so within this class this is what keeps a
        // locked puzzle from being played.
        if (auto* button = o.get<Button>()) button->interactable = unlocked;
        // The puzzle on screen says so in words too, not by its colour alone.
        if (auto* l = scene().getComponent<Label>(entry->RecordLabel))
            l->text = current ? "▶ playing" : unlocked && solved ? solveSummary(records, n) : "";
        return false;
    }, true);
}

void GalleryMenu::slidePanel(ObjectId id, ValueCall update, bool in) {
    GameObject* panel = scene().get(id);
    if (!panel) return;
    const float w = panel->size().x;
    if (in) scene().focusedField = {};  // the keyboard goes away under the panel
    // With reduced motion the start equals the end, so the panel jumps. For w = 1080, opening runs
    // from -1080 to 0, or 0 to 0 when reduced; closing runs from 0 to -1080, or -1080 to -1080.
    const float from = PlayerSettings::reduceMotion(scene()) ? (in ? 0 : -w) : (in ? -w : 0);
    valueTween(scene(), update, from, in ? 0 : -w, 0);
}

void GalleryMenu::onGallery() {
    click();
    onGalleryPanelAppear();
}

void GalleryMenu::onGalleryPanelAppear() {
    slide();
    onGalleryRefresh();
    slidePanel(GalleryPanel, valueCall<&GalleryMenu::changePosGallery>(*this), true);
}

void GalleryMenu::onGalleryPanelClose() {
    click();
    onGalleryPanelDisappear();
}

void GalleryMenu::onGalleryPanelDisappear() {
    slide();
    slidePanel(GalleryPanel, valueCall<&GalleryMenu::changePosGallery>(*this), false);
    if (GameObject* n = scene().get(AllPlayedNotice)) n->setActive(false);
    // Clearing the deadline first lets hideLockedNotice act at once; otherwise closing at 11.0 s
    // with a deadline of 12.5 s would leave the strip showing.
    lockedNoticeUntil_ = 0;
    hideLockedNotice();
}

void GalleryMenu::changePosGallery(float value) {
    if (GameObject* p = scene().get(GalleryPanel)) p->rect.anchoredPosition = {value, 0};
}

void GalleryMenu::changePosMenu(float value) {
    if (GameObject* p = scene().get(MenuPanel)) p->rect.anchoredPosition = {value, 0};
}

void GalleryMenu::onLevel() {
    GameManager* game = manager();
    const auto* entry = scene().getComponent<GalleryEntry>(scene().selectedObject);
    const int n = entry ? entry->number : 0;
    if (!game || !game->hasTemplate(n)) {
        scene().log().error("gallery entry without a puzzle number was pressed");
        return;
    }
    // The number is stored before startLoad because the load reads it back through puzzleNumber().
    // Passing false makes a swap wait a second while a puzzle is loaded, during which the gallery
    // slides away.
    game->setPuzzleNumber(n);
    onGalleryPanelClose();
    game->startLoad(false);
}

void GalleryMenu::onLockedLevel() {
    const auto* entry = scene().getComponent<GalleryEntry>(scene().selectedObject);
    // The text names the puzzle before this one, so numbers below 2 have nothing to name; entry 7
    // points to puzzle 6.
    if (!entry || entry->number < 2) return;
    auto* text = scene().getComponent<Label>(LockedNotice);
    GameObject* strip = text ? scene().get(text->gameObject().parent()) : nullptr;
    if (!strip) return;
    click();
    text->text = "🔒 Puzzle " + std::to_string(entry->number) + " opens once you solve or skip puzzle " +
                 std::to_string(entry->number - 1) + ".";
    strip->setActive(true);
    lockedNoticeUntil_ = scene().time() + kLockedNoticeSeconds;
    scene().invoke(call<&GalleryMenu::hideLockedNotice>(*this), kLockedNoticeSeconds);
}

void GalleryMenu::hideLockedNotice() {
    // Presses at 10.0 and 11.0 s set deadlines of 12.5 and then 13.5, so the first call returns
    // here and the second hides the strip. The small tolerance lets a call that lands a rounding
    // error early still count; no later call would come to hide it.
    if (scene().time() + 1e-6 < lockedNoticeUntil_) return;
    auto* text = scene().getComponent<Label>(LockedNotice);
    if (GameObject* strip = text ? scene().get(text->gameObject().parent()) : nullptr) strip->setActive(false);
}

// ---------------------------------------------------------------------------
// menu
// ---------------------------------------------------------------------------

void GalleryMenu::onMenu() {
    if (AdsManager::instance) AdsManager::instance->onSettingsScreen();
    click();
    onMenuPanelAppear();
}

// Unlike the gallery, the menu repaints nothing before it slides in.
void GalleryMenu::onMenuPanelAppear() {
    slide();
    slidePanel(MenuPanel, valueCall<&GalleryMenu::changePosMenu>(*this), true);
}

void GalleryMenu::onMenuPanelClose() {
    click();
    onMenuPanelDisappear();
}

void GalleryMenu::onMenuPanelDisappear() {
    slide();
    slidePanel(MenuPanel, valueCall<&GalleryMenu::changePosMenu>(*this), false);
}

}  // namespace qw
