/*
 * Reads and writes the player's progress straight through to the preference store, caching
 * nothing, so separate Progress objects over one scene agree. The puzzle count comes from the
 * scene's templates, and exists() builds on it to guard what setCurrent() and advance() store.
 * Without templates the count is 0 and no puzzle exists.
 */
#include "game/progress.h"

#include <algorithm>
#include <string>

#include "engine/scene.h"
#include "engine/template/loader.h"
#include "game/solve_records.h"
#include "puzzles/catalog.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"

namespace qw {

namespace {
PreferenceStore& store(Scene& s) { return *s.platform().prefs; }
}  // namespace

std::string puzzleResourcePath(int n) { return "LEVELS/P" + std::to_string(n); }

int Progress::count() const { return scene_.templates() ? registeredPuzzleCount(scene_.templates()->types()) : 0; }

bool Progress::exists(int n) const {
    return n >= 1 && n <= count() && scene_.templates() && scene_.templates()->exists(puzzleResourcePath(n));
}

int Progress::current() const {
    // Clamps only what is returned; the stored number stays. With 40 puzzles, a stored 500 reads
    // as 40 and a stored -3 as 1.
    return std::clamp(store(scene_).getInt(keys::kPuzzleNumber, keys::kDefaultPuzzleNumber), 1, count());
}

void Progress::setCurrent(int n) {
    if (!exists(n)) {
        scene_.log().error("refusing to store PuzzleNumber " + std::to_string(n) + ": no such puzzle");
        return;
    }
    store(scene_).setInt(keys::kPuzzleNumber, n);
}

bool Progress::advance() {
    const int next = current() + 1;
    if (!exists(next)) return false;
    // exists(next) has passed by now, so setCurrent() below cannot refuse and leave an unlock
    // without the move.
    store(scene_).setInt(keys::unlocked(next), 1);
    setCurrent(next);
    return true;
}

bool Progress::isUnlocked(int n) const { return store(scene_).getInt(keys::unlocked(n), 0) != 0; }

bool Progress::isSolved(int n) const { return store(scene_).getInt(keys::completed(n), 0) == 1; }

void Progress::markSolved(int n) {
    // A flag naming a puzzle that does not exist must not reach the store.
    if (n < count()) store(scene_).setInt(keys::unlocked(n + 1), 1);
    store(scene_).setInt(keys::completed(n), 1);
    // Hints count as 0 or 1 because the purchase is a single flag.
    recordSolve(scene_, n, hintBought(n) ? 1 : 0);
}

bool Progress::hintBought(int n) const { return store(scene_).getInt(keys::hintBought(n), 0) == 1; }

void Progress::buyHint(int n) { store(scene_).setInt(keys::hintBought(n), 1); }

}  // namespace qw
