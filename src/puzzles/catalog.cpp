// [SECTION] the rows   [SECTION] lookup   [SECTION] names and the table   [SECTION] registration
#include "puzzles/catalog.h"

#include <memory>
#include <stdexcept>

#include "engine/template/fields.h"
#include "puzzles/arrangement/arrangement.h"
#include "puzzles/clock/clock.h"
#include "puzzles/drag_to_target/drag_to_target.h"
#include "puzzles/grid/grid.h"
#include "puzzles/hidden_object/hidden_object.h"
#include "puzzles/number_pad/number_pad.h"
#include "puzzles/option/option.h"
#include "puzzles/select/select.h"
#include "puzzles/spinner/spinner.h"
#include "puzzles/tap_count/tap_count.h"
#include "puzzles/typed/typed.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] the rows
// ---------------------------------------------------------------------------

namespace {

using C = Copies;
using R = Reveal;
using F = Finish;
using P = Family;
using K = AnswerKind;
using S = Selection;
using Snd = Sound;

// One row per puzzle, in number order; the texts are the game's own words.
// Options left out keep the defaults PuzzleInfo gives them.
constexpr PuzzleInfo kRows[] = {
    {.number = 1, .hint = "Drag the ONE onto the equals sign to make it a not-equal sign.", .completion = "You did it!",
     .copies = C::CanvasPanelPS, .family = P::DragToTarget, .grabOffset = false, .miss = Snd::DeSelect, .noTarget = Snd::DeSelect},
    {.number = 2, .hint = "The watermelon is the biggest of them all.", .completion = "So you got it!",
     .family = P::OptionChoice},
    {.number = 3, .hint = "The sun is the tallest of all.", .completion = "You seem clever!",
     .family = P::OptionChoice},
    {.number = 4, .hint = "Actually, there are 8 triangles.", .completion = "You are too good at counting!",
     .family = P::Typed, .answer = K::Number},
    {.number = 5, .hint = "Obviously, if 1 is 5, then 5 would be 1.", .completion = "Wasn't it a simple equation!",
     .family = P::Typed, .answer = K::Number},
    {.number = 6, .hint = "Well, a tomato is not a vegetable.", .completion = "You know a tomato is a fruit!",
     .family = P::Arrangement},
    {.number = 7, .hint = "The question is 'can you', so the answer would simply be 'no'.", .completion = "Happy you read it carefully!",
     .family = P::Typed, .answer = K::ContainedWord},
    {.number = 8, .hint = "A circle has infinite sides.", .completion = "You are also good at geometry!",
     .family = P::OptionChoice},
    {.number = 9, .hint = "It is a movie named 'LION KING'.", .completion = "LION KING was undoubtedly an amazing movie!",
     .family = P::OptionChoice},
    {.number = 10, .hint = "Well, there may be black objects behind other objects, and moreover, the question also seems to be black.", .completion = "Luckily, you found every black thing!",
     .copies = C::CanvasAndFeedback, .family = P::Select, .selection = S::Pulse},
    {.number = 11, .hint = "Just write 'ANYTHING'.", .completion = "You got it!",
     .family = P::Typed, .answer = K::ExactText},
    {.number = 12, .hint = "Well, if you fold the paper, then one cut is enough.", .completion = "You are getting acquainted with this game!",
     .reveal = R::ResultSchedule, .finish = F::Continue, .family = P::Spinner},
    {.number = 13, .hint = "There are 13 animals hidden.", .completion = "You are doing well!",
     .reveal = R::ShowResult, .finish = F::Continue, .family = P::Spinner},
    {.number = 14, .hint = "Drag the digit '8'.", .completion = "Well done!",
     .copies = C::CanvasAndFeedback, .family = P::Select, .selection = S::Toggle, .pickUp = Snd::None},
    {.number = 15, .hint = "Put everything in, including the text.", .completion = "So you did it easily!",
     .copies = C::CanvasPanelPS, .family = P::Select, .selection = S::Drop},
    {.number = 16, .hint = "1+2+34+5+67+8 = 117.", .completion = "You are too good at solving equations!",
     .reveal = R::ShowResult, .finish = F::Continue, .family = P::Typed, .answer = K::Number},
    {.number = 17, .hint = "Only glass 4 will be filled, because the rest of the pipes are closed.", .completion = "You successfully solved this glass mystery!",
     .family = P::Spinner},
    {.number = 18, .hint = "909 would be the biggest number you can make by moving one matchstick.", .completion = "You definitely played with matchsticks in your childhood!",
     .copies = C::CanvasPanelPS, .family = P::DragToTarget, .miss = Snd::Failure},
    {.number = 19, .hint = "You can't eat a plate.", .completion = "So you found the plate!",
     .copies = C::CanvasAndFeedback, .family = P::Select, .selection = S::Single},
    {.number = 20, .hint = "The only circle here is in 'out'.", .completion = "You have done it again!",
     .copies = C::CanvasAndFeedback, .family = P::Select, .selection = S::Single, .mark = Color::green(), .grabOffset = false},
    {.number = 21, .hint = "Tap on the word 'green', not the green colour.", .completion = "So you found where the actual green is!",
     .copies = C::CanvasAndFeedback, .family = P::Select, .selection = S::Single, .mark = Color::green()},
    {.number = 22, .hint = "The hour hand will point at the same number after 3 hours or 3 years, because the clock is not working.", .completion = "You knew that the clock is not running!",
     .family = P::Spinner},
    {.number = 23, .hint = "1-0 = 0.", .completion = "You are getting acquainted with this game!",
     .copies = C::CanvasPanelPS, .finish = F::Custom, .family = P::DragToTarget, .grabOffset = false, .miss = Snd::Failure, .allPlaced = true},
    {.number = 24, .hint = "The mirror shows the image reversed, so the code is 70773.", .completion = "So you found the code!",
     .reveal = R::ShowResult, .finish = F::Continue, .family = P::Typed, .answer = K::ExactText},
    {.number = 25, .hint = "B will be 7.", .completion = "You are doing well!",
     .family = P::Typed, .answer = K::Number},
    {.number = 26, .hint = "Drag the yellow colour away first, then tap on the green colour 6 times, and make your 7th tap on the green 'OK' button. Moreover, count your taps yourself, because the tap count on the screen might be wrong.", .completion = "Well done!",
     .copies = C::CanvasAndFeedback, .family = P::TapCount, .pickUp = Snd::None},
    {.number = 27, .hint = "Of course, Lucy would be the 5th sister.", .completion = "So you found her name easily!",
     .family = P::Typed, .answer = K::ExactText},
    {.number = 28, .hint = "2 should be 3 to make this equation true.", .completion = "Once again, you solved the equation!",
     .copies = C::CanvasPanelPS, .finish = F::Custom, .family = P::DragToTarget, .grabOffset = false, .pickUp = Snd::None, .allPlaced = true},
    {.number = 29, .hint = "There must be 4, as all the pentagons are the same, only turned differently.", .completion = "You are too good!",
     .family = P::Spinner, .silent = true},
    {.number = 30, .hint = "If you turn your phone upside down, you will see that the car is parked in space 79.", .completion = "Luckily, you turned your phone upside down!",
     .reveal = R::TurnResult, .finish = F::Continue, .family = P::Typed, .answer = K::ExactText},
    {.number = 31, .hint = "Of course, it's 8 o'clock.", .completion = "You made it again!",
     .family = P::Spinner},
    {.number = 32, .hint = "It's letters and digits by turns, so the answer is simply 6.", .completion = "You successfully solved this block mystery!",
     .reveal = R::LabelsOn, .finish = F::Continue, .family = P::Spinner, .revealText = "6"},
    {.number = 33, .hint = "Teapot.", .completion = "The tea was fantastic!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 34, .hint = "6 and 7 make 1 on a clock.", .completion = "You successfully solved this clock mystery!",
     .family = P::Typed, .answer = K::Number},
    {.number = 35, .hint = "3 were barefoot.", .completion = "You have a good sense of analogy!",
     .family = P::Spinner},
    {.number = 36, .hint = "The right time would be the actual time on your phone.", .completion = "Once again, you made it!",
     .family = P::Clock},
    {.number = 37, .hint = "Obviously, anything multiplied by zero would give zero.", .completion = "Well done!",
     .family = P::Spinner},
    {.number = 38, .hint = "The ball costs only 5 cents.", .completion = "Once again, you solved a cost mystery!",
     .family = P::Spinner},
    {.number = 39, .hint = "The only mistake here is in the question.", .completion = "You got it!",
     .copies = C::CanvasAndFeedback, .family = P::Select, .selection = S::Single, .mark = Color::red()},
    {.number = 40, .hint = "There are 20 nines if you count the nineties too.", .completion = "You counted it right!",
     .family = P::Spinner},
    {.number = 41, .hint = "The Earth has lived the longest of them all.", .completion = "Obviously, the Earth has lived the longest of them all!",
     .family = P::OptionChoice, .mark = Color::green()},
    {.number = 42, .hint = "Dice have dots, not numbers, so the largest numbers would be 7, 8 and 9.", .completion = "Now you are well acquainted with this game!",
     .reveal = R::ResultScheduleGreen, .finish = F::Timed, .finishDelay = 1.5f, .family = P::NumberPad},
    {.number = 43, .hint = "6 is the right answer.", .completion = "Well done!",
     .reveal = R::ResultSchedule, .finish = F::Continue, .family = P::NumberPad},
    {.number = 44, .hint = "It's a simple nonogram puzzle.", .completion = "So, you know how to play nonograms!",
     .family = P::Grid},
    {.number = 45, .hint = "Actually, there are 16 triangles.", .completion = "You are too good at counting!",
     .family = P::Typed, .answer = K::Number},
    {.number = 46, .hint = "Only one egg, because once you put one egg in, the basket will no longer be empty.", .completion = "You successfully solved this puzzle!",
     .family = P::Spinner},
    {.number = 47, .hint = "Envelope.", .completion = "You did it!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 48, .hint = "Triangle.", .completion = "Happy you found it!",
     .reveal = R::MirrorResults, .finish = F::Continue, .family = P::Typed, .answer = K::ContainedText},
    {.number = 49, .hint = "No hint for this puzzle.", .completion = "Luckily, you found every object!",
     .copies = C::PanelPS, .finish = F::Timed, .finishDelay = 0.5f, .family = P::HiddenObject, .waitForAll = true, .freeHint = true},
    {.number = 50, .hint = "Queue.", .completion = "You did it!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 51, .hint = "No hint for this puzzle.", .completion = "Luckily, you found the panda!",
     .copies = C::PanelPS, .finish = F::Timed, .finishDelay = 0.3f, .family = P::HiddenObject, .freeHint = true},
    {.number = 52, .hint = "There would be only one birth day, the day on which he was born, so it's 'birth day', not 'birthday'.", .completion = "So, happy birthday, Johnny!",
     .family = P::Spinner},
    {.number = 53, .hint = "No hint for this puzzle.", .completion = "Luckily, you found the pig!",
     .copies = C::PanelPS, .finish = F::Timed, .finishDelay = 0.3f, .family = P::HiddenObject, .freeHint = true},
    {.number = 54, .hint = "8 - 3 = 5.", .completion = "You definitely played with matchsticks in your childhood!",
     .copies = C::CanvasPanelPS, .family = P::DragToTarget, .miss = Snd::Failure},
    {.number = 55, .hint = "Incorrectly.", .completion = "You have good diction!",
     .family = P::Typed, .answer = K::ExactText},
    {.number = 56, .hint = "The spouts of both teapots are at the same height, so their capacity is the same.", .completion = "You have made it!",
     .family = P::Spinner},
    {.number = 57, .hint = "No hint for this puzzle.", .completion = "Luckily, you found the boy!",
     .copies = C::PanelPS, .finish = F::Timed, .finishDelay = 0.3f, .family = P::HiddenObject, .freeHint = true},
    {.number = 58, .hint = "These are just digits with their reflections, so option C is the right answer.", .completion = "This was really a tough puzzle!",
     .reveal = R::DisappearInTurn, .finish = F::Timed, .finishDelay = 2.0f, .family = P::OptionChoice},
    {.number = 59, .hint = "The Earth has lived the longest of them all.", .completion = "Obviously, the Earth has lived the longest of them all!",
     .reveal = R::StretchLine, .finish = F::Continue, .family = P::OptionChoice},
    {.number = 60, .hint = "Riverbank.", .completion = "You did it!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 61, .hint = "These are letters on a keyboard, so the answer would simply be FGH.", .completion = "You found it!",
     .reveal = R::GrowResult, .finish = F::Continue, .family = P::Typed, .answer = K::ExactText},
    {.number = 62, .hint = "There are 14 squares in the second figure, while there are 5 in the first.", .completion = "So you found it!",
     .reveal = R::BlinkChildren, .finish = F::Continue, .continueDelay = 5.0f, .family = P::Spinner},
    {.number = 63, .hint = "Of course, if all the men are dead, then it would definitely be a 'woman' knocking at the door.", .completion = "You did it!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 64, .hint = "A/B = 5, because A is 50 and B is 10.", .completion = "You are too good at maths!",
     .family = P::Spinner},
    {.number = 65, .hint = "Of course, ParQueen.", .completion = "You did it!",
     .reveal = R::ActivateResults, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 66, .hint = "An egg can't be used until it is broken.", .completion = "You did it!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 67, .hint = "Only 6 wolves.", .completion = "You are too good at maths!",
     .family = P::Spinner},
    {.number = 68, .hint = "Type 07734 and turn your mobile upside down.", .completion = "Now you are well acquainted with this game!",
     .reveal = R::ShowResult, .finish = F::Continue, .family = P::UpsideDownPad},
    {.number = 69, .hint = "You will be in 2nd position.", .completion = "That's excellent!",
     .family = P::Spinner},
    {.number = 70, .hint = "No hint for this puzzle.", .completion = "Luckily, you found the unusual thing!",
     .copies = C::PanelPS, .finish = F::Timed, .finishDelay = 0.3f, .family = P::HiddenObject, .freeHint = true},
    {.number = 71, .hint = "May has only three letters.", .completion = "You did it!",
     .reveal = R::GrowResult, .finish = F::Timed, .finishDelay = 2.0f, .family = P::Typed, .answer = K::ExactText},
    {.number = 72, .hint = "Every month has at least 28 days.", .completion = "That's excellent!",
     .family = P::Spinner},
    {.number = 73, .hint = "Both images are identical.", .completion = "That's excellent!",
     .family = P::Spinner},
    {.number = 74, .hint = "Actually, the other equations are wrong, so 8+1 would simply be 9.", .completion = "You are too good!",
     .family = P::Typed, .answer = K::Number},
    {.number = 75, .hint = "These are just digits with their reflections, so option C is the right answer.", .completion = "This was really a tough puzzle!",
     .reveal = R::MirrorInTurn, .finish = F::Continue, .family = P::OptionChoice},
    {.number = 76, .hint = "Turn your cell phone upside down.", .completion = "So you turned the fish's world upside down!",
     .copies = C::CanvasAndFeedback, .finish = F::Continue, .family = P::UpsideDownDrag, .miss = Snd::Failure, .noTarget = Snd::Failure},
    {.number = 77, .hint = "Move the letter 'F' to the dash and make it an 'E'.", .completion = "You are really awesome!",
     .copies = C::CanvasAndFeedback, .finish = F::Timed, .finishDelay = 1.0f, .family = P::DecoyTextDrag, .miss = Snd::Failure, .noTarget = Snd::Failure},
    {.number = 78, .hint = "The code is 042.", .completion = "You are too good!",
     .reveal = R::ShowResult, .family = P::Typed, .answer = K::ExactText},
};

// Walks the rows while compiling and checks that the row at index i carries the number i + 1:
// index 0 must hold puzzle 1, index 77 puzzle 78. A gap, a duplicate or two swapped rows put some
// number off its index and give false. findPuzzle() depends on this, since it goes straight to an
// index and does not compare numbers.
constexpr bool numberedInOrder() {
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].number != static_cast<int>(i) + 1) return false;
    return true;
}
// A row out of place stops the build, so the mistake cannot reach a running game as a wrong hint
// or a wrong controller. A new puzzle therefore goes at the end with the next number, 79 after the
// present last row; one put in the middle means renumbering the rows after it.
static_assert(numberedInOrder(), "the catalogue lists puzzles 1, 2, 3, ... in order");

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] lookup
// ---------------------------------------------------------------------------

