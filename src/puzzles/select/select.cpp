// [SECTION] fields   [SECTION] selecting   [SECTION] the check   [SECTION] dropping into the area
#include "puzzles/select/select.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/choice.h"
#include "puzzles/pieces/properties.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] fields
// ---------------------------------------------------------------------------

namespace {

void scaleTo(Scene& s, ObjectId target, Vec3 to, float duration, float delay = 0) {
    s.tween(tweenTo(TweenKind::Scale, target, to, duration, delay));
}

}  // namespace

const FieldTable& SelectController::Fields() {
    using C = SelectController;
    static const FieldTable t({field("AllObjects", &C::AllObjects), field("AllSelectedObjects", &C::AllSelectedObjects),
                               field("SurfaceArea", &C::SurfaceArea)},
                              &DraggingController::Fields());
    return t;
}

const MethodTable* SelectController::methods() const {
    using C = SelectController;
    static const MethodTable t({bind<&C::selectOption>("SelectOption"), bind<&C::checkSelection>("CheckSelection")},
                               PuzzleController::methods());
    return &t;
}

// ---------------------------------------------------------------------------
// [SECTION] selecting
// ---------------------------------------------------------------------------

void SelectController::selectOption() {
    // The bound method takes no argument, so the pressed object is read from the scene.
    const ObjectId pressed = scene().selectedObject;
    switch (selection()) {
        case Selection::Pulse: pulse(pressed); break;
        case Selection::Toggle: toggle(pressed); break;
        case Selection::Single: chooseOption(*this, info().mark); break;
        case Selection::Drop: break;  // the box takes pieces, not presses
    }
}

// Pressing a selected object again restarts its pulse and selects nothing new.
void SelectController::pulse(ObjectId pressed) {
    play(Sound::Select);
    // The selection is judged by its size as well as its names, so the same object entered twice
    // would make a right answer one name too long.
    if (std::find(AllSelectedObjects.begin(), AllSelectedObjects.end(), pressed) == AllSelectedObjects.end())
        AllSelectedObjects.push_back(pressed);
    // With reduce motion the object stays enlarged instead of pulsing.
    TweenDef t = tweenTo(TweenKind::Scale, pressed, {1.2f, 1.2f, 1.2f}, 0.5f, 0, Curve::Linear);
    t.pingPong = true;
    tween(t);
}

// The second press on an object undoes the first. An object without an option label still joins or
// leaves the selection; only the colour change is skipped.
void SelectController::toggle(ObjectId pressed) {
    Label* text = optionLabel(scene().get(pressed));
    const auto at = std::find(AllSelectedObjects.begin(), AllSelectedObjects.end(), pressed);
    if (at != AllSelectedObjects.end()) {
        play(Sound::DeSelect);
        AllSelectedObjects.erase(at);
        if (text) text->color = Color::red();
    } else {
        play(Sound::Select);
        AllSelectedObjects.push_back(pressed);
        if (text) text->color = Color::green();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the check
// ---------------------------------------------------------------------------

bool selectionMatches(const std::vector<std::string>& names, const std::string& expected) {
    // Parts are commas plus one: "A,B,C" has two commas and so three parts. The result is at least
    // 1, so an empty selection never matches.
    const size_t parts = static_cast<size_t>(std::count(expected.begin(), expected.end(), ',')) + 1;
    bool everyNameListed = true;
    // Order plays no part: for "A,B", picking B and then A gives two names, both found, and
    // matches.
    for (const std::string& n : names)
        if (expected.find(n) == std::string::npos) everyNameListed = false;
    return names.size() == parts && everyNameListed;
}

// Reached from a press through the method table, or in Drop mode from onRelease when a piece has
// finished its glide into the area. The verdict is worked out first, because the selection it
// rests on may be emptied below.
void SelectController::checkSelection(Properties* properties) {
    if (!properties) {
        scene().log().error(std::string(typeName()) + ": CheckSelection was given no object with Properties");
        return;
    }
    std::vector<std::string> names;
    // An object that no longer exists adds an empty name, so the number of names stays equal to
    // the number of selected objects.
    for (ObjectId o : AllSelectedObjects)
        if (const GameObject* g = scene().get(o)) names.push_back(g->name);
        else names.emplace_back();
    const bool right = selectionMatches(names, properties->StringValue);

    // Drop must return before the clear below: the pieces arrive one at a time, and each arrival
    // is judged together with those already taken in.
    if (selection() == Selection::Drop) {
        // The box keeps what it took in; a wrong total just waits for more.
        if (right) check();
        return;
    }
    // From here on, right or wrong, the next attempt starts with nothing selected.
    AllSelectedObjects.clear();
    if (right) {
        rightFeedback();
        return;
    }
    wrongFeedback();
    // The selection is already empty at this point, so the reset runs over AllObjects and also
    // touches objects that were not picked. Scales are back at 1 after 0.6 s, a 0.2 s delay and
    // 0.4 s of tween. In Toggle mode red is the unselected colour, the same one toggle() sets.
    for (ObjectId o : AllObjects) {
        tween(tweenTo(TweenKind::Scale, o, {1, 1, 1}, 0.4f, 0.2f));
        if (selection() == Selection::Toggle)
            if (Label* text = optionLabel(scene().get(o))) text->color = Color::red();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] dropping into the area
// ---------------------------------------------------------------------------

// Without its own collider the held piece no longer hides what lies under it.
void SelectController::onPickUp(ObjectId piece) {
    if (selection() != Selection::Drop) return;
    if (auto* box = scene().getComponent<BoxCollider2D>(piece)) box->enabled = false;
}

void SelectController::onRelease(ObjectId id, Vec2 screen) {
    if (selection() != Selection::Drop) return;
    GameObject* piece = scene().get(id);
    auto* p = piece ? piece->get<Properties>() : nullptr;
    if (!p) return;
    // An unset SurfaceArea is ruled out first, so it can't count as a hit whatever objectUnder()
    // returns.
    if (!SurfaceArea.isNone() && objectUnder(screen) == SurfaceArea) {
        play(Sound::SmallWork);
        // The piece is listed before its glide starts, so the check that runs at the end of the
        // glide already counts it. Its collider, switched off in onPickUp, stays off on this path.
        AllSelectedObjects.push_back(id);
        glide(id, p->TargetPosition, call<&SelectController::checkSelection>(*this, SurfaceArea));
        scaleTo(scene(), id, {0, 0, 0}, 0.5f);
        return;
    }
    // A miss sends the piece back to its recorded position and undoes onPickUp. The collider comes
    // back at once, without waiting for the glide to end.
    glide(id, p->OriginalPosition);
    if (auto* box = piece->get<BoxCollider2D>()) box->enabled = true;
}

}  // namespace qw
