// [SECTION] rows   [SECTION] spinner   [SECTION] reveals   [SECTION] clock
#include "puzzles/spinner/spinner.h"

#include <algorithm>
#include <array>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "puzzles/catalog.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] rows
// ---------------------------------------------------------------------------

namespace {

struct SpinnerRow {
    int number;
    Reveal reveal;
    Finish finish;
    float continueDelay;
};

constexpr SpinnerRow kRows[] = {
    {12, Reveal::ResultSchedule, Finish::Continue, 1.5f},
    {13, Reveal::ShowResult, Finish::Continue, 1.5f},
    {17, Reveal::None, Finish::Immediate, 0},
    {22, Reveal::None, Finish::Immediate, 0},
    {29, Reveal::None, Finish::Immediate, 0},
    {31, Reveal::None, Finish::Immediate, 0},
    {32, Reveal::Family, Finish::Continue, 1.5f},
    {35, Reveal::None, Finish::Immediate, 0},
    {37, Reveal::None, Finish::Immediate, 0},
    {38, Reveal::None, Finish::Immediate, 0},
    {40, Reveal::None, Finish::Immediate, 0},
    {46, Reveal::None, Finish::Immediate, 0},
    {52, Reveal::None, Finish::Immediate, 0},
    {56, Reveal::None, Finish::Immediate, 0},
    {62, Reveal::Family, Finish::Continue, 5.0f},
    {64, Reveal::None, Finish::Immediate, 0},
    {67, Reveal::None, Finish::Immediate, 0},
    {69, Reveal::None, Finish::Immediate, 0},
    {72, Reveal::None, Finish::Immediate, 0},
    {73, Reveal::None, Finish::Immediate, 0},
};

const std::array<PuzzleInfo, 79>& infos() {
    static const auto a = [] {
        std::array<PuzzleInfo, 79> r{};
        for (auto& row : kRows) {
            const PuzzleTexts& t = puzzleTexts(row.number);
            r[static_cast<size_t>(row.number)] = {row.number, t.hint, t.completion, Copies::Feedback, row.reveal,
                                                  row.finish, 0, row.continueDelay};
        }
        const PuzzleTexts& t = puzzleTexts(36);
        r[36] = {36, t.hint, t.completion, Copies::Feedback, Reveal::None, Finish::Immediate, 0, 1.5f};
        return r;
    }();
    return a;
}

template <int... I>
void registerAll(ComponentTypes& types, std::integer_sequence<int, I...>) {
    (registerPuzzle<kRows[I].number, SpinnerController>(types), ...);
}

SoundManager* sounds() { return SoundManager::instance; }

}  // namespace

const PuzzleInfo& SpinnerController::row(int n) { return infos()[static_cast<size_t>(n)]; }
const PuzzleInfo& ClockController::row(int n) { return infos()[static_cast<size_t>(n)]; }

void registerSpinnerPuzzles(ComponentTypes& types) {
    registerAll(types, std::make_integer_sequence<int, int(std::size(kRows))>{});
    registerPuzzle<36, ClockController>(types);
}

// ---------------------------------------------------------------------------
// [SECTION] spinner
// ---------------------------------------------------------------------------

