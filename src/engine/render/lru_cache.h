// A least-recently-used cache with a cost budget (bytes of texture, or one per
// entry). The renderer keeps its text textures and layouts in these so that a
// long session with ever-changing texts stays within a fixed amount of memory.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace qw {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(size_t budget) : budget_(budget) {}

    // The value, now the most recently used; nullptr when absent.
    Value* find(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->value;
    }

    // Stores (or replaces) a value, then drops the least recently used ones
    // until the total cost fits the budget. The new value always stays, even
    // when it alone is over budget, so a caller can use what it just made.
    Value& insert(const Key& key, Value value, size_t cost) {
        if (const auto it = index_.find(key); it != index_.end()) {
            total_ -= it->second->cost;
            entries_.erase(it->second);
            index_.erase(it);
        }
        entries_.push_front({key, std::move(value), cost});
        index_.emplace(key, entries_.begin());
        total_ += cost;
        while (total_ > budget_ && entries_.size() > 1) {
            total_ -= entries_.back().cost;
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
        return entries_.front().value;
    }

    void clear() {
        index_.clear();
        entries_.clear();
        total_ = 0;
    }
    size_t size() const { return entries_.size(); }
    size_t cost() const { return total_; }
    size_t budget() const { return budget_; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t cost;
    };
    size_t budget_;
    size_t total_ = 0;
    std::list<Entry> entries_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace qw
