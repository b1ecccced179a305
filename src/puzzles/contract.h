// What every puzzle controller shares: the creation step that registers the
// hint and completion texts and copies the shared feedback objects, the right
// and wrong indications, ReScale, Check in its completion styles and reveals,
// DisappearTheObjects, ShowResult, PopUpContinueButton, DelayedCall, the
// reveal kinds and the number parse. A puzzle's controller is its family's
// class made from its catalogue row (catalog.cpp), named Puzzle<N>Controller.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/template/fields.h"
#include "engine/tween/tween.h"
#include "platform/system.h"

namespace qw {

class PuzzleHost;
struct MarkRoom;

// Which shared references the creation step copies from the host.
enum class Copies { Feedback, CanvasAndFeedback, CanvasPanelPS, PanelPS };

// How Check ends the puzzle.
enum class Finish {
    Immediate,  // OnCompletion at once
    Timed,      // DelayedCall after finishDelay seconds, which completes
    Continue,   // pop up the continue button; its press runs DelayedCall
    Custom      // the family decides (all pieces placed, hidden objects, ...)
};

// What Check shows before it finishes. Every kind is played by the contract
// (reveals.cpp) from the controller's template fields.
enum class Reveal {
    None,
    ShowResult,          // ObjectsToClose off, Result on
    GrowResult,          // ObjectsToClose off, Result scales to one over 1 s
    TurnResult,          // ObjectsToClose off, Result turns half a turn over 1 s
    MirrorResults,       // ObjectsToClose off, each of Results mirrored, then moved to its target
    ActivateResults,     // every element of Results on
    ResultSchedule,      // ShowResult every 0.3 s: activates the element
    ResultScheduleGreen, // ShowResult every 0.3 s: turns the element's image green
    DisappearInTurn,     // ObjectsToClose off one after another, 0.25 s apart
    StretchLine,         // Line's image fills from nothing to whole over 1.5 s
    MirrorInTurn,        // each of ObjectsToReverse mirrored (children first), 0.6 s apart
    BlinkChildren,       // each child of Result blinks green in turn
    LabelsOn             // every label of Results shown, NeedsToChange reads revealText
};

// The puzzle's controller class: its family's answer handling.
enum class Family {
    Typed,          // a typed answer in a text field
    Spinner,        // number spinners stepped left and right
    Clock,          // four digits that must spell the time now
    NumberPad,      // a number pad with a check key
    UpsideDownPad,  // a number pad, then the phone turned upside down
    DragToTarget,   // pieces dragged onto their targets
    UpsideDownDrag, // drag to target, snapping only upside down; the turn answers
    DecoyTextDrag,  // drag to target beside a text field that is never right
    Select,         // selecting after moving pieces out of the way
    Arrangement,    // options pressed in an order
    Grid,           // boxes of a small nonogram toggled
    TapCount,       // a counter tapped down
    OptionChoice,   // one right option
    HiddenObject    // objects found in a picture
};

// How a typed answer is judged.
enum class AnswerKind {
    Number,
    ExactText,
    ContainedText,  // the expected text anywhere in the answer ("A TRIANGLE")
    ContainedWord   // the expected text as a word of its own ("NO, I CAN'T", not "I KNOW")
};

// How a member of a select puzzle answers.
enum class Selection {
    Pulse,   // each press adds the object, which pulses
    Toggle,  // a press adds or removes the object, its text green or red
    Drop,    // pieces dropped on the surface area are taken in
    Single   // one option, judged on its own
};

// The feedback sounds a family plays.
enum class Sound { None, Snap, DeSelect, Failure, Select, Click, Clear, ValueChange, SmallWork };

// One puzzle, as the catalogue knows it: its texts, how Check reveals and
// finishes it, its family and that family's options. Options a family does
// not read keep their defaults.
struct PuzzleInfo {
    int number = 0;
    const char* hint = "";
    const char* completion = "";
    Copies copies = Copies::Feedback;
    Reveal reveal = Reveal::None;
    Finish finish = Finish::Immediate;
    float finishDelay = 0;         // Timed: seconds from Check to DelayedCall
    float continueDelay = 1.5f;    // Continue: seconds before the button grows
    Family family = Family::Typed;
    AnswerKind answer = AnswerKind::ExactText;  // Typed
    Selection selection = Selection::Single;     // Select
    bool silent = false;           // Spinner: steps and wrong answers make no sound
    std::optional<Color> mark = std::nullopt;  // OptionChoice, Select (Single): the right option's text colour
    bool grabOffset = true;        // dragging: the piece keeps its place under the finger, else its pivot goes there
    Sound pickUp = Sound::Snap;    // dragging: at a pick-up
    Sound miss = Sound::None;      // DragToTarget: a drop outside the snap radius
    Sound noTarget = Sound::None;  // DragToTarget: a drop of a piece without a target
    bool allPlaced = false;        // DragToTarget: Check waits until every HaveTargetObjects piece is placed
    bool waitForAll = false;       // HiddenObject: each find hides its reference; Check waits for the last
    const char* revealText = "";   // LabelsOn: the text NeedsToChange then shows
    bool freeHint = false;         // its hint panel opens for nothing (a puzzle with no hint to sell)
};

class PuzzleController : public Component {
public:
    // The class is named as the templates name it: "Puzzle4Controller".
    explicit PuzzleController(const PuzzleInfo& info)
        : info_(&info), className_("Puzzle" + std::to_string(info.number) + "Controller") {}
    std::string_view typeName() const override { return className_; }
    const MethodTable* methods() const override;
    static const FieldTable& Fields();
    const PuzzleInfo& info() const { return *info_; }

