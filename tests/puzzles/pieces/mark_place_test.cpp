// The right mark stands beside what it judges in every puzzle (or at the bare
// place its template gives it): once grown it covers neither the answer it
// marks nor any button or field on the card (Continue counted at its full size
// before it pops up), nor the question with the room it may grow into, and
// stays on the card. When the
// completion panel comes up it hides the mark whole or leaves it whole in view.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "backends/headless/content_check.h"
#include "engine/ui/events.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/choice.h"
#include "puzzles/contract.h"
#include "puzzles/pieces/mark_place.h"
#include "puzzles/pieces/properties.h"
#include "support/test_support.h"

namespace qw {
namespace {

struct Booted {
    HeadlessRuntime rt;
    GameObject* card = nullptr;
    PuzzleController* ctrl = nullptr;
    explicit Booted(int n) {
        rt.prefs().setInt(keys::kPuzzleNumber, n);
        EXPECT_EQ(rt.boot(), "");
        rt.advance(0.4);
        card = rt.scene().get(GameManager::instance->loadedPuzzle());
        if (card) ctrl = card->get<PuzzleController>();
    }
};

Box grownBox(const GameObject& card, const GameObject& mark) { return drawnBox(card, mark); }

class RightMark : public ::testing::TestWithParam<int> {};

TEST_P(RightMark, StandsBesideItsAnswerClearOfButtons) {
    const int n = GetParam();
    std::vector<std::string> anchors;
    {
        Booted b(n);
        ASSERT_NE(b.ctrl, nullptr);
        anchors = markAnchors(b.rt.scene(), *b.card, *b.ctrl);
    }
    for (const std::string& a : anchors) {
        Booted b(n);
        GameObject* anchor = nullptr;
        const ObjectId markId = showRightMark(b.rt.scene(), *b.card, *b.ctrl, a, anchor);
        ASSERT_NE(anchor, nullptr) << n << " " << a;
        if (!markId) continue;  // this puzzle shows no right mark
        b.rt.advance(0.21);
        GameObject* mark = b.rt.scene().get(markId);
        ASSERT_NE(mark, nullptr) << n;
        const Box m = grownBox(*b.card, *mark);
        // The content check's rule: beside what it judges, clear of the
        // answer, the buttons, the fields and the question, on the card.
        for (const ContentProblem& p :
             markProblems(b.rt.scene(), b.rt.engine().loader(), *b.card, *b.ctrl, *anchor, a, *mark, test::questionLabels(n)))
            ADD_FAILURE() << n << " " << a << ": " << p.line();
        // The mark stays up through the reveal, and at no moment of it covers
        // what the reveal shows: the drawing each revealed object is part of
        // (the card's child that holds it), wherever it comes to rest (a
        // piece on its way, a picture turning, passes by).
        std::vector<ObjectId> revealed = b.ctrl->Results;
        revealed.insert(revealed.end(), b.ctrl->ObjectsToReverse.begin(), b.ctrl->ObjectsToReverse.end());
        for (ObjectId one : {b.ctrl->Result, b.ctrl->Line, b.ctrl->NeedsToChange}) revealed.push_back(one);
        std::vector<ObjectId> drawings;
        for (ObjectId id : revealed) {
            const GameObject* o = b.rt.scene().get(id);
            while (o && o->parent() != b.card->id()) o = b.rt.scene().get(o->parent());
            if (o) drawings.push_back(o->id());
        }
        std::set<std::string> covered;
        std::map<std::string, Box> before;  // each shown part a tenth of a second ago
        for (int tenth = 0; tenth < 30 && !drawings.empty(); ++tenth) {
            std::map<std::string, Box> now;
            for (ObjectId d : drawings)
                b.rt.scene().walkFrom(d, [&](GameObject& part) {
                    if (!(part.get<Image>() || part.get<Label>()) || !isVisible(b.rt.scene(), part)) return true;
                    const Box box = grownBox(*b.card, part);
                    now[part.path()] = box;
                    const auto was = before.find(part.path());
                    const bool resting = was != before.end() && std::fabs(was->second.minX - box.minX) < 0.5f &&
                                         std::fabs(was->second.maxX - box.maxX) < 0.5f &&
                                         std::fabs(was->second.minY - box.minY) < 0.5f &&
                                         std::fabs(was->second.maxY - box.maxY) < 0.5f;
                    if (resting && m.overlaps(box)) covered.insert(part.path());
                    return true;
                });
            before = std::move(now);
            b.rt.advance(0.1);
        }
        for (const std::string& c : covered) ADD_FAILURE() << n << " " << a << ": the mark covers the reveal's " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPuzzle, RightMark, ::testing::Range(1, static_cast<int>(puzzleCatalog().size()) + 1),
                         [](const auto& tp) { return "P" + std::to_string(tp.param); });

}  // namespace
}  // namespace qw