std::span<const PuzzleInfo> puzzleCatalog() { return kRows; }

// Finds a row by its position, without a search, and answers nullptr for a number outside the
// catalogue, so a caller may pass a number it has not checked. The pointer leads into the constant
// table itself: it stays valid for the whole run and is not the caller's to free.
const PuzzleInfo* findPuzzle(int n) {
    // Both ends are tested before the subtraction below: 0 would otherwise lead to index -1, and
    // 79 to index 78, one past the last row. The size is cast to int so that the comparison is
    // between signed numbers.
    if (n < 1 || n > static_cast<int>(std::size(kRows))) return nullptr;
    // Puzzle numbers start at 1 and indexes at 0, so puzzle 1 is kRows[0] and puzzle 78 is
    // kRows[77]. That the row found really has the number n is what the static_assert above
    // guarantees.
    return &kRows[n - 1];
}

// For callers to whom a missing puzzle is an error: it uses the range check of findPuzzle() but
// throws where that answers nullptr, so the reference returned is good without a test. Use
// findPuzzle() where a number may well be absent, such as the one after the last puzzle.
const PuzzleInfo& puzzleRow(int n) {
    if (const PuzzleInfo* row = findPuzzle(n)) return *row;
    // The upper bound in the message comes from the table's size, so it follows the table as it
    // grows. Asking for puzzle 79 now reads "the puzzle catalogue has no puzzle 79 (it holds 1 to
    // 78)".
    throw std::out_of_range("the puzzle catalogue has no puzzle " + std::to_string(n) + " (it holds 1 to " +
                            std::to_string(std::size(kRows)) + ")");
}

