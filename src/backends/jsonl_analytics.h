// Desktop analytics: each event is one JSON line appended to analytics.jsonl
// in the data folder ({"time":..., "name":..., "parameters":{...}}). Before a
// line would take the file past kMaxBytes the file moves to analytics.1.jsonl
// (replacing the one before) and a fresh one starts. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/log.h"
#include "platform/analytics.h"
#include "platform/files.h"

namespace qw {

class JsonlAnalytics : public AnalyticsLogger {
public:
    static constexpr uintmax_t kMaxBytes = maxBytes(FileKind::Analytics);

    // dataPath: the persistent data folder (made if missing).
    JsonlAnalytics(Log& log, const std::string& dataPath, uintmax_t maxBytes = kMaxBytes);

    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameter, int value) override;

    const std::string& path() const { return path_; }
    const std::string& rotatedPath() const { return rotated_; }

private:
    void append(const std::string& line);

    Log& log_;
    std::string path_, rotated_;
    uintmax_t maxBytes_;
    bool failing_ = false;  // one log line per run of failures, not one per event
};

}  // namespace qw
