/*
 * Holds typed values in a map for one run and can swap its whole contents for another set. A swap
 * first puts the old contents aside, and a restore brings them back once.
 */
#include "backends/headless/memory_store.h"

namespace qw {

int MemoryPreferenceStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key stored with the other type reads as the default, although hasKey still finds it.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::setInt(const std::string& key, int value) { values_[key] = value; }

std::string MemoryPreferenceStore::getString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

bool MemoryPreferenceStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

StoreContents MemoryPreferenceStore::contents() { return {values_, solveRecords()}; }

bool MemoryPreferenceStore::replaceContents(const StoreContents& contents, std::string&) {
    // The snapshot must be taken before anything is overwritten. There is one slot, so a second
    // replacement drops the first snapshot.
    aside_ = this->contents();
    values_ = contents.values;
    solves_.clear();
    for (const SolveRecord& r : contents.solves) solves_[r.puzzle] = r;
    return true;
}

bool MemoryPreferenceStore::restoreSetAside(std::string& error) {
    if (!aside_) {
        error = "nothing was set aside";
        return false;
    }
    const StoreContents back = *aside_;
    values_ = back.values;
    solves_.clear();
    for (const SolveRecord& r : back.solves) solves_[r.puzzle] = r;
    // Emptying the slot makes a second restore fail instead of undoing later changes.
    aside_.reset();
    return true;
}

}  // namespace qw
