// The headless preference store: the same typed keys as the desktop store,
// kept in memory for one run (tests and scripted playthroughs).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/prefs.h"

namespace qw {

class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;

    int getInt(const std::string& key, int defaultValue) override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;

    size_t size() const { return values_.size(); }
    StoreContents contents() override;
    bool canReplaceContents(std::string&) override { return true; }
    bool replaceContents(const StoreContents& contents, std::string& error) override;
    bool hasSetAside() override { return aside_.has_value(); }
    bool restoreSetAside(std::string& error) override;

private:
    std::map<std::string, std::variant<int, std::string>> values_;
    std::optional<StoreContents> aside_;
};

}  // namespace qw
