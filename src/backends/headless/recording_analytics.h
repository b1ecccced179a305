// Headless analytics: records every event, for tests and scripted
// playthroughs to check.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics.h"

namespace qw {

class RecordingAnalytics : public AnalyticsLogger {
public:
    struct Entry {
        std::string name;
        std::string parameter;  // "" for an event without one
        int value = 0;
        bool operator==(const Entry&) const = default;
    };

    void logEvent(const std::string& name) override { events.push_back({name, "", 0}); }
    void logEvent(const std::string& name, const std::string& parameter, int value) override {
        events.push_back({name, parameter, value});
    }

    std::vector<Entry> events;  // in order
};

}  // namespace qw
