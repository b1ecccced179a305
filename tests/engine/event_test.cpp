// Multicast events: order, removal, changes while raising, and adds from
// another thread while the main thread raises.
#include "engine/event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace qw {
namespace {

TEST(Event, SubscribersAreCalledInTheOrderTheySubscribedWithTheArguments) {
    Event<int, std::string> e;
    std::vector<std::string> got;
    // who is captured by value because the loop variable changes each round, while got is shared
    // by reference, so the order of its entries is the order of the calls.
    for (const char* who : {"a", "b", "c"})
        e.add([&got, who](int n, const std::string& s) { got.push_back(who + std::to_string(n) + s); });
    e.raise(3, "x");
    EXPECT_EQ(got, (std::vector<std::string>{"a3x", "b3x", "c3x"}));
    EXPECT_EQ(e.size(), 3u);
}

TEST(Event, RemoveTakesOutOnlyThatSubscriber) {
    Event<> e;
    std::string got;
    const auto a = e.add([&] { got += "a"; });
    const auto b = e.add([&] { got += "b"; });
    const auto c = e.add([&] { got += "c"; });
    // Subscriptions must differ, since remove and contains tell the subscribers apart by them.
    EXPECT_NE(a, b);
    e.remove(b);
    EXPECT_FALSE(e.contains(b));
    EXPECT_TRUE(e.contains(a));
    EXPECT_TRUE(e.contains(c));
    e.raise();
    EXPECT_EQ(got, "ac");
    e.remove(b);  // twice: nothing more happens
    e.remove(a);
    got.clear();
    e.raise();
    EXPECT_EQ(got, "c");
    EXPECT_EQ(e.size(), 1u);
}

TEST(Event, ASubscriberAddedWhileRaisingWaitsForTheNextRaise) {
    Event<> e;
    int late = 0;
    bool added = false;
    // Declared before add so that the callback can capture it by reference. It gets its value when
    // add returns, ahead of the first raise that reads it.
    Event<>::Subscription self;
    self = e.add([&] {
        if (!added) {
            added = true;
            e.add([&] { ++late; });
            e.remove(self);  // and one that leaves while it is called
        }
    });
    e.raise();
    EXPECT_EQ(late, 0);
    // The first raise added one subscriber and removed the one running, so this raise reaches the
    // new one alone and one subscriber is left.
    e.raise();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(e.size(), 1u);
}

TEST(Event, RaisingAnEmptyEventDoesNothing) {
    Event<float> e;
    e.raise(1.f);
    EXPECT_EQ(e.size(), 0u);
    // A default-made Subscription must not match anything.
    EXPECT_FALSE(e.contains({}));
}

TEST(Event, AddsFromAnotherThreadWhileRaisingAllLand) {
    Event<int> e;
    std::atomic<long> calls{0};
    e.add([&](int) { calls.fetch_add(1); });
    constexpr int kAdds = 2000;
    // go holds the other thread back until the raising is about to start, so that the two overlap.
    // finished is set after the last add, so the raising loop cannot stop before all adds are
    // made.
    std::atomic<bool> go{false}, finished{false};
    std::thread other([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kAdds; ++i) e.add([&](int) { calls.fetch_add(1); });
        finished.store(true);
    });
    go.store(true);
    long raises = 0;
    while (!finished.load()) {
        e.raise(1);
        ++raises;
    }
    other.join();
    EXPECT_GT(raises, 0);
    EXPECT_EQ(e.size(), kAdds + 1u);
    // How many calls the loop made depends on timing, so only the difference over one quiet raise
    // is checked: 2000 added plus the first one, 2001.
    const long before = calls.load();
    e.raise(2);
    EXPECT_EQ(calls.load() - before, kAdds + 1);
}

TEST(Event, AddsFromTwoThreadsAtOnceKeepEveryoneAndEveryId) {
    Event<> e;
    constexpr int kEach = 1000;
    // Each thread fills its own vector, so the event is the only object they share. The vectors
    // are read after both joins.
    std::vector<Event<>::Subscription> subsA, subsB;
    std::thread a([&] {
        for (int i = 0; i < kEach; ++i) subsA.push_back(e.add([] {}));
    });
    std::thread b([&] {
        for (int i = 0; i < kEach; ++i) subsB.push_back(e.add([] {}));
    });
    a.join();
    b.join();
    EXPECT_EQ(e.size(), 2u * kEach);
    std::vector<uint64_t> ids;
    for (auto& s : subsA) ids.push_back(s.id);
    for (auto& s : subsB) ids.push_back(s.id);
    // Sorting brings equal ids next to each other, which is what adjacent_find needs to catch a
    // duplicate among the 2000.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique";
    for (auto& s : subsA) EXPECT_TRUE(e.contains(s));
}

}  // namespace
}  // namespace qw
