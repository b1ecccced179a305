// What every puzzle controller shares: the creation step that registers the
// hint and completion texts and copies the shared feedback objects, the right
// and wrong indications, ReScale, Check in its completion styles and reveals,
// DisappearTheObjects, ShowResult, PopUpContinueButton, DelayedCall and the
// number parse. A puzzle's own class is PuzzleClass<N, Family>: one line that
// names its family; its texts and style are a row of its family's table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/template/fields.h"

namespace qw {

class PuzzleHost;

// Which shared references the creation step copies from the game manager.
enum class Copies { Feedback, CanvasAndFeedback, CanvasPanelPS, PanelPS };

// How Check ends the puzzle.
enum class Finish {
    Immediate,  // OnCompletion at once
    Timed,      // DelayedCall after finishDelay seconds, which completes
    Continue,   // pop up the continue button; its press runs DelayedCall
    Custom      // the family decides (all pieces placed, hidden objects, ...)
};

// What Check shows before it finishes.
enum class Reveal {
    None,
    ShowResult,          // ObjectsToClose off, Result on
    GrowResult,          // ObjectsToClose off, Result scales to one over 1 s
    TurnResult,          // ObjectsToClose off, Result turns half a turn over 1 s
    MirrorResults,       // ObjectsToClose off, each of Results mirrored, then moved to its target
    ActivateResults,     // every element of Results on
    ResultSchedule,      // ShowResult every 0.3 s: activates the element
    ResultScheduleGreen, // ShowResult every 0.3 s: turns the element's image green
    Family               // the family's own reveal()
};

struct PuzzleInfo {
    int number = 0;
    const char* hint = "";
    const char* completion = "";
    Copies copies = Copies::Feedback;
    Reveal reveal = Reveal::None;
    Finish finish = Finish::Immediate;
    float finishDelay = 0;         // Timed: seconds from Check to DelayedCall
    float continueDelay = 1.5f;    // Continue: seconds before the button grows
};

class PuzzleController : public Component {
public:
    explicit PuzzleController(const PuzzleInfo& info) : info_(&info) {}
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

    // The creation step: texts, then the shared references.
    void Start() override;

    // Right feedback beside an object (the answer it judges): the right
    // indication grows over 0.2 s and its completion runs Check. Returns the
    // indication.
    ObjectId RightFeedback(ObjectId beside);
    ObjectId RightFeedback();  // beside IndicationAppearingPlace
    // Wrong feedback: failure sound (unless silent), the wrong indication grows
    // over 0.2 s, then ReScale. The caller resets its input.
    ObjectId WrongFeedback(Vec3 at, bool silent = false);
    ObjectId WrongFeedback(bool silent = false);

    // False while the game manager swaps this puzzle out: it then shows no
    // feedback, reveals nothing and completes nothing.
    bool takesAnswers() const;
    // Whether a panel (or anything else drawn over the puzzle) covers the
    // middle of its card: the player cannot see the puzzle, so an answer
    // that needs no touch (turning the phone) waits.
    bool hiddenUnderPanel() const;

    void ReScale(ObjectId go);
    virtual void Check();
    void DelayedCall();
    void DisappearTheObjects();
    void PopUpContinueButton();
    void ShowResult();

    // A whole decimal 32-bit number: blanks around it, one sign and leading
    // zeros accepted; nothing else parses.
    static std::optional<int> parseNumber(const std::string& text);
    // Upper case as a player expects, letters of every script ("ß" to "SS").
    static std::string upper(const std::string& text);
    static std::string numberText(int n) { return std::to_string(n); }

    int index = 0;
    const bool Confirmation = true;

    // The accelerometer reads the phone upside down: y strictly above 0.6 g
    // (about -1 upright, +1 upside down). Puzzles 68 and 76 answer by it.
    bool phoneUpsideDown() const;

    void setClassName(std::string name) { className_ = std::move(name); }
    // Tells the host the puzzle is solved.
    void complete();

protected:
    virtual void reveal() {}
    void setInfo(const PuzzleInfo& info) { info_ = &info; }
    Vec3 placeOf(ObjectId id) const;
    ObjectId spawnIndication(const TemplateRef& tpl, Vec3 at, const char* onComplete, ObjectId beside = {});

private:
    // The scene's puzzle host, found again if the one it had has gone.
    PuzzleHost* host() const;
    const PuzzleInfo* info_;
    mutable ComponentId host_;
    std::string className_;
};

// One class per puzzle: PuzzleClass<4, TypedAnswerController> is the
// controller of puzzle 4. The family's table gives its row.
template <int N, class Family>
class PuzzleClass final : public Family {
public:
    PuzzleClass() : Family(Family::row(N)) { this->setClassName("Puzzle" + std::to_string(N) + "Controller"); }
};

// Registers a puzzle class under its name with the family's field table.
template <int N, class Family>
void registerPuzzle(ComponentTypes& types) {
    types.add("Puzzle" + std::to_string(N) + "Controller",
              {[] { return std::make_unique<PuzzleClass<N, Family>>(); }, &Family::Fields()});
}

}  // namespace qw
