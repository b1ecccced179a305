// Multicast events with add and remove; subscribers are called in the order
// they subscribed. The list is swapped with compare-and-swap, so a subscriber
// may be added from another thread (the ad SDK's callback) without a lock.
#pragma once

#include <atomic>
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
        auto current = list_.load();
        for (;;) {
            auto built = std::make_shared<List>(current ? *current : List{});
            built->push_back({id, cb});
            std::shared_ptr<const List> next = std::move(built);
            if (list_.compare_exchange_weak(current, next)) return {id};
        }
    }
    void remove(Subscription s) {
        auto current = list_.load();
        for (;;) {
            auto built = std::make_shared<List>(current ? *current : List{});
            std::erase_if(*built, [&](const Entry& e) { return e.id == s.id; });
            std::shared_ptr<const List> next = std::move(built);
            if (list_.compare_exchange_weak(current, next)) return;
        }
    }
    bool contains(Subscription s) const {
        auto current = list_.load();
        if (!current) return false;
        for (auto& e : *current)
            if (e.id == s.id) return true;
        return false;
    }
    size_t size() const {
        auto current = list_.load();
        return current ? current->size() : 0;
    }
    void raise(Args... args) const {
        auto current = list_.load();  // a snapshot: subscribers may change it while we call
        if (!current) return;
        for (auto& e : *current) e.cb(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Callback cb;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_{};
    std::atomic<uint64_t> nextId_{0};
};

}  // namespace qw
