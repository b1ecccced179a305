// Files in the persistent data folder, written whole: bytes go to a temporary
// file that is renamed into place, so a reader polling for the file never
// sees half of it; and the time stamp their names begin with. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace qw {

// "" when written, else what went wrong (for one log line).
std::string writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

// A time as "yyyy-MM-dd_HH-mm-ss" (2024-03-05_17-08-09), the stamp that
// begins the names of saved screenshots and of what the desktop's outbox
// keeps: such names sort by time and hold nothing that a FAT, exFAT or
// Windows disk refuses.
std::string fileStamp(const LocalTime& time);
// Whether `name` begins with such a stamp and "_".
bool beginsWithFileStamp(std::string_view name);

}  // namespace qw
