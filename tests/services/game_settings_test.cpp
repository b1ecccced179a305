// The services' settings file: the game's own file, and bad entries that fall
// back to their defaults with one line naming the file and the entry.
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "backends/temp_dir.h"
#include "support/troubled_files.h"
#include "engine/log.h"
#include "services/game_settings.h"

namespace qw {
namespace {

// Reads the settings file the game ships, so a change to one of these entries there has to be
// matched here.
TEST(GameSettings, TheGamesFileHoldsTheTestUnitsAndTestMode) {
    Log log;
    const GameSettings s = loadGameSettings(std::string(QW_SOURCE_ASSETS) + "/settings.json", log);
    // Several expected values equal the defaults (90 seconds, 3 solves, 3 puzzles), so a rejected
    // entry would still pass the checks below. The empty log is what shows that nothing was
    // refused.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(s.testMode);
    EXPECT_EQ(s.adBannerId, GameSettings::kTestBanner);
    EXPECT_EQ(s.adRewardedVideoId, GameSettings::kTestRewarded);
    EXPECT_EQ(s.onLoadingId, GameSettings::kTestInterstitial);
    EXPECT_EQ(s.storeWebHost, "play.google.com");
    EXPECT_EQ(s.privacyPolicyUrl, "") << "the game shows the policy it ships";
    EXPECT_EQ(s.interstitials.minIntervalSeconds, 90);
    EXPECT_EQ(s.interstitials.solvesBeforeFirst, 3);
    EXPECT_EQ(s.rateUsEvery, 3);
}

// A missing address and an empty one are both accepted silently. A file: address or a number also
// ends up as the empty address, but is reported.
TEST(GameSettings, ThePrivacyAddressIsAWebAddressOrEmpty) {
    struct Case {
        const char* text;
        const char* url;
        bool complains;
    };
    const Case cases[] = {
        {R"({"privacyPolicyUrl": "https://example.org/privacy"})", "https://example.org/privacy", false},
        {R"({"privacyPolicyUrl": ""})", "", false},
        {R"({})", "", false},
        {R"({"privacyPolicyUrl": "file:///etc/passwd"})", "", true},
        {R"({"privacyPolicyUrl": 7})", "", true},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(dir.file("settings.json")) << c.text;
        Log log;
        const GameSettings s = loadGameSettings(dir.file("settings.json"), log);
        EXPECT_EQ(s.privacyPolicyUrl, c.url) << c.text;
        // Three kinds of row give the same empty address; only the exact line count tells an
        // accepted one from a refused one.
        EXPECT_EQ(log.lines().size(), c.complains ? 1u : 0u) << c.text;
    }
}

// Seconds may be fractional, so 45.5 is kept as it is, and 0 solves is the lowest value allowed
// rather than a bad one. Both differ from the defaults 90 and 3, which shows they came from the
// file.
TEST(GameSettings, ThePacingOfTheInterstitialsIsReadWhereGiven) {
    test::TempDir dir;
    std::ofstream(dir.file("settings.json")) << R"({"ads": {"interstitials": {"minIntervalSeconds": 45.5, "solvesBeforeFirst": 0}}})";
    Log log;
    const GameSettings s = loadGameSettings(dir.file("settings.json"), log);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(s.interstitials.minIntervalSeconds, 45.5);
    EXPECT_EQ(s.interstitials.solvesBeforeFirst, 0);
}

// Each row holds a single fault, because the loop expects exactly one line and the defaults in the
// fields it checks.
TEST(GameSettings, BadEntriesKeepTheirDefaultsAndSayWhere) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // The messages are matched as parts of the line, so the long ones also pin the range and the
    // value kept. Rows sit just past a bound where there is one: 1001 solves against 1000, 0
    // puzzles against 1. The number 1e400 is beyond what a double can hold, and the whole file is
    // then refused as JSON.
    const Case cases[] = {
        {"not json", "{", "is not valid JSON"},
        {"a number too large for any field", R"({"ads": {"testMode": 1e400}})", "is not valid JSON"},
        {"host with a path", R"({"storeWebHost": "evil.example/x?id="})", "storeWebHost must be a plain host"},
        {"test mode as text", R"({"ads": {"testMode": "yes"}})", "ads.testMode must be true or false"},
        {"unit as number", R"({"ads": {"bannerId": 7}})", "ads.bannerId must be a non-empty text"},
        {"privacy page as a command", R"({"privacyPolicyUrl": "file:///etc/passwd"})", "privacyPolicyUrl must be"},
        {"pacing as a number", R"({"ads": {"interstitials": 90}})", "ads.interstitials must be an object"},
        {"interval below 0", R"({"ads": {"interstitials": {"minIntervalSeconds": -1}}})",
         "ads.interstitials.minIntervalSeconds must be a number of seconds from 0 to 86400; keeping 90"},
        {"interval as text", R"({"ads": {"interstitials": {"minIntervalSeconds": "90"}}})", "minIntervalSeconds must be"},
        {"solves in halves", R"({"ads": {"interstitials": {"solvesBeforeFirst": 2.5}}})",
         "ads.interstitials.solvesBeforeFirst must be a whole number from 0 to 1000; keeping 3"},
        {"rate-us after no puzzle", R"({"rateUsEvery": 0})",
         "rateUsEvery must be a whole number of puzzles from 1 to 1000; keeping 3"},
        {"rate-us as text", R"({"rateUsEvery": "3"})", "rateUsEvery must be"},
        {"more solves than the bound", R"({"ads": {"interstitials": {"solvesBeforeFirst": 1001}}})", "solvesBeforeFirst must be"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        std::ofstream(dir.file("settings.json")) << c.text;
        Log log;
        const GameSettings s = loadGameSettings(dir.file("settings.json"), log);
        // Must be an ASSERT: the next checks index the first line, which does not exist when the
        // log is empty. A failure here ends the test, so later rows do not run.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << c.name << ": " << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("settings.json"), std::string::npos) << c.name;
        // One bad entry must not disturb the others, so the same fields are checked whichever
        // entry the row breaks.
        EXPECT_EQ(s.storeWebHost, "play.google.com") << c.name;
        EXPECT_TRUE(s.testMode) << c.name;
        EXPECT_EQ(s.adBannerId, GameSettings::kTestBanner) << c.name;
        EXPECT_EQ(s.interstitials.minIntervalSeconds, 90) << c.name;
        EXPECT_EQ(s.interstitials.solvesBeforeFirst, 3) << c.name;
    }
}

// Only a regular file is read: a folder, a FIFO or a link to a device under
// the name is one line at once, and the defaults.
TEST(GameSettings, OnlyARegularFileIsReadAsTheSettings) {
    // Declared before the FIFO guard, so the guard is destroyed first, while the folder object is
    // still alive.
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder.json"));
    test::FifoGuard fifo(dir.file("fifo.json"));
    // Reading /dev/zero never reaches an end, so a loader that read first and checked later would
    // not return. The link is judged by what it points to: the expected kind is a device, not a
    // link.
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.json"));
    for (const auto& [name, kind] : {std::pair{"folder.json", "a folder"}, std::pair{"fifo.json", "a FIFO"},
                                     std::pair{"zero.json", "a device"}}) {
        SCOPED_TRACE(name);
        Log log;
        const GameSettings s = loadGameSettings(dir.file(name), log);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(dir.file(name) + ": cannot be read (it is " + kind + ", not a regular file)"),
                  std::string::npos)
            << log.lines()[0];
        EXPECT_TRUE(s.testMode);
        EXPECT_EQ(s.adBannerId, GameSettings::kTestBanner);
    }
    // Opening a FIFO for reading normally blocks until a writer comes. Asked after the loop, this
    // tells a loader that refused the FIFO at once from one that had to be released.
    EXPECT_FALSE(fifo.freed()) << "the settings waited on the FIFO";
}

// The identifier is percent-encoded into the query. Left raw, the & in "a&b=c#d" would begin a
// second parameter and the # would cut the rest off as a fragment; encoded, it stays one value,
// a%26b%3Dc%23d. Dots and letters pass unchanged.
TEST(GameSettings, TheStoreLinkCannotBeBentByTheIdentifier) {
    EXPECT_EQ(storePageUrl("https", "play.google.com", "com.quizzlewick.game"),
              "https://play.google.com/store/apps/details?id=com.quizzlewick.game");
    EXPECT_EQ(storePageUrl("http", "h", "a&b=c#d"), "http://h/store/apps/details?id=a%26b%3Dc%23d");
}

}  // namespace
}  // namespace qw
