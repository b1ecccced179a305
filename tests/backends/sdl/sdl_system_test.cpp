#include "backends/sdl/sdl_system.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace qw {
namespace {

// Local time as seconds since midnight, so 01:02:03 gives 3723; it drops back to 0 at midnight.
int secondsOfDayNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

TEST(SdlSystem, LocalTimeIsTheMachineClock) {
    Log log;
    SdlSystemServices system(log, "/data");
    const int before = secondsOfDayNow();
    const LocalTime t = system.localTime();
    const int after = secondsOfDayNow();
    const int seen = t.hour * 3600 + t.minute * 60 + t.second;
    // A reading of 86399 before and 0 after leaves no ordered range to compare with.
    if (after >= before) {  // not across midnight
        EXPECT_GE(seen, before);
        EXPECT_LE(seen, after);
    }
    EXPECT_LT(t.hour, 24);
    EXPECT_LT(t.minute, 60);
}

TEST(SdlSystem, SettingsGiveTheIdentifierAndDataPath) {
    Log log;
    // A missing trailing slash is added; the next case shows an existing one is not doubled.
    EXPECT_EQ(SdlSystemServices(log, "/home/p/.local/share/q").persistentDataPath(), "/home/p/.local/share/q/");
    EXPECT_EQ(SdlSystemServices(log, "/x/").persistentDataPath(), "/x/");
    EXPECT_EQ(SdlSystemServices(log, "/x").applicationIdentifier(), "com.quizzlewick.game");
    EXPECT_EQ(SdlSystemServices(log, "/x", "org.example.trick").applicationIdentifier(), "org.example.trick");
    EXPECT_EQ(SdlSystemServices(log, "/x", "").applicationIdentifier(), "com.quizzlewick.game");
}

TEST(SdlSystem, RefusesWhatIsNotAUrlWithOneLine) {
    for (const char* bad : {"", "no scheme here", ":nothing", "https://example.com/a b", "https://x\n"}) {
        // A fresh log per URL keeps the count of one from including earlier refusals.
        Log log;
        SdlSystemServices system(log, "/data");
        EXPECT_FALSE(system.openURL(bad)) << bad;
        ASSERT_EQ(log.lines().size(), 1u) << bad;
        // Matters for the last URL, whose own newline must not split the log entry.
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    }
}

// A link of a scheme nothing on the desktop opens is refused before SDL
// hands it to the desktop's opener (which would take it and show nothing),
// so the game can offer the web page instead.
TEST(SdlSystem, RefusesALinkOfASchemeTheDesktopHasNoProgramForWithOneLine) {
    Log log;
    SdlSystemServices system(log, "/data");
    std::vector<std::string> asked;
    system.opensScheme = [&](const std::string& scheme) {
        asked.push_back(scheme);
        return false;
    };
    EXPECT_FALSE(system.openURL("Market://details?id=com.quizzlewick.game"));
    EXPECT_EQ(asked, std::vector<std::string>{"market"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("nothing on this desktop opens market: links"), std::string::npos) << log.lines()[0];
}

// The desktop is asked once, when the game first wants to know, and not at
// every swap; with nothing to ask it never asks for less motion.
TEST(SdlSystem, AsksTheDesktopForLessMotionOnceAndKeepsTheAnswer) {
    Log log;
    SdlSystemServices quiet(log, "/data");
    EXPECT_FALSE(quiet.prefersReducedMotion());
    // False is tried too, since a kept "no" must not be mistaken for "not asked yet".
    for (const bool desktopSays : {false, true}) {
        SdlSystemServices system(log, "/data");
        int asked = 0;
        system.askForLessMotion = [&] {
            ++asked;
            return desktopSays;
        };
        EXPECT_EQ(system.prefersReducedMotion(), desktopSays);
        EXPECT_EQ(system.prefersReducedMotion(), desktopSays);
        EXPECT_EQ(asked, 1);
    }
}

}  // namespace
}  // namespace qw
