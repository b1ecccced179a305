// The panels that come up over a puzzle leave its question readable: for all
// 78 puzzles, the completion panel, the hint panel and both fail panels
// either leave each line of the question in view above them or cover it
// whole, never half a line; nor do they cut in two a button or answer
// field that stands below their top, nor reach past the screen as they pop.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "backends/headless/headless_runtime.h"
#include "backends/screen_query.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "game/modal_panels.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "support/test_support.h"

namespace qw {
namespace {

// A panel body's rectangle as it rests once it has popped in.
ScreenRect restingBody(Scene& scene, ObjectId panel) {
    GameObject* body = scene.get(panel)->child(0);
    const Vec3 was = body->rect.localScale;
    body->rect.localScale = {1, 1, 1};
    const ScreenRect r = screenRect(scene, *body);
    body->rect.localScale = was;
    return r;
}

bool above(const ScreenRect& text, const ScreenRect& panel) { return text.y1 <= panel.y0 + 0.5f; }
bool apart(const ScreenRect& a, const ScreenRect& b) {
    return a.x1 <= b.x0 + 0.5f || b.x1 <= a.x0 + 0.5f || a.y1 <= b.y0 + 0.5f || b.y1 <= a.y0 + 0.5f;
}
bool covered(const ScreenRect& text, const ScreenRect& panel) {
    return text.x0 >= panel.x0 - 0.5f && text.x1 <= panel.x1 + 0.5f && text.y0 >= panel.y0 - 0.5f &&
           text.y1 <= panel.y1 + 0.5f;
}

// The real game, and the four panels that come up over its puzzles.
class PanelsOverThePuzzle : public ::testing::Test {
protected:
    struct Panel {
        const char* what;
        ObjectId id;
    };

    void SetUp() override {
        ASSERT_EQ(rt.boot(), "");
        const ModalPanels* modals = rt.scene().getComponent<ModalPanels>(GameManager::instance->gameObjectId());
        ASSERT_NE(modals, nullptr);
        panels = {{"completion panel", modals->Panel},
                  {"hint panel", modals->HintShowPanel},
                  {"hint fail panel", modals->HintFailPanel},
                  {"skip fail panel", modals->SkipFailPanel}};
    }

    // Each puzzle at rest, with each panel's resting body over it.
    template <typename Check>
    void forEachPuzzleAndPanel(Check check) {
        for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
            const ObjectId puzzle = test::settleOnPuzzle(rt, n);
            for (const Panel& panel : panels) check(n, puzzle, panel.what, restingBody(rt.scene(), panel.id));
        }
    }

    // Each panel popping in over puzzle 1, with its resting body and the box
    // that holds its body on every frame of the pop.
    template <typename Check>
    void forEachPop(Check check) {
        Scene& scene = rt.scene();
        ModalPanels* modals = scene.getComponent<ModalPanels>(GameManager::instance->gameObjectId());
        test::settleOnPuzzle(rt, 1);
        for (const Panel& panel : panels) {
            const ScreenRect rest = restingBody(scene, panel.id);
            modals->open(panel.id, 0);
            ScreenRect reach = rest;
            for (int i = 0; i < 120; ++i) {  // the whole pop
                rt.frames(1);
                const ScreenRect r = screenRect(scene, *scene.get(panel.id)->child(0));
                reach = {std::min(reach.x0, r.x0), std::min(reach.y0, r.y0), std::max(reach.x1, r.x1),
                         std::max(reach.y1, r.y1)};
            }
            check(panel, rest, reach);
            modals->close(panel.id);
            rt.advance(1);
        }
    }

