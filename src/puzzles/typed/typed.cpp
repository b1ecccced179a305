// Rows: the puzzle, its answer kind and how Check ends it. Texts come from
// the catalogue.
#include "puzzles/typed/typed.h"

#include <array>

#include <utf8proc.h>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"
#include "puzzles/catalog.h"

namespace qw {

namespace {

struct TypedRow {
    int number;
    AnswerKind kind;
    Reveal reveal;
    Finish finish;
    float finishDelay;
};

using K = AnswerKind;
using R = Reveal;
using F = Finish;
constexpr TypedRow kRows[] = {
    {4, K::Number, R::None, F::Immediate, 0},
    {5, K::Number, R::None, F::Immediate, 0},
    {7, K::ContainedText, R::None, F::Immediate, 0},
    {11, K::ExactText, R::None, F::Immediate, 0},
    {16, K::Number, R::ShowResult, F::Continue, 0},
    {24, K::ExactText, R::ShowResult, F::Continue, 0},
    {25, K::Number, R::None, F::Immediate, 0},
    {27, K::ExactText, R::None, F::Immediate, 0},
    {30, K::ExactText, R::TurnResult, F::Continue, 0},
    {33, K::ExactText, R::GrowResult, F::Timed, 2},
    {34, K::Number, R::None, F::Immediate, 0},
    {45, K::Number, R::None, F::Immediate, 0},
    {47, K::ExactText, R::GrowResult, F::Timed, 2},
    {48, K::ContainedText, R::MirrorResults, F::Continue, 0},
    {50, K::ExactText, R::GrowResult, F::Timed, 2},
    {55, K::ExactText, R::None, F::Immediate, 0},
    {60, K::ExactText, R::GrowResult, F::Timed, 2},
    {61, K::ExactText, R::GrowResult, F::Continue, 0},
    {63, K::ExactText, R::GrowResult, F::Timed, 2},
    {65, K::ExactText, R::ActivateResults, F::Timed, 2},
    {66, K::ExactText, R::GrowResult, F::Timed, 2},
    {71, K::ExactText, R::GrowResult, F::Timed, 2},
    {74, K::Number, R::None, F::Immediate, 0},
    {78, K::ExactText, R::ShowResult, F::Immediate, 0},
};

const TypedRow* find(int n) {
    for (auto& r : kRows)
        if (r.number == n) return &r;
    return nullptr;
}

template <int... I>
void registerAll(ComponentTypes& types, std::integer_sequence<int, I...>) {
    (registerPuzzle<kRows[I].number, TypedAnswerController>(types), ...);
}

}  // namespace

const PuzzleInfo& TypedAnswerController::row(int n) {
    static const auto infos = [] {
        std::array<PuzzleInfo, 79> a{};
        for (auto& r : kRows) {
            const PuzzleTexts& t = puzzleTexts(r.number);
            a[static_cast<size_t>(r.number)] = {r.number, t.hint, t.completion, Copies::Feedback, r.reveal, r.finish,
                                                r.finishDelay};
        }
        return a;
    }();
    return infos[static_cast<size_t>(n)];
}

TypedAnswerController::TypedAnswerController(const PuzzleInfo& info)
    : PuzzleController(info), kind_(find(info.number) ? find(info.number)->kind : AnswerKind::ExactText) {}

const FieldTable& TypedAnswerController::Fields() {
    static const FieldTable t({}, &PuzzleController::Fields());
    return t;
}

const MethodTable* TypedAnswerController::methods() const {
    static const MethodTable t({bind<&TypedAnswerController::CheckText>("CheckText")}, PuzzleController::methods());
    return &t;
}

// White space at either end is not part of an answer: phone keyboards put a
// space after a word they complete.
static std::string trimmed(const std::string& text) {
    auto spaceAt = [&](size_t i, size_t& length) {
        utf8proc_int32_t cp = 0;
        const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i),
                                        static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
        length = n > 0 ? static_cast<size_t>(n) : 1;
        return n > 0 && ((cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0x2028 || cp == 0x2029 ||
                         utf8proc_category(cp) == UTF8PROC_CATEGORY_ZS);
    };
    size_t b = 0, length = 0;
    while (b < text.size() && spaceAt(b, length)) b += length;
    size_t e = b;  // the end of the last character that is not a space
    for (size_t i = b; i < text.size(); i += length)
        if (!spaceAt(i, length)) e = i + length;
    return text.substr(b, e - b);
}

void TypedAnswerController::CheckText(InputField* field) {
    if (!field) return;
    const std::string text = upper(trimmed(field->text));
    const Properties* p = field->gameObject().get<Properties>();
    if (!p) {
        scene().log().error(std::string(typeName()) + ": the answer field has no Properties");
        return;
    }
    bool right = false;
    switch (kind_) {
        case AnswerKind::Number: {
            const auto n = parseNumber(text);
            if (!n) {  // not a whole number: not judged, the text stays, the field shakes
                field->shake();
                return;
            }
            right = *n == p->IntegerValue;
            break;
        }
        case AnswerKind::ExactText: right = text == p->StringValue; break;
        case AnswerKind::ContainedText: right = text.find(p->StringValue) != std::string::npos; break;
    }
    if (right) {
        RightFeedback();
    } else {
        WrongFeedback();
        field->text.clear();
    }
}

void registerTypedPuzzles(ComponentTypes& types) {
    registerAll(types, std::make_integer_sequence<int, std::size(kRows)>{});
}

}  // namespace qw
