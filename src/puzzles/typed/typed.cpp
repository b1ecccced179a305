#include "puzzles/typed/typed.h"

#include <utf8proc.h>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {

const FieldTable& TypedAnswerController::Fields() {
    static const FieldTable t({}, &PuzzleController::Fields());
    return t;
}

const MethodTable* TypedAnswerController::methods() const {
    static const MethodTable t({bind<&TypedAnswerController::checkText>("CheckText")}, PuzzleController::methods());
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

// Letters, digits and the marks that go on letters make up a word; anything
// else (a blank, a comma, "!") stands between words.
static bool inWord(utf8proc_int32_t cp) {
    switch (utf8proc_category(cp)) {
        case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT: case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO: return true;
        default: return false;
    }
}

// Whether `word` stands in `text` with no letter or digit against either end.
static bool holdsWord(const std::string& text, const std::string& word) {
    if (word.empty()) return false;
    auto decode = [&](size_t at) {
        utf8proc_int32_t cp = -1;
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                         static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
        return cp;
    };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool openBefore = true;
        if (at > 0) {
            size_t last = at - 1;  // where the character just before the word begins
            while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
            openBefore = !inWord(decode(last));
        }
        const size_t after = at + word.size();
        const bool openAfter = after >= text.size() || !inWord(decode(after));
        if (openBefore && openAfter) return true;
    }
    return false;
}

void TypedAnswerController::checkText(InputField* field) {
    if (!field) return;
    const std::string text = upper(trimmed(field->text));
    const Properties* p = field->gameObject().get<Properties>();
    if (!p) {
        scene().log().error(std::string(typeName()) + ": the answer field has no Properties");
        return;
    }
    bool right = false;
    switch (kind()) {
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
        case AnswerKind::ContainedWord: right = holdsWord(text, p->StringValue); break;
    }
    if (right) {
        rightFeedback();
    } else {
        wrongFeedback();
        field->text.clear();
    }
}

}  // namespace qw
