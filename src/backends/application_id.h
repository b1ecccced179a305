// The identifier the game is installed under (its package name), used for
// store links; both runtimes take it from their settings or fall back to this.
#pragma once

#include <string>

namespace qw {

inline constexpr const char* kDefaultApplicationId = "com.quizzlewick.game";

// A data folder path as SystemServices hands it out: ending with a separator.
inline std::string withTrailingSeparator(std::string path) {
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

}  // namespace qw