// ---------------------------------------------------------------------------
// [SECTION] names and the table
// ---------------------------------------------------------------------------

const char* familyName(Family family) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // family that was added but not named here. A new family needs a case in answerName() and
    // controllerType() as well. The names are string literals, so a caller may keep the pointer
    // and never frees it.
    switch (family) {
        case Family::Typed: return "typed";
        case Family::Spinner: return "spinner";
        case Family::Clock: return "clock";
        case Family::NumberPad: return "number pad";
        // A variant repeats the name of the plain family and adds what differs, here and in the
        // two drag variants below. Puzzles 42 and 43 read "number pad" in the table, while puzzle
        // 68 reads "number pad, upside down".
        case Family::UpsideDownPad: return "number pad, upside down";
        case Family::DragToTarget: return "drag to target";
        case Family::UpsideDownDrag: return "drag to target, upside down";
        case Family::DecoyTextDrag: return "drag to target, decoy field";
        case Family::Select: return "select";
        case Family::Arrangement: return "arrangement";
        case Family::Grid: return "grid";
        case Family::TapCount: return "tap count";
        case Family::OptionChoice: return "option";
        case Family::HiddenObject: return "hidden object";
    }
    // Met only by a value that none of the cases names, such as a number cast to Family. Answering
    // a text rather than a null pointer matters to catalogTable(), which appends the result to a
    // string.
    return "?";
}

