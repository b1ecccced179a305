// Analytics logger: events by name, optionally with one named int parameter.
// Names and parameters are passed on exactly as given. Main thread only.
#pragma once

#include <string>

namespace qw {

class AnalyticsLogger {
public:
    virtual ~AnalyticsLogger() = default;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::string& parameter, int value) = 0;
};

}  // namespace qw
