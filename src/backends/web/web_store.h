// The store as the page keeps it: the SQLite store in the page's folder in
// memory, lasting once the page has copied it to IndexedDB (web/pre.js). Its
// save trouble is the store's own, else the copy's: a full quota is told as a
// full disk, no IndexedDB (a private window) as storage that does not answer.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/store/sqlite_store.h"
#include "platform/prefs.h"

namespace qw {

// Every call of PreferenceStore is passed on to the SQLite store: a call
// added there must be passed on here too, or the page gets its default.
class BrowserStore : public PreferenceStore {
public:
    explicit BrowserStore(std::unique_ptr<SqlitePreferenceStore> store) : store_(std::move(store)) {}

    SqlitePreferenceStore& sqlite() { return *store_; }

    int getInt(const std::string& key, int defaultValue) override { return store_->getInt(key, defaultValue); }
    void setInt(const std::string& key, int value) override { store_->setInt(key, value); }
    std::string getString(const std::string& key, const std::string& defaultValue) override {
        return store_->getString(key, defaultValue);
    }
    void setString(const std::string& key, const std::string& value) override { store_->setString(key, value); }
    bool hasKey(const std::string& key) override { return store_->hasKey(key); }
    SaveTrouble saveTrouble() const override;
    void recordSolve(const SolveRecord& record) override { store_->recordSolve(record); }
    std::vector<SolveRecord> solveRecords() override { return store_->solveRecords(); }
    StoreContents contents() override { return store_->contents(); }
    bool canReplaceContents(std::string& why) override { return store_->canReplaceContents(why); }
    bool replaceContents(const StoreContents& contents, std::string& error) override {
        return store_->replaceContents(contents, error);
    }
    bool hasSetAside() override { return store_->hasSetAside(); }
    bool restoreSetAside(std::string& error) override { return store_->restoreSetAside(error); }

private:
    std::unique_ptr<SqlitePreferenceStore> store_;
};

}  // namespace qw
