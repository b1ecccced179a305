// Preference store: ints and strings under case-sensitive keys. Reads never
// fail (a missing key gives the caller's default); each set is durable when it
// returns, or else kept in memory while saveTrouble() says why. Main thread only.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace qw {

// Why sets do not reach lasting storage just now.
enum class SaveTrouble {
    None,          // every set is saved when it returns
    StorageFull,   // the disk is full; saved once there is room
    ReadOnly,      // the folder or file cannot be written; saved once it can
    NewerVersion,  // a newer version of the game wrote the store: never written
    Unavailable,   // any other failure of the storage; retried
};

// When a puzzle was first solved and how many hints were spent on it on the
// way. Empty and -1: solved before the game kept these.
struct SolveRecord {
    int puzzle = 0;
    std::string solvedAt;  // local time, "YYYY-MM-DD HH:MM"
    int hints = -1;
    bool operator==(const SolveRecord&) const = default;
};

// Everything a store holds, as moved from one phone to another.
struct StoreContents {
    std::map<std::string, std::variant<int, std::string>> values;
    std::vector<SolveRecord> solves;  // by puzzle
    bool operator==(const StoreContents&) const = default;
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) = 0;
    virtual SaveTrouble saveTrouble() const { return SaveTrouble::None; }
    // The first solve of each puzzle: a later solve of the same puzzle changes
    // nothing. A store that keeps no records of its own keeps them for the run.
    virtual void recordSolve(const SolveRecord& record) { solves_.emplace(record.puzzle, record); }
    virtual std::vector<SolveRecord> solveRecords() {
        std::vector<SolveRecord> all;
        for (const auto& [puzzle, record] : solves_) all.push_back(record);
        return all;
    }

    // Everything held, for moving it to another phone.
    virtual StoreContents contents() { return {{}, solveRecords()}; }
    // Whether replaceContents could work now, asked before the player is
    // asked to confirm; false with `why` in the player's words ("there is no
    // room to save it"), to be followed by "so nothing was changed".
    virtual bool canReplaceContents(std::string& why) {
        why = "this store cannot take progress from a code";
        return false;
    }
    // Replaces everything held with `contents` in one step, after keeping what
    // was held aside so that restoreSetAside() can bring it back once. False
    // with `error` when nothing was changed, undo included.
    virtual bool replaceContents(const StoreContents& contents, std::string& error) {
        (void)contents;
        error = "this store cannot take progress from a code";
        return false;
    }
    virtual bool hasSetAside() { return false; }
    virtual bool restoreSetAside(std::string& error) {
        error = "nothing was set aside";
        return false;
    }

protected:
    std::map<int, SolveRecord> solves_;  // by puzzle
};

}  // namespace qw