// Works as familyName() does, for the last column of the table: one literal for each way of
// showing the solution, and no default case, so that an enumerator left out can be noticed when
// compiling.
const char* revealName(Reveal reveal) {
    switch (reveal) {
        case Reveal::None: return "none";
        case Reveal::ShowResult: return "show result";
        case Reveal::GrowResult: return "grow result";
        case Reveal::TurnResult: return "turn result";
        case Reveal::MirrorResults: return "mirror results";
        case Reveal::ActivateResults: return "results on";
        // The two schedules have texts of their own, so the table keeps them apart: puzzles 12 and
        // 43 show "results on in turn", puzzle 42 "results green in turn".
        case Reveal::ResultSchedule: return "results on in turn";
        case Reveal::ResultScheduleGreen: return "results green in turn";
        case Reveal::DisappearInTurn: return "disappear in turn";
        case Reveal::StretchLine: return "stretch a line";
        case Reveal::MirrorInTurn: return "mirror in turn";
        case Reveal::BlinkChildren: return "blink children";
        case Reveal::LabelsOn: return "labels on";
    }
    return "?";
}

// Takes the whole row and not just the family, because for some families the family alone does not
// settle what the player has to do. Typed rows are told apart by answer, Select rows by selection,
// DragToTarget rows by allPlaced and HiddenObject rows by waitForAll; for the other families the
// text is fixed and those fields are not looked at.
std::string answerName(const PuzzleInfo& row) {
    switch (row.family) {
        case Family::Typed:
            // The kinds differ in how much of the typed text counts, and the wording keeps that
            // visible: puzzle 4 gives "typed number", puzzle 11 "typed text", puzzle 48 "typed
            // text containing" and puzzle 7 "typed text containing the word".
            switch (row.answer) {
                case AnswerKind::Number: return "typed number";
                case AnswerKind::ExactText: return "typed text";
                case AnswerKind::ContainedText: return "typed text containing";
                case AnswerKind::ContainedWord: return "typed text containing the word";
            }
            // Each kind listed returns at once, so only a value outside the list gets here. The
            // break then leads to the "?" at the end; without it such a row would run on into the
            // Select case and be described by its selection, which has no meaning for a typed
            // puzzle.
            break;
        case Family::Select:
            // Only Select rows have their selection read. Puzzle 10 gives "objects pressed",
            // puzzle 14 "objects toggled", puzzle 15 "pieces dropped in a box" and puzzle 19 "one
            // option".
            switch (row.selection) {
                case Selection::Pulse: return "objects pressed";
                case Selection::Toggle: return "objects toggled";
                case Selection::Drop: return "pieces dropped in a box";
                case Selection::Single: return "one option";
            }
            // As in the Typed case, this keeps an unlisted value from running on into the next
            // case, where it would be reported as a spinner puzzle.
            break;
        case Family::Spinner: return "number on spinners";
        case Family::Clock: return "the time now";
        case Family::NumberPad: return "number on a pad";
        case Family::UpsideDownPad: return "number on a pad, then the phone turned";
        // Puzzles 23 and 28 set allPlaced and so read "every piece on its target". The two drag
        // variants below do not consult the flag, so setting it on one of their rows would not
        // change the table.
        case Family::DragToTarget: return row.allPlaced ? "every piece on its target" : "a piece on its target";
        case Family::UpsideDownDrag: return "the phone turned";
        case Family::DecoyTextDrag: return "a piece on its target";
        case Family::Arrangement: return "options in order";
        case Family::Grid: return "boxes coloured";
        case Family::TapCount: return "taps counted";
        // The same words as for a Select row with Selection::Single, so puzzles 2 and 19 both read
        // "one option". The family column, "option" against "select", is what separates them.
        case Family::OptionChoice: return "one option";
        // Puzzle 49 sets waitForAll and reads "every object found"; a row with the flag off, which
        // ends with one object, reads "the object found".
        case Family::HiddenObject: return row.waitForAll ? "every object found" : "the object found";
    }
    return "?";
}

