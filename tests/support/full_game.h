// A whole game's progress as a player who finished it would carry it: all 78
// puzzles unlocked and solved over some weeks, each with its own time and
// hints, and the menu's settings chosen. The longest transfer code there is
// in ordinary play.
#pragma once

#include <cstdio>

#include "platform/prefs.h"
#include "platform/prefs_keys.h"

namespace qw::test {

inline StoreContents fullGameContents() {
    StoreContents c;
    c.values[keys::kPuzzleNumber] = 78;
    c.values[keys::kHintKey] = 13;
    c.values[keys::kTextSize] = std::string("largest");
    c.values[keys::kReduceMotion] = std::string("ON");
    for (int n = 1; n <= 78; ++n) c.values[keys::unlocked(n)] = c.values[keys::completed(n)] = 1;
    int day = 1, month = 3, minutes = 9 * 60;
    for (int n = 1; n <= 78; ++n) {
        minutes += 3 + (n * 37) % 41;
        if (n % 5 == 0 || minutes >= 23 * 60) {
            minutes = 8 * 60 + (n * 53) % 600;
            if (++day > 28) day = 1, ++month;
        }
        char when[64];
        std::snprintf(when, sizeof when, "2026-%02d-%02d %02d:%02d", month, day, minutes / 60, minutes % 60);
        c.solves.push_back({n, when, n % 7 == 0 ? 3 : n % 4 == 0 ? 1 : 0});
    }
    return c;
}

}  // namespace qw::test
