// [SECTION] rows   [SECTION] selecting   [SECTION] the check   [SECTION] dropping into the area
#include "puzzles/select/select.h"

#include <algorithm>
#include <iterator>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"
#include "puzzles/catalog.h"
#include "puzzles/options/options.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] rows
// ---------------------------------------------------------------------------

namespace {

using S = DragSound;
constexpr SelectRow kRows[] = {
    {10, Copies::CanvasAndFeedback, Selection::Pulse, true, S::Snap, std::nullopt},
    {14, Copies::CanvasAndFeedback, Selection::Toggle, true, S::None, std::nullopt},
    {15, Copies::CanvasPanelPS, Selection::Drop, true, S::Snap, std::nullopt},
    {19, Copies::CanvasAndFeedback, Selection::Single, true, S::Snap, std::nullopt},
    {20, Copies::CanvasAndFeedback, Selection::Single, false, S::Snap, Color::green()},
    {21, Copies::CanvasAndFeedback, Selection::Single, true, S::Snap, Color::green()},
    {39, Copies::CanvasAndFeedback, Selection::Single, true, S::Snap, Color::red()},
};

SoundManager* sounds() { return SoundManager::instance; }

void scaleTo(Scene& s, ObjectId target, Vec3 to, float duration, float delay = 0) {
    s.tween(tweenTo(TweenKind::Scale, target, to, duration, delay));
}

}  // namespace

const SelectRow& SelectController::selectRow(int n) {
    for (const auto& r : kRows)
        if (r.number == n) return r;
    return kRows[0];
}

const PuzzleInfo& SelectController::row(int n) {
    static const auto infos = [] {
        std::vector<PuzzleInfo> a(std::size(kRows));
        for (size_t i = 0; i < std::size(kRows); ++i) {
            const PuzzleTexts& t = puzzleTexts(kRows[i].number);
            a[i] = {kRows[i].number, t.hint, t.completion, kRows[i].copies, Reveal::None, Finish::Immediate, 0};
        }
        return a;
    }();
    for (const auto& info : infos)
        if (info.number == n) return info;
    return infos.front();
}

void registerSelectPuzzles(ComponentTypes& types) {
    registerPuzzle<10, SelectController>(types);
    registerPuzzle<14, SelectController>(types);
    registerPuzzle<15, SelectController>(types);
    registerPuzzle<19, SelectController>(types);
    registerPuzzle<20, SelectController>(types);
    registerPuzzle<21, SelectController>(types);
    registerPuzzle<39, SelectController>(types);
}

SelectController::SelectController(const PuzzleInfo& info)
    : DraggingController(info, {selectRow(info.number).grabOffset, selectRow(info.number).pickUp}),
      row_(&selectRow(info.number)) {}

const FieldTable& SelectController::Fields() {
    using C = SelectController;
    static const FieldTable t({field("AllObjects", &C::AllObjects), field("AllSelectedObjects", &C::AllSelectedObjects),
                               field("SurfaceArea", &C::SurfaceArea)},
                              &DraggingController::Fields());
    return t;
}

const MethodTable* SelectController::methods() const {
    using C = SelectController;
    static const MethodTable t({bind<&C::SelectOption>("SelectOption"), bind<&C::CheckSelection>("CheckSelection")},
                               PuzzleController::methods());
    return &t;
}

// ---------------------------------------------------------------------------
// [SECTION] selecting
// ---------------------------------------------------------------------------

void SelectController::SelectOption() {
    const ObjectId pressed = scene().selectedObject;
    switch (row_->selection) {
        case Selection::Pulse: pulse(pressed); break;
        case Selection::Toggle: toggle(pressed); break;
        case Selection::Single: chooseOption(*this, row_->mark); break;
        case Selection::Drop: break;  // the box takes pieces, not presses
    }
}

// Pressing a selected object again restarts its pulse and selects nothing new.
void SelectController::pulse(ObjectId pressed) {
    if (sounds()) sounds()->CallBackForSelect();
    if (std::find(AllSelectedObjects.begin(), AllSelectedObjects.end(), pressed) == AllSelectedObjects.end())
        AllSelectedObjects.push_back(pressed);
    TweenDef t = tweenTo(TweenKind::Scale, pressed, {1.2f, 1.2f, 1.2f}, 0.5f, 0, Curve::Linear);
    t.pingPong = true;
    scene().tween(t);
}

void SelectController::toggle(ObjectId pressed) {
    Label* text = optionLabel(scene().get(pressed));
    const auto at = std::find(AllSelectedObjects.begin(), AllSelectedObjects.end(), pressed);
    if (at != AllSelectedObjects.end()) {
        if (sounds()) sounds()->CallBackForDeSelect();
        AllSelectedObjects.erase(at);
        if (text) text->color = Color::red();
    } else {
        if (sounds()) sounds()->CallBackForSelect();
        AllSelectedObjects.push_back(pressed);
        if (text) text->color = Color::green();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the check
// ---------------------------------------------------------------------------

bool selectionMatches(const std::vector<std::string>& names, const std::string& expected) {
    const size_t parts = static_cast<size_t>(std::count(expected.begin(), expected.end(), ',')) + 1;
    bool everyNameListed = true;
    for (const std::string& n : names)
        if (expected.find(n) == std::string::npos) everyNameListed = false;
    return names.size() == parts && everyNameListed;
}

void SelectController::CheckSelection(Properties* properties) {
    if (!properties) {
        scene().log().error(std::string(typeName()) + ": CheckSelection was given no object with Properties");
        return;
    }
    std::vector<std::string> names;
    for (ObjectId o : AllSelectedObjects)
        if (const GameObject* g = scene().get(o)) names.push_back(g->name);
        else names.emplace_back();
    const bool right = selectionMatches(names, properties->StringValue);

    if (row_->selection == Selection::Drop) {
        // The box keeps what it took in; a wrong total just waits for more.
        if (right) Check();
        return;
    }
    AllSelectedObjects.clear();
    if (right) {
        RightFeedback();
        return;
    }
    WrongFeedback();
    for (ObjectId o : AllObjects) {
        scaleTo(scene(), o, {1, 1, 1}, 0.4f, 0.2f);
        if (row_->selection == Selection::Toggle)
            if (Label* text = optionLabel(scene().get(o))) text->color = Color::red();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] dropping into the area
// ---------------------------------------------------------------------------

// Without its own collider the held piece no longer hides what lies under it.
void SelectController::onPickUp(ObjectId piece) {
    if (row_->selection != Selection::Drop) return;
    if (auto* box = scene().getComponent<BoxCollider2D>(piece)) box->enabled = false;
}

void SelectController::onRelease(ObjectId id, Vec2 screen) {
    if (row_->selection != Selection::Drop) return;
    GameObject* piece = scene().get(id);
    auto* p = piece ? piece->get<Properties>() : nullptr;
    if (!p) return;
    if (!SurfaceArea.isNone() && objectUnder(screen) == SurfaceArea) {
        if (sounds()) sounds()->CallBackForSmallWork();
        AllSelectedObjects.push_back(id);
        glide(id, p->TargetPosition, "CheckSelection", SurfaceArea);
        scaleTo(scene(), id, {0, 0, 0}, 0.5f);
        return;
    }
    glide(id, p->OriginalPosition);
    if (auto* box = piece->get<BoxCollider2D>()) box->enabled = true;
}

}  // namespace qw