const FieldTable& SpinnerController::Fields() {
    static const FieldTable t({field("NeedsToChange", &SpinnerController::NeedsToChange)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* SpinnerController::methods() const {
    using S = SpinnerController;
    static const MethodTable t({bind<&S::OnLeft>("OnLeft"), bind<&S::OnRight>("OnRight"), bind<&S::OnClear>("OnClear"),
                                bind<&S::CheckText>("CheckText")},
                               PuzzleController::methods());
    return &t;
}

// A label that a template filled with something other than a number reads as
// 0, so the spinner still steps from a sensible place.
static int spinnerValue(const Label& label) { return PuzzleController::parseNumber(label.text).value_or(0); }

void SpinnerController::OnLeft(Label* label) {
    if (!label) return;
    if (!silent() && sounds()) sounds()->CallBackForValueChange();
    int n = spinnerValue(*label);
    if (n > 0) {
        --n;
        setStepped(*label, true);  // a press at 0 moves nothing, so it chooses nothing
    }
    label->text = numberText(n);
}

void SpinnerController::OnRight(Label* label) {
    if (!label) return;
    if (!silent() && sounds()) sounds()->CallBackForValueChange();
    const int n = spinnerValue(*label);
    label->text = numberText(n < INT32_MAX ? n + 1 : n);
    setStepped(*label, true);
}

void SpinnerController::OnClear(Label* label) {
    if (!label) return;
    if (!silent() && sounds()) sounds()->CallBackForClear();
    label->text = "0";
}

void SpinnerController::CheckText(Label* label) {
    if (!label) return;
    const auto n = parseNumber(upper(label->text));
    const Properties* p = label->gameObject().get<Properties>();
    if (n && p && *n == p->IntegerValue && stepped(*label)) {
        RightFeedback();
    } else {
        WrongFeedback(silent());
        label->text = "0";
        setStepped(*label, false);
    }
}

bool SpinnerController::stepped(const Label& label) const {
    return std::find(stepped_.begin(), stepped_.end(), label.gameObjectId()) != stepped_.end();
}

void SpinnerController::setStepped(const Label& label, bool on) {
    const ObjectId id = label.gameObjectId();
    std::erase(stepped_, id);
    if (on) stepped_.push_back(id);
}

// ---------------------------------------------------------------------------
// [SECTION] reveals
// ---------------------------------------------------------------------------

void SpinnerController::reveal() {
    if (info().number == 32) {
        for (ObjectId r : Results)
            if (auto* l = scene().getComponent<Label>(r)) l->enabled = true;
        if (auto* l = scene().getComponent<Label>(NeedsToChange)) l->text = "6";
    } else if (info().number == 62) {
        scene().startSequence(id(), AppearTheObjects());
    }
}

Sequence SpinnerController::AppearTheObjects() {
    Scene& s = scene();
    for (size_t i = 0;; ++i) {
        GameObject* result = s.get(Result);
        if (!result || i >= result->childCount()) break;
        GameObject* c = result->child(i);
        const ObjectId cid = c->id();
        auto paint = [&](Color col) {
            if (auto* img = s.getComponent<Image>(cid)) img->color = col;
        };
        if (c->activeSelf()) {
            paint(Color::green());
            if (GameObject* first = c->child(0)) first->setActive(true);
            co_await WaitSeconds{0.5};
            paint(Color::white());
            if (GameObject* o = s.get(cid))
                if (GameObject* first = o->child(0)) first->setActive(false);
        } else {
            paint(Color::green());
            c->setActive(true);
            co_await WaitSeconds{0.3};
            paint(Color::white());
            if (GameObject* o = s.get(cid)) o->setActive(false);
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] clock
// ---------------------------------------------------------------------------

const FieldTable& ClockController::Fields() {
    static const FieldTable t({field("texts", &ClockController::texts)}, &PuzzleController::Fields());
    return t;
}

const MethodTable* ClockController::methods() const {
    using C = ClockController;
    static const MethodTable t({bind<&C::OnButtonClick>("OnButtonClick"), bind<&C::OnClear>("OnClear"),
                                bind<&C::CheckText>("CheckText")},
                               PuzzleController::methods());
    return &t;
}

void ClockController::OnButtonClick() {
    if (sounds()) sounds()->CallBackForValueChange();
    if (index > 3) return;
    GameObject* key = scene().get(scene().selectedObject);
    if (index >= 0 && index < static_cast<int>(texts.size()))
        if (auto* l = scene().getComponent<Label>(texts[static_cast<size_t>(index)])) l->text = key ? key->name : "";
    ++index;
}

void ClockController::resetLabels() {
    for (ObjectId id : texts)
        if (auto* l = scene().getComponent<Label>(id)) l->text = "0";
    index = 0;
}

void ClockController::OnClear() {
    if (sounds()) sounds()->CallBackForClear();
    resetLabels();
}

std::vector<std::string> ClockController::expectedTimes() const {
    LocalTime now;
    if (scene().hasPlatform() && scene().platform().system) now = scene().platform().system->localTime();
    auto two = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    const std::string minutes = two(now.minute);
    // Hours past noon lose 12; midnight is 00 as the hour stands and 12 on a
    // 12-hour phone; a 24-hour phone shows the hour as it is.
    std::vector<std::string> times{two(now.hour <= 12 ? now.hour : now.hour - 12) + minutes};
    for (int h : {now.hour % 12 == 0 ? 12 : now.hour % 12, now.hour}) {
        std::string t = two(h) + minutes;
        if (std::find(times.begin(), times.end(), t) == times.end()) times.push_back(std::move(t));
    }
    return times;
}

void ClockController::CheckText() {
    std::string typed;
    for (ObjectId id : texts)
        if (auto* l = scene().getComponent<Label>(id)) typed += l->text;
    const auto times = expectedTimes();
    if (std::find(times.begin(), times.end(), typed) != times.end()) {
        RightFeedback();
    } else {
        WrongFeedback();
        resetLabels();
    }
}

}  // namespace qw
