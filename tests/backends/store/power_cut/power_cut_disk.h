// A disk that loses power, under the game and under SQLite alike: the test
// binary that links power_cut_calls.cpp takes the file system calls over
// (open, write, rename, unlink, fsync...) and, while a PowerCutDisk watches
// a folder, keeps what of that folder has reached the platter. A file's
// bytes are on disk from its last fsync; its name (created, renamed, removed)
// from the last fsync of the folder. At a chosen sync the power goes: from
// then on every call on the folder fails, and restore() then makes the folder
// what the disk held: the names as of the folder's last sync or a later state
// of them (names change in order), each file as of its own last sync, with
// none, all or a seeded random choice of the sectors written since.
// One at a time; the folder's subfolders are not watched.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qw::test {

class PowerCutDisk {
public:
    // What reaches the disk of the work not yet synced when the power goes.
    struct Cut {
        enum class Bytes { None, All, Random };
        static constexpr int kRandomNames = -1, kAllNames = 1 << 30;
        // How many of the changes of names made since the folder's last
        // sync are on the disk (they land in order; more than were made is all).
        int names = 0;
        Bytes bytes = Bytes::None;  // the sectors written since each file's last sync
        uint32_t seed = 0;          // picks what Random keeps, the same each time
    };

    // Watches `folder`: what is in it now counts as on the disk.
    explicit PowerCutDisk(const std::string& folder);
    // Stops watching (restore() first to see the cut).
    ~PowerCutDisk();
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    // The power goes at sync number `k` (counting from 1), before it is done.
    void cutAtSync(int k, const Cut& cut);
    // The power goes now, after everything the session did.
    void cutNow(const Cut& cut);

    bool poweredOff() const;
    // Syncs of the folder's files and of the folder itself so far.
    int syncs() const;
    struct Restored {
        std::string survived;  // in a line: "names as of 2 of 3 changes..., 7 of 12 unsynced sectors"
        int nameChanges = 0;   // made since the folder's last sync when the power went
    };
    // Once the power went: stops watching and leaves the folder as the disk held it.
    Restored restore();

    // For power_cut_calls.cpp.
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace qw::test
