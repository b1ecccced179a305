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

#include "engine/ui/events.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"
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

// What a right mark can judge: the answer place, and every option that is the
// right one to press.
std::vector<std::string> anchorsOf(Booted& b) {
    std::vector<std::string> out;
    const std::string cardPath = b.card->path() + "/";
    auto relative = [&](const GameObject& o) { return o.path().substr(cardPath.size()); };
    if (GameObject* place = b.rt.scene().get(b.ctrl->IndicationAppearingPlace)) out.push_back(relative(*place));
    b.rt.scene().walkFrom(b.card->id(), [&](GameObject& o) {
        const auto* p = o.get<Properties>();
        if (p && p->NeedsToBeSelected && o.get<Button>()) out.push_back("option:" + relative(o));
        return true;
    });
    return out;
}

Box grownBox(const GameObject& card, const GameObject& mark) {
    Vec2 c[4];
    worldCorners(mark, c);
    const Affine toCard = card.worldMatrix().inverse();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : c) {
        const Vec2 q = toCard.apply(p);
        b.minX = std::min(b.minX, q.x); b.maxX = std::max(b.maxX, q.x);
        b.minY = std::min(b.minY, q.y); b.maxY = std::max(b.maxY, q.y);
    }
    return b;
}

class RightMark : public ::testing::TestWithParam<int> {};

TEST_P(RightMark, StandsBesideItsAnswerClearOfButtons) {
    const int n = GetParam();
    std::vector<std::string> anchors;
    {
        Booted b(n);
        ASSERT_NE(b.ctrl, nullptr);
        anchors = anchorsOf(b);
    }
    for (const std::string& a : anchors) {
        Booted b(n);
        const bool option = a.rfind("option:", 0) == 0;
        GameObject* anchor = b.rt.scene().find(option ? a.substr(7) : a, b.card->id());
        ASSERT_NE(anchor, nullptr) << n << " " << a;
        // A bare place is where the mark goes; anything drawn is the answer.
        std::vector<std::pair<std::string, Box>> keepClear;
        if (!anchor->components().empty()) keepClear.push_back({"the answer", boxIn(*b.card, *anchor)});
        b.rt.scene().walkFrom(b.card->id(), [&](GameObject& o) {
            if (o.get<Button>() || o.get<InputField>()) keepClear.push_back({o.path(), boxIn(*b.card, o)});
            return true;
        });
        ObjectId markId;
        if (option) {
            b.rt.scene().selectedObject = anchor->id();
            markId = chooseOption(*b.ctrl);
        } else {
            markId = b.ctrl->RightFeedback();
        }
        if (!markId) continue;  // this puzzle shows no right mark
        b.rt.advance(0.21);
        GameObject* mark = b.rt.scene().get(markId);
        ASSERT_NE(mark, nullptr) << n;
        const Box m = grownBox(*b.card, *mark);
        EXPECT_GT(m.maxX - m.minX, 60) << n << " " << a << ": the mark is too small to read";
        EXPECT_TRUE(m.inside(boxIn(*b.card, *b.card)))
            << n << " " << a << ": off the card";
        for (const auto& [what, k] : keepClear)
            EXPECT_FALSE(m.overlaps(k)) << n << " " << a << ": the mark covers " << what;
        for (const std::string& q : test::questionLabels(n)) {
            GameObject* text = b.rt.scene().find(q, b.card->id());
            ASSERT_NE(text, nullptr) << n << " " << q;
            // With the room it may grow into at a larger text size.
            Box question = boxIn(*b.card, *text);
            if (const Label* l = text->get<Label>(); l && l->valign != VAlign::Bottom) question.minY -= l->room;
            EXPECT_FALSE(m.overlaps(question)) << n << " " << a << ": the mark covers the question's " << q;
        }
        // The completion body as it rests once popped in (it waits at zero scale).
        const Box panel = boxIn(*b.card, *b.rt.scene().get(b.ctrl->Panel)->child(0));
        EXPECT_TRUE(m.inside(panel) || !m.overlaps(panel))
            << n << " " << a << ": the completion panel's edge cuts the mark";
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

INSTANTIATE_TEST_SUITE_P(EveryPuzzle, RightMark, ::testing::Range(1, 79),
                         [](const auto& tp) { return "P" + std::to_string(tp.param); });

}  // namespace
}  // namespace qw
