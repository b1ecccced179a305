// Where the game's assets are read from when no --assets-dir is given, the
// same for every runtime.
#pragma once

#include <string>

namespace qw {

// QUIZZLEWICK_ASSETS, else the installed folder beside the binary
// (prefix/share/quizzlewick/assets), else the source tree's.
std::string defaultAssetsDir();

}  // namespace qw
