// The machine's local time, read one way for every runtime: as the game's
// LocalTime, as "YYYYMMDD-HHMMSS" for names of files the runtimes write beside
// others (a damaged store moved aside), or in any strftime format (the time of
// an analytics line).
#pragma once

#include <ctime>
#include <string>

#include "platform/system.h"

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

inline LocalTime localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

inline std::string fileTimestamp() { return localTimestamp("%Y%m%d-%H%M%S"); }

}  // namespace qw
