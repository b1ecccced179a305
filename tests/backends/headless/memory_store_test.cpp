/*
 * Runs a shared table of preference cases against the in-memory store, then checks that two stores
 * alive at once keep separate contents.
 */
#include "backends/headless/memory_store.h"

#include <gtest/gtest.h>

#include "backends/preference_cases.h"

namespace qw {
namespace {

using test::PrefCase;

class MemoryStoreCase : public testing::TestWithParam<PrefCase> {};

TEST_P(MemoryStoreCase, ReadsFollowSets) {
    MemoryPreferenceStore store;
    test::applySets(store, GetParam());
    test::expectReads(store, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, MemoryStoreCase, testing::ValuesIn(test::preferenceCases()), test::caseName);

TEST(MemoryStore, TwoStoresShareNothing) {
    MemoryPreferenceStore a, b;
    a.setInt("HintKey", 9);
    // The fallback 2 comes back, not the 9 just set in the other store.
    EXPECT_EQ(b.getInt("HintKey", 2), 2);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 0u);
}

}  // namespace
}  // namespace qw
