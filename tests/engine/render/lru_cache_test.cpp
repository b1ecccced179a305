/*
 * Checks a cache limited by the summed cost of its entries, not their number. insert takes a key,
 * a value and a cost, and find also marks its entry as recently used, so lookups affect what the
 * next insert drops.
 */
#include "engine/render/lru_cache.h"

#include <string>

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(LruCache, DropsTheLeastRecentlyUsedToStayInBudget) {
    LruCache<std::string, int> cache(10);
    cache.insert("a", 1, 4);
    cache.insert("b", 2, 4);
    ASSERT_NE(cache.find("a"), nullptr);  // a is now the most recent
    cache.insert("c", 3, 4);              // 12 > 10: b goes
    EXPECT_EQ(cache.find("b"), nullptr);
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(cache.cost(), 8u);
}

TEST(LruCache, KeepsANewValueEvenWhenItAloneIsOverBudget) {
    LruCache<std::string, int> cache(10);
    cache.insert("a", 1, 4);
    // insert returns a reference to the stored value, so the new entry has to outlast the clearing
    // its own cost causes.
    int& big = cache.insert("big", 7, 50);
    EXPECT_EQ(big, 7);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find("a"), nullptr);
}

TEST(LruCache, ReplacingAKeyReplacesItsCost) {
    LruCache<int, std::string> cache(100);
    cache.insert(1, "x", 30);
    cache.insert(1, "y", 5);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.cost(), 5u);
    EXPECT_EQ(*cache.find(1), "y");
}

}  // namespace
}  // namespace qw
