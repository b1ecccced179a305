// Multicast events with add and remove; subscribers are called in the order
// they subscribed. The subscriber list is copied on change and swapped in
// under a compare-and-swap spin flag, so a subscriber may be added from
// another thread (the ad SDK's callback) without a lock, and raising calls a
// snapshot, so subscribers may change the list while they are called.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qw {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    struct Subscription {
        uint64_t id = 0;
        constexpr bool operator==(const Subscription&) const = default;
    };

    Subscription add(Callback cb) {
        const uint64_t id = nextId_.fetch_add(1) + 1;
        change([&](List& list) { list.push_back({id, cb}); });  // a retry needs cb again
        return {id};
    }
    void remove(Subscription s) {
        change([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.id == s.id; }); });
    }
    bool contains(Subscription s) const {
        const auto current = snapshot();
        if (!current) return false;
        for (auto& e : *current)
            if (e.id == s.id) return true;
        return false;
    }
    size_t size() const {
        const auto current = snapshot();
        return current ? current->size() : 0;
    }
    void raise(Args... args) const {
        const auto current = snapshot();
        if (!current) return;
        for (auto& e : *current) e.cb(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Callback cb;
    };
    using List = std::vector<Entry>;

    void lock() const {
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() const { busy_.clear(std::memory_order_release); }
    std::shared_ptr<const List> snapshot() const {
        lock();
        auto current = list_;
        unlock();
        return current;
    }
    template <class F>
    void change(F&& edit) {
        // Built outside the flag; swapped in only if nobody changed it meanwhile.
        for (;;) {
            const auto current = snapshot();
            auto next = std::make_shared<List>(current ? *current : List{});
            edit(*next);
            lock();
            const bool same = list_ == current;
            if (same) list_ = std::move(next);
            unlock();
            if (same) return;
        }
    }

    mutable std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    std::shared_ptr<const List> list_;
    std::atomic<uint64_t> nextId_{0};
};

}  // namespace qw
