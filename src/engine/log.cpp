#include "engine/log.h"

#include <cstdio>

namespace qw {

void Log::write(LogLevel level, const std::string& line) {
    // Keep memory bounded in long desktop sessions; tests never get near this.
    if (lines_.size() > 20000) lines_.erase(lines_.begin(), lines_.begin() + 10000);
    lines_.push_back(line);
    if (level >= echoLevel_) {
        static const char* const names[] = {"debug", "info", "warning", "error"};
        std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], line.c_str());
    }
}

bool Log::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace qw
