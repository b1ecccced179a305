// The debug log: levelled lines to stderr and, for tests and the script runner,
// to an in-memory list. Game diagnostics go here word for word.
#pragma once

#include <string>
#include <vector>

namespace qw {

// Silent is only an echo level: nothing is echoed (fuzzing, benchmarks).
enum class LogLevel { Debug, Info, Warning, Error, Silent };

class Log {
public:
    void write(LogLevel level, const std::string& line);
    void debug(const std::string& line) { write(LogLevel::Debug, line); }
    void info(const std::string& line) { write(LogLevel::Info, line); }
    void warning(const std::string& line) { write(LogLevel::Warning, line); }
    void error(const std::string& line) { write(LogLevel::Error, line); }

    // Lines below this level are kept in memory but not echoed to stderr.
    void setEchoLevel(LogLevel level) { echoLevel_ = level; }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    LogLevel echoLevel_ = LogLevel::Info;
    std::vector<std::string> lines_;
};

}  // namespace qw
