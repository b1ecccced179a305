// Asking again after failed loads: the waits double from 2 s up to 60 s of
// game time, and an ad that loads starts them over.
#include "services/load_retry.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

TEST(LoadRetry, WaitsDoubleFromTwoSecondsAndStopAtAMinute) {
    LoadRetry r;
    std::vector<double> waits;
    double now = 0;
    for (int i = 0; i < 8; ++i) {
        r.asked();
        EXPECT_TRUE(r.out());
        const double wait = r.failed(now);
        waits.push_back(wait);
        EXPECT_FALSE(r.due(now + wait - 0.01)) << i;
        EXPECT_TRUE(r.due(now + wait)) << i;
        now += wait;
    }
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 60, 60, 60}));
    EXPECT_EQ(r.failures(), 8);
}

TEST(LoadRetry, ALoadedAdStartsTheCountOver) {
    LoadRetry r;
    r.asked();
    r.failed(0);
    r.asked();
    r.failed(2);
    r.asked();
    r.loaded();
    EXPECT_TRUE(r.idle());
    EXPECT_EQ(r.failures(), 0);
    r.asked();
    EXPECT_EQ(r.failed(100), 2);
}

TEST(LoadRetry, IsIdleOnlyWhenNothingIsOutOrWaiting) {
    LoadRetry r;
    EXPECT_TRUE(r.idle());
    r.asked();
    EXPECT_FALSE(r.idle());
    r.failed(0);
    EXPECT_TRUE(r.waiting());
    EXPECT_FALSE(r.idle());
    EXPECT_FALSE(r.due(1.9));
    r.asked();  // asked early: the wait is over
    EXPECT_FALSE(r.waiting());
    EXPECT_TRUE(r.out());
}

}  // namespace
}  // namespace qw
