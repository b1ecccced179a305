// A player's sessions on the desktop store, played on a PowerCutDisk and cut
// at every sync: a new player who takes a code in and undoes it, a store
// that is damaged and set aside, and a store with read-only leftovers of an
// earlier session. After each cut the store is opened again and must hold
// exactly what it held after some step between the last one it acknowledged
// and the one the power cut short, with the undo copy, the damaged file and
// the earlier session's log where they belong. Shared by the test and the
// long sweep in bench/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw::test {

enum class SessionStart {
    NewPlayer,          // an empty folder; the session takes a code in and undoes it
    DamagedStore,       // a file that is no database, with a log of its own, to be set aside
    ReadOnlyLeftovers,  // an earlier session's log and index, read-only, holding its last set
};

struct PowerCutSweep {
    SessionStart start = SessionStart::NewPlayer;
    // At each sync, a cut for each moment of the folder's names since its
    // last sync, with no unsynced bytes kept (a name may reach the disk
    // before the bytes under it),
    bool everyMomentOfNames = true;
    // one with everything kept (as when only the game dies),
    bool everythingKept = true;
    // and this many with a seeded random moment of names and random sectors.
    int seeds = 1;
    uint32_t firstSeed = 1;
};

struct PowerCutReport {
    int syncPoints = 0;    // in one session, the power left on
    int cuts = 0;          // sessions cut (at each sync point and once after the end, in each way)
    int acknowledged = 0;  // steps acknowledged before their cut, over all cuts
    std::vector<std::string> losses;  // one line per cut after which something was wrong
};

// Plays the sweep; the read-only leftovers as an ordinary user (as root, in
// a child that has given up root), so the permissions bind.
PowerCutReport sweepPowerCuts(const PowerCutSweep& sweep);

const char* nameOf(SessionStart start);

}  // namespace qw::test
