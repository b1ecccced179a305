// Preference store: ints and strings under case-sensitive keys. Reads never
// fail (a missing key gives the caller's default); each set is durable when it
// returns. Main thread only.
#pragma once

#include <string>

namespace qw {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) = 0;
};

}  // namespace qw
