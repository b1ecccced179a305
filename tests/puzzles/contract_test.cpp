// The contract every controller shares, seen through typed and pad puzzles:
// right and wrong feedback timings, completion styles and their reveals.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/prefs_keys.h"
#include "puzzles/number_pad/number_pad.h"
#include "puzzles/spinner/spinner.h"
#include "puzzles/typed/typed.h"
#include "support/puzzle_fixture.h"

namespace qw {
namespace {

// Plays typed and pad puzzles on small cards built from JSON text and checks what follows a right,
// a wrong and an unreadable answer. typedFixture() writes a card with one input field, Typed loads
// it, and answer() judges a text; the tests then step the clock and count marks, sounds and
// completions. Tables cover the judging rules by puzzle, number parsing and upper-casing. The
// extra children and fields are pasted in as raw JSON, so a non-empty one must begin with its own
// comma.
std::string typedFixture(int n, const std::string& expected, const std::string& extraChildren = "",
                         const std::string& extraFields = "") {
    return R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle)" + std::to_string(n) + R"(Controller", "IndicationAppearingPlace": "Place")" +
           extraFields + R"(}],
      "children": [{"name": "Place", "rect": {"pos": [0, 100], "size": [10, 10]}},
                   {"name": "Field", "rect": {"size": [600, 150]},
                    "components": [{"type": "InputField"}, {"type": "Properties", )" + expected + R"(}]})" +
           extraChildren + "]}";
}

struct Typed {
    test::PuzzleFixture f;
    TypedAnswerController* ctrl;
    InputField* field;
    // f has to be built first, since ctrl and field are looked up in its scene. expected is a
    // whole JSON member such as "IntegerValue": 8, with its name and quotes.
    Typed(int n, const std::string& expected, const std::string& extraChildren = "", const std::string& extraFields = "")
        : f(n, typedFixture(n, expected, extraChildren, extraFields)),
          ctrl(f.scene().get(f.root)->get<TypedAnswerController>()),
          field(f.component<InputField>("Field")) {}
    // The text is written before each check because a wrong answer empties the field; a second try
    // cannot rely on what the first one left there.
    void answer(const std::string& text) {
        field->text = text;
        ctrl->checkText(field);
    }
};

// Each mark runs on its own clock. The second answer, given at 0.1 s, neither restarts nor
// shortens the first, so the first mark goes at about 0.6 s and the second at about 0.7 s.
TEST(Contract, TwoWrongAnswersATenthApartEachLastSixTenths) {
    Typed t(4, R"("IntegerValue": 8)");
    t.answer("9");
    EXPECT_EQ(t.field->text, "");  // emptied at once, while the mark grows
    t.f.step(0.1);
    t.answer("9");
    EXPECT_EQ(t.f.count("WrongIndication"), 2);
    EXPECT_EQ(t.f.plays("Failure"), 2);
    t.f.step(0.45);  // 0.55 s after the first answer
    EXPECT_EQ(t.f.count("WrongIndication"), 2);
    t.f.step(0.06);  // 0.61 s
    EXPECT_EQ(t.f.count("WrongIndication"), 1);
    t.f.step(0.1);   // 0.71 s: the second one is gone too
    EXPECT_EQ(t.f.count("WrongIndication"), 0);
    EXPECT_EQ(t.f.completions(), 0);
}

TEST(Contract, RightAnswerRunsCheckWhenTheMarkHasGrown) {
    Typed t(4, R"("IntegerValue": 8)");
    t.answer("8");
    EXPECT_EQ(t.field->text, "8");  // a right answer keeps its text
    EXPECT_EQ(t.f.count("RightIndication"), 1);
    // Check is due about 0.2 s after the answer: 0.18 s falls just before it and 0.21 s just
    // after.
    t.f.step(0.18);
    EXPECT_EQ(t.f.completions(), 0);
    t.f.step(0.03);
    EXPECT_EQ(t.f.completions(), 1);
    // Completing is stored under the puzzle's own number and also unlocks the next one, here 4 and
    // 5.
    EXPECT_EQ(t.f.rt.prefs().getInt(keys::completed(4), 0), 1);
    EXPECT_EQ(t.f.rt.prefs().getInt(keys::unlocked(5), 0), 1);
}

// A second answer is not blocked while the first mark is still growing. Each one brings its own
// Check, and after 0.25 s both have run, so the count is two and not one.
TEST(Contract, ARightAnswerTwiceRunsCheckTwice) {
    Typed t(4, R"("IntegerValue": 8)");
    t.answer("8");
    t.answer("8");
    EXPECT_EQ(t.f.count("RightIndication"), 2);
    t.f.step(0.25);
    EXPECT_EQ(t.f.completions(), 2);
}

// Reveal, then timed: the objects to close go at once, the result grows over
// a second and the puzzle completes 2 s after Check, whatever the reveal did.
TEST(Contract, RevealThenTimed) {
    Typed t(33, R"("StringValue": "TEAPOT")",
            R"(, {"name": "Cover", "rect": {"size": [100, 100]}},
                 {"name": "Answer", "rect": {"size": [100, 100], "scale": [0, 0, 0]}})",
            R"(, "ObjectsToClose": ["Cover"], "Result": "Answer")");
    t.answer("teapot");
    t.f.step(0.21);  // Check has run
    EXPECT_FALSE(t.f.find("Cover")->activeSelf());
    // The result starts at scale 0 and has only begun to grow, so its scale is still below 1
    // although Check has run.
    EXPECT_LT(t.f.find("Answer")->localScale().x, 1.f);
    t.f.step(1.0);
    EXPECT_EQ(t.f.find("Answer")->localScale(), (Vec3{1, 1, 1}));
    // With Check at about 0.2 s the completion is due at about 2.2 s, so the two steps fall just
    // before and just after it.
    t.f.step(0.9);  // 2.11 s after the answer
    EXPECT_EQ(t.f.completions(), 0);
    t.f.step(0.1);  // 2.21 s
    EXPECT_EQ(t.f.completions(), 1);
}

// Reveal, then continue button: the button grows 1.5 s to 2 s after Check;
// its press completes first and only then shrinks the button.
TEST(Contract, RevealThenContinueButton) {
    Typed t(16, R"("IntegerValue": 117)",
            R"(, {"name": "Sum", "rect": {"size": [100, 100]}},
                 {"name": "Equation", "active": false, "rect": {"size": [100, 100]}},
                 {"name": "Continue", "rect": {"size": [300, 120], "scale": [0, 0, 0]}})",
            R"(, "ObjectsToClose": ["Sum"], "Result": "Equation", "ContinueButton": "Continue")");
    t.answer("117");
    t.f.step(0.21);
    EXPECT_FALSE(t.f.find("Sum")->activeSelf());
    // This result starts inactive at full scale, unlike the one in RevealThenTimed that starts at
    // scale 0, so here being revealed means becoming active.
    EXPECT_TRUE(t.f.find("Equation")->activeSelf());
    t.f.step(1.45);  // 1.46 s after Check
    EXPECT_EQ(t.f.find("Continue")->localScale().x, 0.f);
    t.f.step(0.6);   // 2.06 s after Check
    EXPECT_EQ(t.f.find("Continue")->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(t.f.completions(), 0);
    // Stands in for the press of the button. The completion is counted with no step in between,
    // while the button keeps its full scale; the shrinking needs the time that follows.
    t.ctrl->delayedCall();
    EXPECT_EQ(t.f.completions(), 1);
    EXPECT_EQ(t.f.find("Continue")->localScale(), (Vec3{1, 1, 1}));  // shrinks after
    t.f.step(0.51);
    EXPECT_EQ(t.f.find("Continue")->localScale(), (Vec3{0, 0, 0}));
}

// With nothing to reveal the timing still holds: Check comes 0.2 s after the answer and the
// completion 1.5 s after that. The steps reach 1.65 s, just before it, and then 1.75 s.
TEST(Contract, ShowResultWithEmptyResultsRevealsNothingAndStillFinishes) {
    const std::string pad = R"({"name": "Fixture", "rect": {"size": [1000, 1670]},
      "components": [{"type": "Puzzle42Controller", "IndicationAppearingPlace": "Place", "Results": []}],
      "children": [{"name": "Place", "rect": {"size": [10, 10]}},
                   {"name": "Display", "rect": {"size": [300, 100]},
                    "components": [{"type": "Label", "text": "789"}, {"type": "Properties", "IntegerValue": 789}]}]})";
    test::PuzzleFixture f(42, pad);
    auto* ctrl = f.scene().get(f.root)->get<NumberPadController>();
    // The pad judges a label instead of an input field. Its text 789 equals the IntegerValue
    // beside it, so this counts as a right answer.
    ctrl->checkText(f.component<Label>("Display"));
    f.step(0.2 + 1.45);
    EXPECT_EQ(f.completions(), 0);
    f.step(0.1);  // 1.5 s after Check
    EXPECT_EQ(f.completions(), 1);
    // A second Check schedules past the end of Results and reads nothing there.
    ctrl->check();
    f.step(2);
    EXPECT_EQ(f.completions(), 2);
}

