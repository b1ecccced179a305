#include "backends/headless/headless_system.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qw {
namespace {

struct ClockCase {
    int hour, minute, second;
    double advance;
    LocalTime expected;
};

TEST(HeadlessSystem, ClockIsSetAndAdvancedByHand) {
    // The long step is 3600 * 5 + 61 = 18061 s, which takes 10:00:00 to 15:01:01 and so carries
    // through seconds, minutes and hours at once. One second back from 0:00:00 borrows through all
    // three and lands on 23:59:59.
    const ClockCase cases[] = {
        {0, 7, 0, 0, {0, 7, 0}},          {12, 30, 0, 0, {12, 30, 0}},
        {13, 4, 59, 1, {13, 5, 0}},       {23, 59, 59, 1, {0, 0, 0}},   // past midnight
        {10, 0, 0, 0.999, {10, 0, 0}},    {10, 0, 0, 3600 * 5 + 61, {15, 1, 1}},
        {25, 0, 0, 0, {1, 0, 0}},         {0, 0, 0, -1, {23, 59, 59}},  // out-of-range values wrap
    };
    for (const ClockCase& c : cases) {
        HeadlessSystemServices system("/data");
        system.setLocalTime(c.hour, c.minute, c.second);
        system.advance(c.advance);
        const LocalTime t = system.localTime();
        EXPECT_EQ(std::make_tuple(t.hour, t.minute, t.second),
                  std::make_tuple(c.expected.hour, c.expected.minute, c.expected.second))
            << c.hour << ":" << c.minute << ":" << c.second << " + " << c.advance;
    }
}

// Not midnight: an untouched clock puzzle reads 00:00 and would be right then.
TEST(HeadlessSystem, ClockStartsAtTenPastTen) {
    const LocalTime t = HeadlessSystemServices("/data").localTime();
    EXPECT_EQ(std::make_tuple(t.hour, t.minute, t.second), std::make_tuple(10, 10, 0));
}

TEST(HeadlessSystem, FractionsOfASecondAddUp) {
    HeadlessSystemServices system("/data");
    system.setLocalTime(8, 0, 0);
    // Steps that binary fractions hold exactly, so the sums are exact too.
    for (int frame = 0; frame < 3; ++frame) system.advance(0.375);
    EXPECT_EQ(system.localTime().second, 1);  // 1.125 s, not three dropped fractions
    // Seven more eighths add 0.875 to the 1.125 already there and reach exactly 2, which needs the
    // 0.125 left over from the first loop.
    for (int frame = 0; frame < 7; ++frame) system.advance(0.125);
    EXPECT_EQ(system.localTime().second, 2);
}

TEST(HeadlessSystem, RecordsUrlsAndAnswersAsTold) {
    HeadlessSystemServices system("/data", "com.example.puzzles");
    Log log;
    system.log = &log;
    // As a desktop without a store app: its links are refused with one line.
    EXPECT_FALSE(system.openURL("market://details?id=com.example.puzzles"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("nothing here opens market: links"), std::string::npos) << log.lines()[0];
    system.schemes.push_back("market");
    EXPECT_TRUE(system.openURL("market://details?id=com.example.puzzles"));
    EXPECT_TRUE(system.openURL("HTTPS://example.com/"));  // a scheme is read in any case
    system.launchSucceeds = false;
    EXPECT_FALSE(system.openURL("https://example.com/privacy"));
    EXPECT_EQ(system.openedUrls, (std::vector<std::string>{"market://details?id=com.example.puzzles",
                                                           "market://details?id=com.example.puzzles",
                                                           "HTTPS://example.com/", "https://example.com/privacy"}));
    EXPECT_EQ(system.applicationIdentifier(), "com.example.puzzles");
}

// A page shipped with the game opens from its file: an absolute file://
// address, with what a link cannot hold percent-encoded.
TEST(HeadlessSystem, AShippedPageOpensFromItsFile) {
    const HeadlessSystemServices system("/data");
    EXPECT_EQ(system.shippedPageUrl("/opt/quizzle wick/assets/./privacy.html"),
              "file:///opt/quizzle%20wick/assets/privacy.html");
    EXPECT_EQ(system.shippedPageUrl("/a/#?%.html"), "file:///a/%23%3F%25.html");
    const std::string relative = system.shippedPageUrl("assets/privacy.html");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
    EXPECT_TRUE(relative.ends_with("/assets/privacy.html")) << relative;
}

TEST(HeadlessSystem, DataPathEndsWithASeparatorAndIdHasADefault) {
    EXPECT_EQ(HeadlessSystemServices("/data").persistentDataPath(), "/data/");
    // A path that already ends in a slash gets no second one.
    EXPECT_EQ(HeadlessSystemServices("/data/").persistentDataPath(), "/data/");
    EXPECT_EQ(HeadlessSystemServices("/data").applicationIdentifier(), "com.quizzlewick.game");
    EXPECT_EQ(HeadlessSystemServices("/data", "").applicationIdentifier(), "com.quizzlewick.game");
}

}  // namespace
}  // namespace qw
