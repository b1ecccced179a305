// The local time as "YYYYMMDD-HHMMSS", for names of files the runtimes write
// beside others (a damaged store moved aside, a shared picture), or in any
// other strftime format (the time of an analytics line).
#pragma once

#include <ctime>
#include <string>

namespace qw {

// The local time now in a strftime format.
inline std::string localTimestamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

inline std::string fileTimestamp() { return localTimestamp("%Y%m%d-%H%M%S"); }

}  // namespace qw