    // -- shared fields --------------------------------------------------------
    ObjectId IndicationAppearingPlace;
    ObjectId Panel;
    ObjectId PS;
    TemplateRef RightIndication;
    TemplateRef WrongIndication;
    ObjectId canvas;
    ObjectId ContinueButton;
    std::vector<ObjectId> ObjectsToClose;
    ObjectId Result;
    std::vector<ObjectId> Results;
    ObjectId Line;                           // StretchLine: the line that draws itself to the answer
    std::vector<ObjectId> ObjectsToReverse;  // MirrorInTurn: mirrored one after another
    ObjectId NeedsToChange;                  // LabelsOn: the label that then reads revealText

    // The creation step: texts, then the shared references.
    void Start() override;

    // Right feedback beside an object (the answer it judges): the right
    // indication grows over 0.2 s and its completion runs Check. Returns the
    // indication.
    ObjectId rightFeedback(ObjectId beside);
    ObjectId rightFeedback();  // beside IndicationAppearingPlace
    // Wrong feedback: failure sound (unless silent), the wrong indication grows
    // over 0.2 s, then ReScale. The caller resets its input.
    ObjectId wrongFeedback(Vec3 at, bool silent = false);
    ObjectId wrongFeedback(bool silent = false);

    // False while the game manager swaps this puzzle out: it then shows no
    // feedback, reveals nothing and completes nothing.
    bool takesAnswers() const;
    // Whether a panel (or anything else drawn over the puzzle) covers the
    // middle of its card: the player cannot see the puzzle, so an answer
    // that needs no touch (turning the phone) waits.
    bool hiddenUnderPanel() const;

    void reScale(ObjectId go);
    virtual void check();
    void delayedCall();
    void disappearTheObjects();
    void popUpContinueButton();
    void showResult();
    // The tween callbacks of StretchLine and MirrorInTurn.
    void changePosStore(float newValue);
    void onValueZero(ObjectId reference);

    // A feedback sound, through the game's sound manager.
    void play(Sound sound) const;
    // The phone's local time now (midnight without a system service).
    LocalTime localTime() const;

    // A whole decimal 32-bit number: blanks around it, one sign and leading
    // zeros accepted; nothing else parses.
    static std::optional<int> parseNumber(const std::string& text);
    // Upper case as a player expects, letters of every script ("ß" to "SS").
    static std::string upper(const std::string& text);
    static std::string numberText(int n) { return std::to_string(n); }

    // What the reveal shows or changes (Result, Results, Line, ...), by kind.
    std::vector<ObjectId> revealedObjects() const;

    // The accelerometer reads the phone upside down: y strictly above 0.6 g
    // (about -1 upright, +1 upside down). Puzzles 68 and 76 answer by it.
    bool phoneUpsideDown() const;

    // The player's reduce motion: reveals and the continue button then cut
    // to each step's end at its moment instead of moving there.
    bool reduceMotion() const;
    // Plays `t`, or with reduce motion the same tween at once when its delay ends.
    void tween(const TweenDef& t) const;

    void setClassName(std::string name) { className_ = std::move(name); }
    // Tells the host the answer is right: the puzzle is solved from now on,
    // before any reveal. Right feedback and Check say it themselves.
    void solved();
    // Tells the host the reveal is over (and the puzzle solved, if not yet said).
    void complete();

protected:
    void setInfo(const PuzzleInfo& info) { info_ = &info; }
    Vec3 placeOf(ObjectId id) const;
    MarkRoom markRoom() const;

private:
    size_t revealStep_ = 0;  // ResultSchedule: the next of Results that ShowResult shows

    // The right or wrong mark from `tpl` grows at `at` (beside `beside`, if
    // any) over 0.2 s; then the right one runs Check, the wrong one ReScale.
    enum class Mark { Right, Wrong };
    ObjectId spawnIndication(Mark mark, const TemplateRef& tpl, Vec3 at, ObjectId beside = {});

    // -- the reveal kinds (reveals.cpp) ---------------------------------------
    void revealOnCheck();
    Sequence disappearOneByOne(std::vector<ObjectId> objects);
    void stretchTheLine();
    void reverseTheObjects();
    Sequence appearTheObjects();
    void labelsOn();

    // The scene's puzzle host, found again if the one it had has gone.
    PuzzleHost* host() const;
    const PuzzleInfo* info_;
    mutable ComponentId host_;
    std::string className_;
};

}  // namespace qw
