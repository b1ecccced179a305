// The puzzles' host seen from a bare engine: a puzzle finds whatever
// component of its scene hosts it, publishes its texts, copies the shared
// references, completes through it and takes no answers while it is leaving.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/platform.h"
#include "puzzles/catalog.h"
#include "puzzles/host.h"
#include "puzzles/typed/typed.h"

namespace qw {
namespace {

class FakeHost : public Component, public PuzzleHost {
public:
    std::string_view typeName() const override { return "FakeHost"; }
    void publishTexts(const std::string& h, const std::string& c) override {
        hint = h;
        completion = c;
    }
    PuzzleShared puzzleShared() const override { return shared; }
    void solved(ObjectId puzzle) override { solves.push_back(puzzle); }
    void complete() override { ++completions; }
    bool isLeaving(ObjectId puzzle) const override { return puzzle == leaving; }

    std::string hint, completion;
    PuzzleShared shared;
    int completions = 0;
    std::vector<ObjectId> solves;
    ObjectId leaving;
};

struct Hosted : ::testing::Test {
    Hosted() : engine(log, platform, "") { log.setEchoLevel(LogLevel::Silent); }
    Scene& scene() { return engine.scene(); }
    Log log;
    Platform platform;
    Engine engine;
};

TEST_F(Hosted, APuzzleTalksToTheHostOfItsScene) {
    FakeHost& host = scene().create("Host").add<FakeHost>();
    host.shared.Panel = scene().create("Panel").id();
    host.shared.RightIndication = {"PREFABS/RightIndication"};
    GameObject& card = scene().create("Card");
    auto& puzzle = card.add<TypedAnswerController>(puzzleRow(4));
    engine.frame(1.f / 60);  // the puzzle starts

    EXPECT_EQ(host.hint, "Actually, there are 8 triangles.");
    EXPECT_EQ(host.completion, "You are too good at counting!");
    EXPECT_EQ(puzzle.Panel, host.shared.Panel);
    EXPECT_EQ(puzzle.RightIndication.path, "PREFABS/RightIndication");

    puzzle.check();  // puzzle 4 completes at once
    EXPECT_EQ(host.completions, 1);
    ASSERT_FALSE(host.solves.empty());
    EXPECT_EQ(host.solves.front(), card.id());

    host.leaving = card.id();
    EXPECT_FALSE(puzzle.takesAnswers());
    puzzle.check();
    EXPECT_EQ(host.completions, 1);
}

// A puzzle that reveals its answer before it completes is solved the moment
// the answer is judged: the reveal and the Continue button are only telling it.
TEST_F(Hosted, ARightAnswerIsSolvedBeforeItsRevealOrItsContinue) {
    FakeHost& host = scene().create("Host").add<FakeHost>();
    host.shared.RightIndication = {"PREFABS/RightIndication"};
    for (int n : {33, 12, 4}) {  // a timed reveal, a Continue button, at once
        SCOPED_TRACE(n);
        host.solves.clear();
        host.completions = 0;
        GameObject& card = scene().create("Card");
        auto& puzzle = card.add<PuzzleController>(puzzleRow(n));
        engine.frame(1.f / 60);
        puzzle.rightFeedback();
        EXPECT_EQ(host.solves, std::vector<ObjectId>{card.id()});
        puzzle.check();
        EXPECT_EQ(host.completions, puzzleRow(n).finish == Finish::Immediate ? 1 : 0);
        scene().destroyImmediate(card.id());
    }
}

TEST_F(Hosted, WithoutAHostAPuzzleSaysSoAndStillTakesAnswers) {
    auto& puzzle = scene().create("Card").add<TypedAnswerController>(puzzleRow(4));
    engine.frame(1.f / 60);
    EXPECT_TRUE(puzzle.takesAnswers());
    bool said = false;
    for (const auto& line : log.lines())
        if (line.find("Puzzle4Controller started without a game manager") != std::string::npos) said = true;
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace qw
