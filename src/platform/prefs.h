// Preference store: ints and strings under case-sensitive keys. Reads never
// fail (a missing key gives the caller's default); each set is durable when it
// returns, or else kept in memory while saveTrouble() says why. Main thread only.
#pragma once

#include <string>

namespace qw {

// Why sets do not reach lasting storage just now.
enum class SaveTrouble {
    None,          // every set is saved when it returns
    StorageFull,   // the disk is full; saved once there is room
    ReadOnly,      // the folder or file cannot be written; saved once it can
    NewerVersion,  // a newer version of the game wrote the store: never written
    Unavailable,   // any other failure of the storage; retried
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) = 0;
    virtual SaveTrouble saveTrouble() const { return SaveTrouble::None; }
};

}  // namespace qw
