#include "game/progress.h"

#include "engine/scene.h"
#include "game/solve_records.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"

namespace qw {

namespace {
PreferenceStore& store(Scene& s) { return *s.platform().prefs; }
}  // namespace

bool Progress::isUnlocked(int n) const { return store(scene_).getInt(keys::unlocked(n), 0) != 0; }

bool Progress::isSolved(int n) const { return store(scene_).getInt(keys::completed(n), 0) == 1; }

void Progress::markSolved(int n) {
    // A flag naming a puzzle that does not exist must not reach the store.
    if (n < keys::kPuzzleCount) store(scene_).setInt(keys::unlocked(n + 1), 1);
    store(scene_).setInt(keys::completed(n), 1);
    recordSolve(scene_, n, hintBought(n) ? 1 : 0);
}

bool Progress::hintBought(int n) const { return store(scene_).getInt(keys::hintBought(n), 0) == 1; }

void Progress::buyHint(int n) { store(scene_).setInt(keys::hintBought(n), 1); }

}  // namespace qw