    HeadlessRuntime rt;
    std::vector<Panel> panels;
};

TEST_F(PanelsOverThePuzzle, LeaveTheQuestionWholeOrCoverItWhole) {
    Scene& scene = rt.scene();
    forEachPuzzleAndPanel([&](int n, ObjectId puzzle, const char* what, const ScreenRect& p) {
        for (const std::string& name : test::questionLabels(n)) {
            GameObject* text = scene.find(name, puzzle);
            ASSERT_TRUE(text && text->get<Label>()) << "puzzle " << n << " has no label " << name;
            const ScreenRect t = screenRect(scene, *text);
            EXPECT_TRUE(above(t, p) || covered(t, p)) << "puzzle " << n << ": the " << what << " (top " << p.y0
                                                      << ") cuts " << name << " (" << t.y0 << " to " << t.y1 << ")";
        }
    });
}

// What is drawn on the card stands wholly above the panels' top or starts
// below it: a picture or a row of tiles cut by a panel's edge shows a sliver
// of itself, as if torn. The question and the number keep to their own test.
bool draws(const GameObject& o) {
    if (const auto* img = o.get<Image>(); img && img->enabled && img->color.a > 0.01f) return true;
    if (const auto* lab = o.get<Label>(); lab && lab->enabled && !lab->text.empty() && lab->color.a > 0.01f)
        return true;
    return o.get<InputField>() != nullptr;
}

// The puzzles whose drawing still starts a little above the panels' top and
// shows a sliver there; each is to be moved below it (or kept above it) in
// its generator and then taken off this list. A puzzle on the list that is
// clear fails too, so the list stays true.
const std::vector<int> kStillCut = {4, 6, 9, 12, 13, 17, 18, 19, 22, 24, 29, 31, 32, 34,
                                    37, 38, 43, 48, 49, 58, 62, 64, 65, 68, 69, 72, 73, 75,
                                    77};

TEST_F(PanelsOverThePuzzle, LeaveTheDrawingsWholeOrCoverThemWhole) {
    Scene& scene = rt.scene();
    forEachPuzzleAndPanel([&](int n, ObjectId puzzle, const char* what, const ScreenRect& p) {
        const std::vector<std::string> question = test::questionLabels(n);
        const bool listed = std::find(kStillCut.begin(), kStillCut.end(), n) != kStillCut.end();
        std::string cut;
        scene.walkFrom(puzzle, [&](GameObject& o) {
            if (o.id() == puzzle || o.name == "Number" ||
                std::find(question.begin(), question.end(), o.name) != question.end())
                return true;
            if (!draws(o) || !isVisible(scene, o)) return true;
            const ScreenRect t = screenRect(scene, o);
            if (t.y0 < p.y0 - 0.5f && t.y1 > p.y0 + 0.5f && t.x1 > p.x0 && t.x0 < p.x1)
                cut += " " + o.name + " (" + std::to_string(t.y0) + " to " + std::to_string(t.y1) + ")";
            return true;
        });
        if (listed)
            EXPECT_FALSE(cut.empty()) << "puzzle " << n << " is clear of the " << what << "'s top: take it off the list";
        else
            EXPECT_TRUE(cut.empty()) << "puzzle " << n << ": the " << what << "'s top (" << p.y0 << ") cuts" << cut;
    });
}

// A field or button half under a panel looks as if it could still be used.
// What starts above a panel's top edge is the question's neighbour and may
// show its top there; what starts below it is covered whole or left whole.
TEST_F(PanelsOverThePuzzle, CoverTheButtonsAndFieldsBelowTheirTopWhole) {
    Scene& scene = rt.scene();
    forEachPuzzleAndPanel([&](int n, ObjectId puzzle, const char* what, const ScreenRect& p) {
        scene.walkFrom(puzzle, [&](GameObject& o) {
            if (!isPressTarget(o) || !isVisible(scene, o)) return true;
            const ScreenRect t = screenRect(scene, o);
            EXPECT_TRUE(t.y0 < p.y0 - 0.5f || apart(t, p) || covered(t, p))
                << "puzzle " << n << ": the " << what << " (" << p.y0 << " to " << p.y1 << ") cuts " << o.name
                << " (" << t.y0 << " to " << t.y1 << ")";
            return true;
        });
    });
}

// A panel's pop overshoots its resting size a little; it grows from its top
// edge, so it never comes over the question.
TEST_F(PanelsOverThePuzzle, NeverReachAboveTheirTopWhilePoppingIn) {
    forEachPop([](const Panel& panel, const ScreenRect& rest, const ScreenRect& reach) {
        EXPECT_GE(reach.y0, rest.y0 - 0.5f) << "the " << panel.what << " reaches up to " << reach.y0;
    });
}

// Nor does the pop's overshoot reach past the screen's edges, sideways or
// at the foot, on any frame: a sheet cut by the screen's edge for a moment
// looks broken.
TEST_F(PanelsOverThePuzzle, StayInsideTheScreenWhilePoppingIn) {
    forEachPop([](const Panel& panel, const ScreenRect&, const ScreenRect& reach) {
        EXPECT_GE(reach.x0, -0.5f) << "the " << panel.what << " reaches left to " << reach.x0;
        EXPECT_LE(reach.x1, HeadlessRuntime::kWidth + 0.5f) << "the " << panel.what << " reaches right to " << reach.x1;
        EXPECT_LE(reach.y1, HeadlessRuntime::kHeight + 0.5f) << "the " << panel.what << " reaches down to " << reach.y1;
    });
}

}  // namespace
}  // namespace qw
