// The local time as "YYYYMMDD-HHMMSS", for names of files the runtimes write
// beside others (a damaged store moved aside, a shared picture).
#pragma once

#include <ctime>
#include <string>

namespace qw {

inline std::string fileTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace qw