// -- the typed answer kinds --------------------------------------------------

enum class Outcome { Right, Wrong, NotJudged };

// The puzzle number is part of the row because the rule depends on it: 7 wants NO as a separate
// word, so "nonillion" is wrong, while 48 finds TRIANGLE inside "triangles".
struct CheckCase {
    int puzzle;
    const char* expected;  // the Properties fields
    const char* typed;
    Outcome outcome;
};
// GoogleTest finds this overload through the namespace of CheckCase and uses it to describe a
// failing row. Without it the report would show the row as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    // Indexed by the value of outcome, so the texts must stay in the order of the enumerators.
    static const char* const kOutcomes[] = {"right", "wrong", "not judged"};
    *os << "puzzle " << c.puzzle << " expecting " << c.expected << ", typed \"" << c.typed << "\": "
        << kOutcomes[static_cast<int>(c.outcome)];
}

class CheckTextCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTextCases, Judges) {
    const CheckCase& c = GetParam();
    Typed t(c.puzzle, c.expected);
    t.answer(c.typed);
    // Counted before any time passes, because a wrong mark is gone again after 0.6 s.
    const int right = t.f.count("RightIndication"), wrong = t.f.count("WrongIndication");
    switch (c.outcome) {
        case Outcome::Right:
            EXPECT_EQ(right, 1);
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(t.field->text, c.typed);
            break;
        case Outcome::Wrong:
            EXPECT_EQ(right, 0);
            EXPECT_EQ(wrong, 1);
            EXPECT_EQ(t.f.plays("Failure"), 1);
            EXPECT_EQ(t.field->text, "");
            break;
        case Outcome::NotJudged:
            EXPECT_EQ(right + wrong, 0);
            EXPECT_EQ(t.f.plays("Failure"), 0);
            EXPECT_EQ(t.field->text, c.typed);
            EXPECT_TRUE(t.field->shaking());  // the one sign that nothing was judged
            break;
    }
}

