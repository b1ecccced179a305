// Noticing that files changed on disk, by looking when asked: a file whose
// time or size moved is read again, and it counts as changed only when what it
// holds differs, so a generator that rewrites every file unchanged changes
// nothing. A file that goes away or comes back counts as changed too.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qw {

class FileWatch {
public:
    // Starts watching `path` as it is now (a missing file too); no-op when watched.
    void add(const std::string& path);
    bool watches(const std::string& path) const { return seen_.count(path) != 0; }
    // The watched files that changed since the last look (or since added).
    std::vector<std::string> changed();

private:
    struct Stamp {
        bool present = false;
        int64_t time = 0;
        uintmax_t size = 0;
        uint64_t digest = 0;  // of the contents
    };
    static Stamp stampOf(const std::string& path, const std::optional<Stamp>& before);
    std::map<std::string, Stamp> seen_;
};

}  // namespace qw
