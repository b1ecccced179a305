// The record of each puzzle's first solve (when, and with how many hints),
// kept by the preference store and shown on the gallery's entries.
#pragma once

#include <string>
#include <vector>

#include "platform/prefs.h"

namespace qw {

class Scene;

// Records puzzle `n` as solved now, with `hints` spent on it; a puzzle solved
// before keeps its first record.
void recordSolve(Scene& scene, int n, int hints);

// "24 Dec · 💡 1" for puzzle n; without the date or the hints where they are
// not known (puzzles solved before the game kept them), "" without a record.
std::string solveSummary(const std::vector<SolveRecord>& records, int n);

}  // namespace qw