constexpr const char* kEight = R"("IntegerValue": 8)";
constexpr const char* kTeapot = R"("StringValue": "TEAPOT")";
// An accented letter counts as a letter of the word: "éno" is one word and wrong, while "nö no"
// holds the separate word no after another word and is right.
constexpr const char* kNo = R"("StringValue": "NO")";
constexpr const char* kTriangle = R"("StringValue": "TRIANGLE")";
// A string and not a number, so the leading zero counts: "42" is wrong here, whereas "08" is right
// for the integer 8.
constexpr const char* kCode = R"("StringValue": "042")";
// Upper-casing turns ß into SS, which is how "straße" comes to match.
constexpr const char* kStreet = R"("StringValue": "STRASSE")";
// For an IntegerValue, text that is no 32-bit number is not judged, the empty text included;
// 2147483648 and -2147483649 lie one past either end of the range. For a StringValue the text is
// judged whatever it is, so "" and "   " are wrong for TEAPOT.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckTextCases,
    ::testing::Values(CheckCase{4, kEight, "8", Outcome::Right}, CheckCase{4, kEight, "08", Outcome::Right},
                      CheckCase{4, kEight, "+8", Outcome::Right}, CheckCase{4, kEight, " 8 ", Outcome::Right},
                      CheckCase{4, kEight, "8.0", Outcome::NotJudged}, CheckCase{4, kEight, "eight", Outcome::NotJudged},
                      CheckCase{4, kEight, "", Outcome::NotJudged}, CheckCase{4, kEight, "-", Outcome::NotJudged},
                      CheckCase{4, kEight, "2147483648", Outcome::NotJudged},
                      CheckCase{4, kEight, "-2147483649", Outcome::NotJudged}, CheckCase{4, kEight, "9", Outcome::Wrong},
                      CheckCase{4, kEight, "-8", Outcome::Wrong}, CheckCase{33, kTeapot, "teapot", Outcome::Right},
                      CheckCase{33, kTeapot, "Teapot", Outcome::Right}, CheckCase{33, kTeapot, "TEAPOT", Outcome::Right},
                      // White space around an answer is not part of it (a phone
                      // keyboard puts a space after a word); inside it is.
                      CheckCase{33, kTeapot, "teapot ", Outcome::Right}, CheckCase{33, kTeapot, " teapot", Outcome::Right},
                      CheckCase{33, kTeapot, "\tteapot\n", Outcome::Right},
                      CheckCase{33, kTeapot, "teapot\u00a0", Outcome::Right},
                      CheckCase{33, kTeapot, "\u3000teapot", Outcome::Right}, CheckCase{7, kNo, "no ", Outcome::Right},
                      CheckCase{78, kCode, " 042 ", Outcome::Right}, CheckCase{33, kTeapot, "   ", Outcome::Wrong},
                      CheckCase{33, kTeapot, "tea pot", Outcome::Wrong},
                      CheckCase{33, kTeapot, "", Outcome::Wrong}, CheckCase{7, kNo, "no", Outcome::Right},
                      // Puzzle 7 wants the word no, however it is put.
                      CheckCase{7, kNo, "No", Outcome::Right}, CheckCase{7, kNo, "no I can't", Outcome::Right},
                      CheckCase{7, kNo, "NO!", Outcome::Right}, CheckCase{7, kNo, "I can't, no.", Outcome::Right},
                      CheckCase{7, kNo, "¡no!", Outcome::Right}, CheckCase{7, kNo, "nonillion", Outcome::Wrong},
                      CheckCase{7, kNo, "I know", Outcome::Wrong}, CheckCase{7, kNo, "none", Outcome::Wrong},
                      CheckCase{7, kNo, "nope", Outcome::Wrong}, CheckCase{7, kNo, "nö no", Outcome::Right},
                      CheckCase{7, kNo, "éno", Outcome::Wrong}, CheckCase{7, kNo, "nó", Outcome::Wrong},
                      CheckCase{7, kNo, "yes", Outcome::Wrong}, CheckCase{78, kCode, "042", Outcome::Right},
                      // Puzzle 48 takes its shape's name anywhere in what is typed.
                      CheckCase{48, kTriangle, "a triangle", Outcome::Right},
                      CheckCase{48, kTriangle, "triangles", Outcome::Right},
                      CheckCase{78, kCode, "42", Outcome::Wrong}, CheckCase{33, kStreet, "straße", Outcome::Right}));

