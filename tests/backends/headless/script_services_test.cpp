// The script commands for the outside services: reading them, and what they
// find after the game has opened links, shared, logged events and written
// files; the ad network steered before the game starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/headless/script_runner.h"
#include "backends/temp_dir.h"

namespace qw {
namespace {

using Kind = ScriptCommand::Kind;

// The string literals join into one script of eight lines, so commands[i] is what line i + 1 was
// read into. The assertion on the size must stay ahead of the indexed checks, which would
// otherwise read past the end.
TEST(ServiceCommands, ReadTheirArguments) {
    const Script s = parseScript(
        "ad-network fill 0\n"
        "ad-network latency 1.5\n"
        "pref-int HintKey 0\n"
        "expect-opened-url \"https://x.example/a?id=b\"\n"
        "expect-shared \"Quizzlewick\" \"Quizzlewick\\n\\nhttp://h\\n\"\n"
        "expect-event \"RateUs Yes Presssed\"\n"
        "expect-event \"CompletePuzzle\" Number 3\n"
        "expect-file \"*_screenshot.png\"\n");
    ASSERT_TRUE(s.ok()) << s.errorLine << ": " << s.error;
    ASSERT_EQ(s.commands.size(), 8u);
    EXPECT_EQ(s.commands[0].kind, Kind::AdNetwork);
    EXPECT_EQ(s.commands[0].name, "fill");
    EXPECT_EQ(s.commands[0].numbers, std::vector<double>{0});
    EXPECT_EQ(s.commands[1].numbers, std::vector<double>{1.5});
    EXPECT_EQ(s.commands[3].name, "https://x.example/a?id=b");
    // The doubled backslashes in the C++ literal reach the parser as a backslash and an n, and it
    // is the parser that turns each pair into a line break.
    EXPECT_EQ(s.commands[4].text, "Quizzlewick\n\nhttp://h\n");
    // An event expected by name alone leaves text empty; with a parameter, text holds its name and
    // value its number, as in the next command.
    EXPECT_EQ(s.commands[5].text, "");
    EXPECT_EQ(s.commands[6].text, "Number");
    EXPECT_EQ(s.commands[6].value, 3);
    EXPECT_EQ(s.commands[7].name, "*_screenshot.png");
}

TEST(ServiceCommands, RejectWhatCannotBeMeant) {
    struct Bad {
        const char* script;
        const char* message;
    };
    const Bad cases[] = {
        {"ad-network fill 2", "outside 0..1"},
        {"ad-network speed 1", "unknown setting speed"},
        {"ad-network fill", "too few arguments"},
        {"expect-event \"A\" Number", "takes a name, or a name, a parameter and a value"},
        {"expect-event \"A\" Number x", "must be a whole number"},
        {"expect-shared \"only a subject\"", "too few arguments"},
        {"expect-file \"sub/x.png\"", "without folders"},
        {"expect-opened-url \"\"", "the URL is empty"},
    };
    for (const Bad& b : cases) {
        const Script s = parseScript(b.script);
        EXPECT_EQ(s.errorLine, 1) << b.script;
        EXPECT_NE(s.error.find(b.message), std::string::npos) << b.script << ": " << s.error;
    }
}

// One runtime, with the runner that plays scripts on it. Members are built in the order they are
// declared, and runner is given rt, shots and out, so it has to stay last.
class ServicesPlayed : public testing::Test {
protected:
    // Reads the text and plays it on the fixture's one runner, so a later call carries on with the
    // game where the earlier one left it. Returns what run gives: 0 when the script passed, 1 when
    // a command failed, with the reason in runner.failure(). A script that cannot be read fails
    // the test here but does not end it.
    int play(const std::string& text) {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.ok()) << script.errorLine << ": " << script.error;
        return runner.run(script);
    }
    HeadlessRuntime rt;
    std::ostringstream out;
    test::TempDir shots;
    ScriptRunner runner{rt, "t.play", shots.file("shots"), out};
};

TEST_F(ServicesPlayed, AdNetworkSettingsComeBeforeTheGameWithoutStartingIt) {
    // The pref-int line is placed after the ad-network lines on purpose: preferences must come
    // before every other command that plays the game, and this script is still accepted and run.
    const Script s = parseScript("ad-network fill 0.25\nad-network latency 2\npref-int HintKey 5\nwait 0.1");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(runner.run(s), 0) << runner.failure();
    EXPECT_EQ(rt.simulatedAds()->settings().fillRate, 0.25);
    EXPECT_EQ(rt.simulatedAds()->settings().latency, 2.0);
}

TEST_F(ServicesPlayed, ExpectationsListWhatWasThereWhenTheyFail) {
    // The first wait gets the game running; the services are then called directly, as the game
    // would call them, and later scripts look at what those calls left behind.
    ASSERT_EQ(play("wait 0.1"), 0);
    rt.system().openURL("https://a.example/");
    rt.share().share({"f.png", "S", "T"});
    rt.analytics().logEvent("LoadingPuzzle", "Number", 1);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes
    // note.txt before a script looks for it.
    std::ofstream(rt.dataDir() + "/note.txt") << "x";
    // The second expect-event gives only the name, and is met although the event logged above
    // carries Number=1.
    EXPECT_EQ(play("expect-opened-url \"https://a.example/\"\nexpect-shared \"S\" \"T\"\n"
                   "expect-event \"LoadingPuzzle\" Number 1\nexpect-event \"LoadingPuzzle\"\nexpect-file \"*.txt\""),
              0)
        << runner.failure();
    struct Miss {
        const char* line;
        const char* found;
    };
    // Each line misses what happened above by one detail, such as the text "U" for "T" or the
    // number 2 for 1, and the failure must quote what was really there. A share is listed as
    // subject, text and file.
    for (const Miss m : {Miss{"expect-opened-url \"https://b.example/\"", "opened: \"https://a.example/\""},
                         Miss{"expect-shared \"S\" \"U\"", "\"S / T / f.png\""},
                         Miss{"expect-event \"LoadingPuzzle\" Number 2", "\"LoadingPuzzle Number=1\""},
                         Miss{"expect-file \"*.png\"", "\"note.txt\""}}) {
        EXPECT_EQ(play(m.line), 1) << m.line;
        EXPECT_NE(runner.failure().find(m.found), std::string::npos) << runner.failure();
    }
}

TEST_F(ServicesPlayed, WaitWithoutPlaysItsFramesAndStopsAtTheFirstOneShowingTheText) {
    ASSERT_EQ(play("wait 1"), 0) << runner.failure();
    double before = rt.scene().time();
    EXPECT_EQ(play("wait-without 0.5 \"Nothing shows this\""), 0) << runner.failure();
    // Scene time is the sum of many frame steps, so it is compared with a small tolerance instead
    // of exactly.
    EXPECT_NEAR(rt.scene().time() - before, 0.5, 1e-6) << "as long as a wait";

    // The hint panel pops in over a few frames: caught on the first one it shows.
    before = rt.scene().time();
    EXPECT_EQ(play("press \"Hint\"\nwait-without 2 \"💡 Hint\""), 1);
    EXPECT_NE(runner.failure().find("t.play:2: wait-without: \"💡 Hint\" showed"), std::string::npos)
        << runner.failure();
    // The full wait would have moved the scene by 2 s, so less than 1 s shows that the remaining
    // frames were not played.
    EXPECT_LT(rt.scene().time() - before, 1.0) << "stopped where it failed";

    // With a second text it fails only where both show at once.
    EXPECT_EQ(play("wait-without 0.2 \"💡 Hint\" \"Nothing shows this\""), 0) << runner.failure();
    // The panel is still open from the press two scripts earlier, so both texts show from the
    // start and the failure comes 0 s into the wait.
    EXPECT_EQ(play("wait-without 0.2 \"💡 Hint\" \"Close\""), 1);
    EXPECT_NE(runner.failure().find("together with \"Close\" 0 s into the wait"), std::string::npos)
        << runner.failure();
}

TEST_F(ServicesPlayed, InterstitialsAreCountedAndTheirGapsMeasuredFromClosingToOpening) {
    // With no interstitial shown there is no gap to measure, and even a demand for 90 s passes.
    ASSERT_EQ(play("wait 0.1\nexpect-interstitials 0\nexpect-interstitials-apart 90"), 0) << runner.failure();
    SimulatedAdNetwork& net = *rt.simulatedAds();
    auto ad = net.createInterstitial("unit");
    // Loads the one ad object again and shows it. The ad arrives only after the network's latency,
    // so time is moved 0.1 s past it before show.
    auto showOne = [&] {
        ad->load(net.buildRequest());
        rt.advance(net.settings().latency + 0.1);
        ad->show();
    };
    showOne();
    EXPECT_EQ(play("expect-interstitials 1\nwait 3.1\npress \"Close ad\"\nwait 10"), 0) << runner.failure();
    showOne();  // 10.6 s after the first closed
    // The gap runs from the press on "Close ad" to the second opening: the 10 s wait, then the
    // latency and the 0.1 s that showOne adds. That makes 10.6 s, enough for 10 but not for 11.
    EXPECT_EQ(play("expect-interstitials 2\nexpect-interstitials-apart 10"), 0) << runner.failure();
    EXPECT_EQ(play("expect-interstitials-apart 11"), 1);
    EXPECT_NE(runner.failure().find("interstitials 10.6 s apart, expected at least 11"), std::string::npos)
        << runner.failure();
    // The count must match exactly: two were shown, so expecting 1 fails.
    EXPECT_EQ(play("expect-interstitials 1"), 1);
    EXPECT_NE(runner.failure().find("expected 1 interstitials shown, found 2, opened at: "), std::string::npos)
        << runner.failure();
}

// Each line gets a fresh runtime, because the network is switched off through the options given at
// construction. Even expect-interstitials 0 must fail, though no ad was shown: with the network
// off, a count of zero would prove nothing.
TEST(ServicesPlayedOff, AdNetworkCommandsFailWithTheNetworkOff) {
    for (const char* line : {"ad-network fill 1", "expect-interstitials 0", "expect-interstitials-apart 1"}) {
        HeadlessOptions o;
        o.adsOff = true;
        HeadlessRuntime rt(o);
        std::ostringstream out;
        ScriptRunner runner(rt, "t.play", "", out);
        EXPECT_EQ(runner.run(parseScript(line)), 1) << line;
        EXPECT_NE(runner.failure().find("--ads off"), std::string::npos) << runner.failure();
    }
}

}  // namespace
}  // namespace qw