// Builds the catalogue as a Markdown table, one line for each row in number order, from the three
// naming functions above. It reads nothing but kRows, so the text is the same on each call and
// changes only when the rows or the names do.
std::string catalogTable() {
    // The second line, with its four groups of dashes, is what makes Markdown take the first as a
    // heading. A column added to one has to be added to the other and to the line built in the
    // loop.
    std::string t = "| puzzle | family | answer | reveal |\n|---|---|---|---|\n";
    // Puzzle 30, a Typed row with ExactText and TurnResult, becomes "| 30 | typed | typed text |
    // turn result |". The names go in without escaping, which works because none of them contains
    // a "|"; a name with one would split its cell in two.
    for (const PuzzleInfo& row : kRows)
        t += "| " + std::to_string(row.number) + " | " + familyName(row.family) + " | " + answerName(row) + " | " +
             revealName(row.reveal) + " |\n";
    return t;
}

// ---------------------------------------------------------------------------
// [SECTION] registration
// ---------------------------------------------------------------------------

namespace {

// Pairs the two things a component type needs here: a function that makes a new controller for
// this row, and the field table of the controller's class. Controller must therefore be
// constructible from a PuzzleInfo and have a static Fields(). Many puzzles share one class and so
// one field table, but each gets a maker tied to its own row.
template <class Controller>
ComponentTypes::Type typeOf(const PuzzleInfo& row) {
    // The lambda holds a reference to the row, not a copy, and runs later, whenever a controller
    // is made. The row must therefore outlive the registered type. Rows from puzzleCatalog() do,
    // being static; rows built in a local vector would leave the maker with a dangling reference
    // once the vector is gone. The field table is likewise kept by address only.
    return {[&row] { return std::make_unique<Controller>(row); }, &Controller::Fields()};
}

// Chooses the controller class by family, the one place where a row's family is turned into code.
// Everything else that sets two puzzles of a family apart travels in the row given to the
// constructor: puzzles 4 and 11 both get a TypedAnswerController, one with a row asking for a
// number, the other for an exact text.
ComponentTypes::Type controllerType(const PuzzleInfo& row) {
    switch (row.family) {
        case Family::Typed: return typeOf<TypedAnswerController>(row);
        case Family::Spinner: return typeOf<SpinnerController>(row);
        case Family::Clock: return typeOf<ClockController>(row);
        case Family::NumberPad: return typeOf<NumberPadController>(row);
        // The upside-down pad and the two drag variants have controller classes of their own, so
        // what is special about puzzles 68, 76 and 77 is not selected by a flag in the row.
        // Changing a row's family changes its class, and with it the field table handed over with
        // the type.
        case Family::UpsideDownPad: return typeOf<UpsideDownPadController>(row);
        case Family::DragToTarget: return typeOf<DragToTargetController>(row);
        case Family::UpsideDownDrag: return typeOf<UpsideDownDragController>(row);
        case Family::DecoyTextDrag: return typeOf<DecoyTextDragController>(row);
        case Family::Select: return typeOf<SelectController>(row);
        case Family::Arrangement: return typeOf<ArrangementController>(row);
        case Family::Grid: return typeOf<GridController>(row);
        case Family::TapCount: return typeOf<TapCountController>(row);
        case Family::OptionChoice: return typeOf<OptionChoiceController>(row);
        case Family::HiddenObject: return typeOf<HiddenObjectController>(row);
    }
    // Reached only when a row's family has no case above. It throws rather than answering an empty
    // type, so the mistake shows at registration, with the puzzle's number in the message, and not
    // later when the puzzle is opened.
    throw std::logic_error("puzzle " + std::to_string(row.number) + " has a family the catalogue cannot make");
}

}  // namespace

