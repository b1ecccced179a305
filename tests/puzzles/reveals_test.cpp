// The reveals of the real puzzles, with and without reduce motion. With it a
// reveal cuts from step to step: what it shows changes on single frames,
// never over a run of frames, and still changes (the solution is shown).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

#include "backends/headless/headless_runtime.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/contract.h"

namespace qw {
namespace {

// How every object of the puzzle looks now: its place, size, turn, whether it
// shows, and its images' fill and colour.
std::map<uint64_t, std::string> looks(Scene& s, ObjectId root) {
    std::map<uint64_t, std::string> out;
    std::vector<ObjectId> todo{root};
    while (!todo.empty()) {
        GameObject* o = s.get(todo.back());
        todo.pop_back();
        if (!o) continue;
        std::ostringstream l;
        const Vec3 p = o->worldPosition(), k = o->localScale();
        l << o->activeInHierarchy() << ' ' << p.x << ',' << p.y << ' ' << k.x << ',' << k.y << ' ' << o->rect.rotation;
        if (const auto* img = o->get<Image>())
            l << ' ' << img->fillAmount << ' ' << img->color.r << ',' << img->color.g << ',' << img->color.b << ',' << img->color.a;
        if (const auto* lab = o->get<Label>()) l << ' ' << lab->enabled << ' ' << lab->text;
        out[(uint64_t(o->id().index) << 32) | o->id().generation] = l.str();
        for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(o->child(i)->id());
    }
    return out;
}

struct Watched {
    int changedFrames = 0;  // frames on which something looked different from the frame before
    int longestRun = 0;     // the most of them in a row
};

// Runs the puzzle's Check (the moment its answer is judged right) and watches
// the puzzle for three seconds, frame by frame.
Watched watchReveal(int number, bool reduceMotion) {
    HeadlessRuntime rt;
    rt.prefs().setInt(keys::kPuzzleNumber, number);
    rt.prefs().setString(keys::kReduceMotion, reduceMotion ? "ON" : "OFF");
    rt.prefs().setString(keys::kRateUsPressed, "true");
    EXPECT_EQ(rt.boot(), "");
    rt.advance(1.5);  // the puzzle is in and still
    const ObjectId puzzle = GameManager::instance->loadedPuzzle();
    auto* ctrl = rt.scene().get(puzzle)->get<PuzzleController>();
    EXPECT_NE(ctrl, nullptr);
    if (!ctrl) return {};
    auto before = looks(rt.scene(), puzzle);
    ctrl->check();
    Watched w;
    int run = 0;
    auto atCheck = looks(rt.scene(), puzzle);
    if (atCheck != before) ++w.changedFrames;  // shown at once, within the answer's own frame
    before = std::move(atCheck);
    for (int f = 0; f < 360; ++f) {
        rt.frames(1);
        auto now = looks(rt.scene(), puzzle);
        if (now != before) {
            ++w.changedFrames;
            w.longestRun = std::max(w.longestRun, ++run);
        } else {
            run = 0;
        }
        before = std::move(now);
    }
    return w;
}

struct RevealCase {
    int puzzle;
};
void PrintTo(const RevealCase& c, std::ostream* os) {
    *os << "puzzle " << c.puzzle << " (" << revealName(puzzleRow(c.puzzle).reveal) << ")";
}

class RevealWithReduceMotion : public ::testing::TestWithParam<RevealCase> {};

TEST_P(RevealWithReduceMotion, CutsFromStepToStepAndStillShowsTheSolution) {
    const Watched w = watchReveal(GetParam().puzzle, true);
    EXPECT_GT(w.changedFrames, 0) << "the reveal shows nothing";
    EXPECT_LE(w.longestRun, 1) << "something moves over " << w.longestRun << " frames in a row";
}

std::vector<RevealCase> puzzlesWithReveals() {
    std::vector<RevealCase> out;
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n)
        if (puzzleRow(n).reveal != Reveal::None) out.push_back({n});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryRevealKind, RevealWithReduceMotion, ::testing::ValuesIn(puzzlesWithReveals()),
                         [](const auto& tp) { return "P" + std::to_string(tp.param.puzzle); });

// The watch itself sees motion: without reduce motion the car park turns over
// many frames.
TEST(RevealWithMotion, TurnsTheCarParkOverManyFrames) {
    const Watched w = watchReveal(30, false);
    EXPECT_GT(w.longestRun, 30);
}

}  // namespace
}  // namespace qw