TEST(NumberParse, WholeDecimal32BitNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // White space around the number and a single sign are allowed; separators, hex and digits of
    // other scripts are not. -2147483648 must parse although 2147483648 does not, so the sign has
    // to be taken into account before the range is checked.
    const Case cases[] = {{"0", 0}, {"007", 7}, {"-12", -12}, {"+5", 5}, {"\t 42 \n", 42},
                          {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
                          {"1,000", std::nullopt}, {"1 000", std::nullopt}, {"+-1", std::nullopt},
                          {"0x10", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt}, {"٣", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(PuzzleController::parseNumber(c.text), c.value) << c.text;
}

TEST(UpperCase, LettersOfEveryScriptAsAPlayerExpects) {
    EXPECT_EQ(PuzzleController::upper("teapot 42 +-"), "TEAPOT 42 +-");
    // The result can have more letters than the input: six become seven here, so upper() cannot
    // work letter for letter in place.
    EXPECT_EQ(PuzzleController::upper("straße"), "STRASSE");
    EXPECT_EQ(PuzzleController::upper("éàü çœ"), "ÉÀÜ ÇŒ");
    EXPECT_EQ(PuzzleController::upper("ελλάδα"), "ΕΛΛΆΔΑ");
}

}  // namespace
}  // namespace qw
