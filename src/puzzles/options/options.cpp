// [SECTION] rows   [SECTION] option choice   [SECTION] reveals   [SECTION] hidden objects
#include "puzzles/options/options.h"

#include <array>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"
#include "puzzles/catalog.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] rows
// ---------------------------------------------------------------------------

namespace {

// infos() turns each row into the PuzzleInfo for its number, and hidden also picks the controller
// class in registerAll().
struct OptionRow {
    int number;
    bool hidden;  // a hidden-object puzzle: no indications, every press a find
    Reveal reveal;
    Finish finish;
    // Nonzero only in the Finish::Timed rows.
    float finishDelay;
};

// Must stay constexpr, since registerAll() uses number and hidden at compile time. Each number
// indexes the 79 entries of infos(), so it has to lie between 0 and 78.
constexpr OptionRow kRows[] = {
    {2, false, Reveal::None, Finish::Immediate, 0},     {3, false, Reveal::None, Finish::Immediate, 0},
    {8, false, Reveal::None, Finish::Immediate, 0},     {9, false, Reveal::None, Finish::Immediate, 0},
    {41, false, Reveal::None, Finish::Immediate, 0},    {58, false, Reveal::Family, Finish::Timed, 2.0f},
    {59, false, Reveal::Family, Finish::Continue, 0},   {75, false, Reveal::Family, Finish::Continue, 0},
    {49, true, Reveal::None, Finish::Timed, 0.5f},      {51, true, Reveal::None, Finish::Timed, 0.3f},
    {53, true, Reveal::None, Finish::Timed, 0.3f},      {57, true, Reveal::None, Finish::Timed, 0.3f},
    {70, true, Reveal::None, Finish::Timed, 0.3f},
};

// Indexed by puzzle number, not by position in kRows: the fifth row fills entry 41, and numbers
// without a row keep a value-initialised entry. The table is built once, on the first call.
const std::array<PuzzleInfo, 79>& infos() {
    static const auto a = [] {
        std::array<PuzzleInfo, 79> r{};
        for (auto& row : kRows) {
            const PuzzleTexts& t = puzzleTexts(row.number);
            r[static_cast<size_t>(row.number)] = {row.number, t.hint, t.completion,
                                                  row.hidden ? Copies::PanelPS : Copies::Feedback,
                                                  row.reveal, row.finish, row.finishDelay, 1.5f};
        }
        return r;
    }();
    return a;
}

template <int... I>
void registerAll(ComponentTypes& types, std::integer_sequence<int, I...>) {
    auto one = [&]<int N>() {
        if constexpr (kRows[N].hidden)
            registerPuzzle<kRows[N].number, HiddenObjectController>(types);
        else
            registerPuzzle<kRows[N].number, OptionChoiceController>(types);
    };
    (one.template operator()<I>(), ...);
}

// onComplete names the method called on completeTarget with completeArg when the scaling ends,
// which is how ReverseTheObjects() chains the second half of its turn.
void tweenScale(Scene& s, ObjectId target, Vec3 to, float duration, float delay = 0, const char* onComplete = "",
                ObjectId completeTarget = {}, Arg completeArg = {}) {
    TweenDef t = tweenTo(TweenKind::Scale, target, to, duration, delay);
    t.onComplete = onComplete;
    t.completeTarget = completeTarget;
    t.completeArg = std::move(completeArg);
    s.tween(t);
}

}  // namespace

// The option's own label wins, then the first one on a direct child; deeper descendants are not
// searched.
Label* optionLabel(GameObject* option) {
    if (!option) return nullptr;
    if (auto* l = option->get<Label>()) return l;
    for (size_t i = 0; i < option->childCount(); ++i)
        if (auto* l = option->child(i)->get<Label>()) return l;
    return nullptr;
}

// The verdict sits on the pressed object: it is right when its Properties has NeedsToBeSelected
// set. Nothing selected, or no Properties, counts as wrong. The mark colour is applied to a right
// option only.
ObjectId chooseOption(PuzzleController& controller, std::optional<Color> mark) {
    Scene& s = controller.scene();
    GameObject* pressed = s.get(s.selectedObject);
    const Properties* p = pressed ? pressed->get<Properties>() : nullptr;
    if (p && p->NeedsToBeSelected) {
        if (mark)
            if (Label* l = optionLabel(pressed)) l->color = *mark;
        return controller.RightFeedback(pressed->id());
    }
    // Wrong feedback appears where the press was, or at the controller's own object when nothing
    // is selected.
    const Vec3 at = pressed ? pressed->worldPosition() : controller.gameObject().worldPosition();
    return controller.WrongFeedback(at);
}

// n must be between 0 and 78.
const PuzzleInfo& OptionChoiceController::row(int n) { return infos()[static_cast<size_t>(n)]; }
const PuzzleInfo& HiddenObjectController::row(int n) { return infos()[static_cast<size_t>(n)]; }

void registerOptionPuzzles(ComponentTypes& types) {
    // Counts rows, not puzzle numbers: 13 rows give positions 0 to 12, so a row added to kRows is
    // registered without a change here.
    registerAll(types, std::make_integer_sequence<int, int(std::size(kRows))>{});
}

// ---------------------------------------------------------------------------
// [SECTION] option choice
// ---------------------------------------------------------------------------

const FieldTable& OptionChoiceController::Fields() {
    using O = OptionChoiceController;
    static const FieldTable t({field("Line", &O::Line), field("ObjectsToReverse", &O::ObjectsToReverse)},
                              &PuzzleController::Fields());
    return t;
}

