/*
 * Boots the game at a chosen puzzle, then puts a puzzle built from the test's own JSON in its
 * place and counts that puzzle's children and the clips played. A failed boot or template throws,
 * so no test runs on half a fixture.
 */
#include "support/puzzle_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/template/loader.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"

namespace qw::test {

PuzzleFixture::PuzzleFixture(int number, const std::string& json) {
    // Stored before the boot, so the game comes up on this puzzle.
    rt.prefs().setInt(keys::kPuzzleNumber, number);
    if (const std::string err = rt.boot(); !err.empty()) throw std::runtime_error(err);
    rt.advance(0.3);
    GameManager& gm = *GameManager::instance;
    // Removed at once, so the holder never has two puzzles.
    scene().destroyImmediate(gm.loadedPuzzle());
    LoadResult r = scene().templates()->instantiateText(scene(), "fixture", json, gm.PuzzleHolder);
    if (!r) throw std::runtime_error(r.error);
    root = r.root;
    rt.frames(1);  // the controller starts
    // Forgets the sounds of booting and starting, so plays() counts only what the test causes.
    rt.audio().plays.clear();
}

// Counts direct children only; 0 when the puzzle is gone.
int PuzzleFixture::count(const std::string& childName) {
    GameObject* r = scene().get(root);
    if (!r) return 0;
    int n = 0;
    for (size_t i = 0; i < r->childCount(); ++i)
        if (r->child(i)->name == childName) ++n;
    return n;
}

int PuzzleFixture::plays(const std::string& clip) const {
    const auto& p = const_cast<HeadlessRuntime&>(rt).audio().plays;
    return static_cast<int>(std::count(p.begin(), p.end(), clip));
}

}  // namespace qw::test
