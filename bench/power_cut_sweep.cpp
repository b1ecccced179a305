// The long power-cut sweep: each of the store's sessions (a new player who
// takes a code in and undoes it, a damaged store set aside, read-only
// leftovers) cut at every sync: once for each moment of the folder's names
// since its last sync with no unsynced bytes, once with everything kept and
// QW_POWER_CUT_SEEDS times (default 50) with a seeded random moment of names
// and random sectors. Reports the cuts, the steps acknowledged before them and the
// cuts after which something was lost, each named on stderr. The test
// (tests/backends/store/power_cut) runs the same with one seed a cut.
//   build/bench/qw_power_cut_sweep [--benchmark_filter=Damaged]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/store/power_cut/power_cut_session.h"

namespace {

using qw::test::PowerCutReport;
using qw::test::PowerCutSweep;
using qw::test::SessionStart;

int seedsPerCut() {
    const char* text = std::getenv("QW_POWER_CUT_SEEDS");
    const int n = text ? std::atoi(text) : 50;
    return n > 0 ? n : 50;
}

void sweep(benchmark::State& state, SessionStart start) {
    PowerCutReport report;
    for (auto _ : state) {
        PowerCutSweep s;
        s.start = start;
        s.seeds = seedsPerCut();
        s.firstSeed = 1000;
        report = qw::test::sweepPowerCuts(s);
    }
    state.counters["sync_points"] = report.syncPoints;
    state.counters["cuts"] = report.cuts;
    state.counters["acknowledged"] = report.acknowledged;
    state.counters["lost"] = static_cast<double>(report.losses.size());
    for (const std::string& loss : report.losses) std::fprintf(stderr, "lost: %s: %s\n", qw::test::nameOf(start), loss.c_str());
}

BENCHMARK_CAPTURE(sweep, NewPlayerWithACodeAndItsUndo, SessionStart::NewPlayer)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(sweep, DamagedStoreSetAside, SessionStart::DamagedStore)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(sweep, ReadOnlyLeftovers, SessionStart::ReadOnlyLeftovers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
