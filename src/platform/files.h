// Files in the persistent data folder, written whole: bytes go to a temporary
// file that is renamed into place, so a reader polling for the file never
// sees half of it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

// "" when written, else what went wrong (for one log line).
std::string writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qw