const MethodTable* OptionChoiceController::methods() const {
    using O = OptionChoiceController;
    // changePosStore and OnValueZero are here because the tweens below call them by these strings;
    // a rename has to change both places.
    static const MethodTable t({bind<&O::SelectOption>("SelectOption"), bind<&O::changePosStore>("changePosStore"),
                                bind<&O::OnValueZero>("OnValueZero")},
                               PuzzleController::methods());
    return &t;
}

// Options stay pressable after any answer: each press is judged by itself.
void OptionChoiceController::SelectOption() {
    // Puzzle 41 alone turns the label of its right option green.
    chooseOption(*this, info().number == 41 ? std::optional(Color::green()) : std::nullopt);
}

// ---------------------------------------------------------------------------
// [SECTION] reveals
// ---------------------------------------------------------------------------

void OptionChoiceController::reveal() {
    // These three numbers are the Reveal::Family rows of kRows; a new one needs both the row and a
    // case here.
    switch (info().number) {
        case 58: scene().startSequence(id(), DisappearOneByOne(ObjectsToClose)); break;
        case 59: StretchTheLine(); break;
        case 75: ReverseTheObjects(); break;
        default: break;
    }
}

// The list is copied in, so a second Check runs its own sequence over the same
// objects.
Sequence OptionChoiceController::DisappearOneByOne(std::vector<ObjectId> objects) {
    // The first object goes at once and the others follow a quarter second apart. An object that
    // no longer exists still takes its 0.25 s, so the rhythm holds.
    for (ObjectId o : objects) {
        if (GameObject* g = scene().get(o)) g->setActive(false);
        co_await WaitSeconds{0.25};
    }
}

void OptionChoiceController::StretchTheLine() {
    // The tween targets the controller rather than the line, because the controller's
    // changePosStore() receives each value, from 0 to 1 over 1.5 s, and passes it on as the
    // image's fill.
    TweenDef t = tweenTo(TweenKind::Value, gameObjectId(), {1, 0, 0}, 1.5f);
    t.from = 0;
    t.onUpdate = "changePosStore";
    scene().tween(t);
}

void OptionChoiceController::changePosStore(float newValue) {
    if (auto* img = scene().getComponent<Image>(Line)) img->fillAmount = newValue;
}

void OptionChoiceController::ReverseTheObjects() {
    // Each turn has two halves of 0.3 s, narrowing to zero width and then opening mirrored in
    // OnValueZero(), so a 0.6 s stagger starts an object as the previous one finishes. Three
    // objects start at 0, 0.6 and 1.2 s.
    for (size_t i = 0; i < ObjectsToReverse.size(); ++i)
        tweenScale(scene(), ObjectsToReverse[i], {0, 1, 1}, 0.3f, 0.6f * static_cast<float>(i), "OnValueZero",
                   gameObjectId(), ObjectsToReverse[i]);
}

// Mirroring the children first keeps their reading direction once the parent
// has turned over.
void OptionChoiceController::OnValueZero(ObjectId reference) {
    GameObject* r = scene().get(reference);
    if (!r) return;
    // The parent has zero width at this moment, so the flip is not seen. The scale is replaced,
    // not negated, which suits children that stand at scale 1; under the parent's final -1 they
    // come out at +1 again.
    for (size_t i = 0; i < r->childCount(); ++i) r->child(i)->setLocalScale({-1, 1, 1});
    tweenScale(scene(), reference, {-1, 1, 1}, 0.3f);
}

// ---------------------------------------------------------------------------
// [SECTION] hidden objects
// ---------------------------------------------------------------------------

const FieldTable& HiddenObjectController::Fields() {
    static const FieldTable t({field("AllObjects", &HiddenObjectController::AllObjects)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* HiddenObjectController::methods() const {
    static const MethodTable t({bind<&HiddenObjectController::SelectOption>("SelectOption")},
                               PuzzleController::methods());
    return &t;
}

void HiddenObjectController::SelectOption() {
    if (SoundManager::instance) SoundManager::instance->CallBackForSelect();
    GameObject* pressed = scene().get(scene().selectedObject);
    if (pressed && info().number == 49) {
        if (const auto* p = pressed->get<Properties>())
            if (GameObject* ref = scene().get(p->Reference)) ref->setActive(false);
        // Switched off rather than made non-interactable: a found creature
        // shows in its own colours, not faded like a disabled button.
        if (auto* b = pressed->get<Button>()) b->enabled = false;
    }
    if (pressed)
        if (auto* img = pressed->get<Image>()) img->color = Color::white();
    // Has to come last: everyObjectFound() reads the references switched off above, and an earlier
    // check would miss the find just made.
    Check();
}

// No count of finds is kept; an object is found once its Reference is inactive. Objects without
// Properties or without a live Reference count as found, and so does an empty list. activeSelf()
// looks at the Reference's own switch, so hiding a parent does not count as a find.
bool HiddenObjectController::everyObjectFound() const {
    for (ObjectId o : AllObjects) {
        const Properties* p = scene().getComponent<Properties>(o);
        const GameObject* ref = p ? scene().get(p->Reference) : nullptr;
        if (ref && ref->activeSelf()) return false;
    }
    return true;
}

// 49 waits for the last find; the one-object puzzles finish on every press.
void HiddenObjectController::Check() {
    // With three objects in puzzle 49, the first two finds return here and only the third reaches
    // the base Check().
    if (info().number == 49 && !everyObjectFound()) return;
    PuzzleController::Check();
}

}  // namespace qw