// The one spelling of a controller's type name, used both to register and to count, so the two
// cannot drift apart. The number is written without leading zeros: 7 gives "Puzzle7Controller".
// The number is not checked against the catalogue, which lets registeredPuzzleCount() ask for the
// name after the last one.
std::string puzzleControllerName(int n) { return "Puzzle" + std::to_string(n) + "Controller"; }

// Adds one type for each row given, under the name made from the row's number, even where several
// rows share a controller class. The caller may pass rows other than the catalogue's, but must
// keep them alive and in place as long as types can make controllers, since the makers refer to
// them.
void registerPuzzleControllers(ComponentTypes& types, std::span<const PuzzleInfo> rows) {
    // Name and type are both made before add() is called, so a row whose family cannot be made
    // throws without being added itself. The rows before it have been added by then and are not
    // taken out again.
    for (const PuzzleInfo& row : rows) types.add(puzzleControllerName(row.number), controllerType(row));
}

// Counts by asking for the names in turn from puzzle 1 and stopping at the first that is not
// found. The result is thus the length of the unbroken run from 1, not the number of all puzzle
// types: with 1, 2 and 4 registered it is 2, and without puzzle 1 it is 0.
int registeredPuzzleCount(const ComponentTypes& types) {
    int n = 0;
    while (types.find(puzzleControllerName(n + 1))) ++n;
    // Here n is the last number that was found, because the loop asks for n + 1 and counts up only
    // on success. With the whole catalogue registered and nothing beyond it, the search for
    // "Puzzle79Controller" fails and the result is 78.
    return n;
}

}  // namespace qw
