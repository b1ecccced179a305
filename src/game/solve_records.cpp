/*
 * The two functions meet in the text of solvedAt: recordSolve writes it with the date in front,
 * and solveSummary reads the date back from there. Either half of a summary may be missing.
 */
#include "game/solve_records.h"

#include <cstdio>

#include "engine/scene.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace qw {

void recordSolve(Scene& scene, int n, int hints) {
    SolveRecord r;
    r.puzzle = n;
    r.hints = hints;
    // Without system services solvedAt keeps its default, and the solve is still recorded.
    if (SystemServices* system = scene.platform().system) {
        const LocalTime t = system->localTime();
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
        r.solvedAt = when;
    }
    scene.platform().prefs->recordSolve(r);
}

std::string solveSummary(const std::vector<SolveRecord>& records, int n) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (const SolveRecord& r : records) {
        if (r.puzzle != n) continue;
        std::string date;
        int year = 0, month = 0, day = 0;
        // Reading stops after the day, so "2024-12-24 18:05" gives "24 Dec"; the month's range
        // also keeps the index into kMonths valid.
        if (std::sscanf(r.solvedAt.c_str(), "%d-%d-%d", &year, &month, &day) == 3 && month >= 1 && month <= 12 &&
            day >= 1 && day <= 31)
            date = std::to_string(day) + " " + kMonths[month - 1];
        const std::string hints = r.hints >= 0 ? "💡 " + std::to_string(r.hints) : "";
        return date.empty() || hints.empty() ? date + hints : date + " · " + hints;
    }
    return "";
}

}  // namespace qw
