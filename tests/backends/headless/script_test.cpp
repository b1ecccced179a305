// Reading playthrough scripts: every command with its arguments, quoting and
// escapes, and the line and reason of each script that cannot be read.
#include "backends/headless/script.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qw {

namespace {

using Kind = ScriptCommand::Kind;

// One script line and each field its command should have. A field the command does not use is
// listed with its empty value, "", 0 or {}, and is compared like the others.
struct Good {
    const char* line;
    Kind kind;
    std::string name;
    std::string text;
    int value;
    std::vector<double> numbers;
};

// Test names and failures show the case by its name.
void PrintTo(const Good& c, std::ostream* os) { *os << c.name; }

class ScriptReads : public testing::TestWithParam<Good> {};

// Reads one line and compares the whole command, so a parser that put a value in the wrong field,
// or left something in an unused one, fails here too. The two assertions guard commands[0]: after
// an error the list is empty.
TEST_P(ScriptReads, OneCommand) {
    const Good& g = GetParam();
    const Script s = parseScript(g.line);
    ASSERT_TRUE(s.ok()) << g.line << ": " << s.error;
    ASSERT_EQ(s.commands.size(), 1u);
    const ScriptCommand& c = s.commands[0];
    EXPECT_EQ(c.kind, g.kind);
    // Lines are counted from 1, as in the errors.
    EXPECT_EQ(c.line, 1);
    EXPECT_EQ(c.name, g.name);
    EXPECT_EQ(c.text, g.text);
    EXPECT_EQ(c.value, g.value);
    EXPECT_EQ(c.numbers, g.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptReads,
    testing::Values(
        Good{"pref-int PuzzleNumber 12", Kind::PrefInt, "PuzzleNumber", "", 12, {}},
        Good{"pref-int HintKey -3", Kind::PrefInt, "HintKey", "", -3, {}},
        Good{"pref-string SoundIs \"OFF\"", Kind::PrefString, "SoundIs", "OFF", 0, {}},
        Good{"pref-string Name \"\"", Kind::PrefString, "Name", "", 0, {}},
        Good{"clock 07:30", Kind::Clock, "", "", 0, {7, 30, 0}},
        Good{"clock 23:59:58", Kind::Clock, "", "", 0, {23, 59, 58}},
        Good{"wait 2.5", Kind::Wait, "", "", 0, {2.5}},
        Good{"wait 0", Kind::Wait, "", "", 0, {0}},
        Good{"tap 540 960", Kind::Tap, "", "", 0, {540, 960}},
        Good{"tap 0 1920", Kind::Tap, "", "", 0, {0, 1920}},
        Good{"drag 10 20 30.5 40", Kind::Drag, "", "", 0, {10, 20, 30.5, 40, 0.3}},
        Good{"drag 10 20 30 40 1.5", Kind::Drag, "", "", 0, {10, 20, 30, 40, 1.5}},
        Good{"press \"Next\"", Kind::Press, "Next", "", 0, {}},
        Good{"press \"Say \\\"hi\\\"\"", Kind::Press, "Say \"hi\"", "", 0, {}},
        Good{"type \"a\\\\b\"", Kind::Type, "a\\b", "", 0, {}},
        Good{"type \"\"", Kind::Type, "", "", 0, {}},
        Good{"type \"  two  spaces # not a comment \"", Kind::Type, "  two  spaces # not a comment ", "", 0, {}},
        Good{"submit", Kind::Submit, "", "", 0, {}},
        Good{"tilt 0 1 0", Kind::Tilt, "", "", 0, {0, 1, 0}},
        Good{"tilt -0.5 -1 0.25", Kind::Tilt, "", "", 0, {-0.5, -1, 0.25}},
        Good{"key U", Kind::Key, "U", "", 0, {}},
        Good{"key u", Kind::Key, "U", "", 0, {}},
        Good{"expect-text \"🎉 Solved!\"", Kind::ExpectText, "🎉 Solved!", "", 0, {}},
        Good{"expect-no-text \"Hint\"", Kind::ExpectNoText, "Hint", "", 0, {}},
        Good{"expect-puzzle 78", Kind::ExpectPuzzle, "", "", 78, {}},
        Good{"expect-pref-int PuzzleNumber3IsCompleted 1", Kind::ExpectPrefInt, "PuzzleNumber3IsCompleted", "", 1, {}},
        Good{"expect-pref-string RateUsPressed \"false\"", Kind::ExpectPrefString, "RateUsPressed", "false", 0, {}},
        Good{"screenshot after_hint", Kind::Screenshot, "after_hint", "", 0, {}},
        Good{"dump", Kind::Dump, "", "", 0, {}},
        Good{"kill", Kind::Kill, "", "", 0, {}},
        Good{"wait-without 6.5 \"Interstitial ad\"", Kind::WaitWithout, "Interstitial ad", "", 0, {6.5}},
        Good{"wait-without 2 \"RATE US?\" \"🎉 Solved!\"", Kind::WaitWithout, "RATE US?", "🎉 Solved!", 0, {2}},
        Good{"expect-interstitials 0", Kind::ExpectInterstitials, "", "", 0, {}},
        Good{"expect-interstitials 3", Kind::ExpectInterstitials, "", "", 3, {}},
        Good{"expect-interstitials-apart 90", Kind::ExpectInterstitialsApart, "", "", 0, {90}},
        Good{"  \t press   \"Hint\"  \r", Kind::Press, "Hint", "", 0, {}}));

// A script that must be refused, the line its error must name, and a piece of the message. The
// script may have several lines, with good ones before the bad one.
struct Bad {
    const char* script;
    int line;
    const char* says;
};

// GoogleTest finds this by the namespace of Bad, so it must stay beside the type; without it a
// failing case would be printed as raw bytes. The script is left out because it may hold line
// breaks.
void PrintTo(const Bad& c, std::ostream* os) { *os << "line " << c.line << ": " << c.says; }

class ScriptRejects : public testing::TestWithParam<Bad> {};

// A refused script hands back no commands at all. In "wait 1", an empty line and "jump 3", the
// first line is good, yet the list must be empty, so that half a script can never be played by
// mistake.
TEST_P(ScriptRejects, NamingTheLine) {
    const Bad& b = GetParam();
    const Script s = parseScript(b.script);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.errorLine, b.line) << b.script;
    EXPECT_NE(s.error.find(b.says), std::string::npos) << "error: " << s.error;
    EXPECT_TRUE(s.commands.empty());
}

// Many cases sit just past a limit: puzzles 0 and 79 round 1..78, clock 24:00, a wait of 4000 s
// where 3600 is the most. Whole numbers too big for 32 bits must be reported, not wrapped, even
// with more digits than 64 bits can hold. In the press case ending in \" the last quote is
// escaped, so the text is never closed. An error behind with-ads names the inner command, as in
// "wait: too few arguments". A late preference is reported on its own line, 3 or 4, not on that of
// the command before it.
INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptRejects,
    testing::Values(
        Bad{"wait 1\n\njump 3", 3, "unknown command jump"},
        Bad{"Press \"Hint\"", 1, "unknown command Press"},
        Bad{"wait", 1, "too few arguments; usage: wait SECONDS"},
        Bad{"wait 1 2", 1, "too many arguments"},
        Bad{"wait soon", 1, "the wait must be a number, not soon"},
        Bad{"wait -1", 1, "outside 0..3600"},
        Bad{"wait 1e3", 1, "must be a number"},
        Bad{"tap 540", 1, "too few arguments; usage: tap X Y"},
        Bad{"tap 1500 300", 1, "X 1500 is outside 0..1080"},
        Bad{"tap 300 2000", 1, "Y 2000 is outside 0..1920"},
        Bad{"tap \"540\" 960", 1, "X must be a number, not \"540\""},
        Bad{"drag 1 2 3 4 0", 1, "duration 0 is outside"},
        Bad{"drag 1 2 3 4 5 6", 1, "too many arguments; usage: drag X1 Y1 X2 Y2 [SECONDS]"},
        Bad{"press Hint", 1, "the name must be in double quotes"},
        Bad{"press \"\"", 1, "the text is empty"},
        Bad{"press \"Hint", 1, "missing its closing quote"},
        Bad{"press \"Hint\\\"", 1, "missing its closing quote"},
        Bad{"press \"Hint\"x", 1, "closing quote must be followed by a space"},
        Bad{"press x\"Hint\"", 1, "a quote inside a word"},
        Bad{"type \"a\\tb\"", 1, "unknown escape \\t"},
        Bad{"submit now", 1, "too many arguments"},
        Bad{"kill -9", 1, "too many arguments"},
        Bad{"tilt 0 1", 1, "usage: tilt X Y Z"},
        Bad{"key F1", 1, "unknown key F1; the desktop keys are: U Escape Back"},
        Bad{"key \"U\"", 1, "bare word"},
        Bad{"clock 7:30", 1, "HH:MM or HH:MM:SS"},
        Bad{"clock 24:00", 1, "HH:MM or HH:MM:SS"},
        Bad{"clock 12:60:00", 1, "HH:MM or HH:MM:SS"},
        Bad{"clock 12:00:00:00", 1, "HH:MM or HH:MM:SS"},
        Bad{"expect-puzzle 0", 1, "1..78"},
        Bad{"expect-puzzle 79", 1, "1..78"},
        Bad{"expect-puzzle four", 1, "whole number, not four"},
        Bad{"pref-int HintKey 2.5", 1, "whole number, not 2.5"},
        Bad{"pref-int HintKey 99999999999", 1, "the value 99999999999 is outside the 32-bit range"},
        Bad{"expect-puzzle -99999999999999999999999", 1, "-99999999999999999999999 is outside the 32-bit range"},
        Bad{"wait 1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
            1, "is out of range"},
        Bad{"pref-int \"HintKey\" 2", 1, "the key is a bare word"},
        Bad{"pref-string SoundIs OFF", 1, "the value must be in double quotes"},
        Bad{"expect-pref-int HintKey", 1, "too few arguments"},
        Bad{"screenshot ../out", 1, "without folders"},
        Bad{"wait-without 2", 1, "too few arguments; usage: wait-without SECONDS \"TEXT\" [\"OTHER\"]"},
        Bad{"wait-without \"Ad\" 2", 1, "the wait must be a number"},
        Bad{"wait-without 2 Ad", 1, "the text must be in double quotes"},
        Bad{"wait-without 2 \"\"", 1, "the text is empty"},
        Bad{"wait-without 2 \"A\" \"\"", 1, "the text is empty"},
        Bad{"wait-without 2 \"A\" \"B\" \"C\"", 1, "too many arguments"},
        Bad{"wait-without 4000 \"A\"", 1, "outside 0..3600"},
        Bad{"expect-interstitials -1", 1, "cannot be below 0"},
        Bad{"expect-interstitials two", 1, "whole number, not two"},
        Bad{"expect-interstitials", 1, "too few arguments"},
        Bad{"expect-interstitials-apart -5", 1, "outside 0..3600"},
        Bad{"expect-interstitials-apart 1 2", 1, "too many arguments"},
        Bad{"\"Hint\"", 1, "starts with a command"},
        Bad{"with-ads", 1, "with-ads must be followed by a command"},
        Bad{"without-ads \"Hint\"", 1, "without-ads must be followed by a command"},
        Bad{"with-ads without-ads wait 1", 1, "cannot be followed by another without-ads"},
        Bad{"with-ads jump 3", 1, "unknown command jump"},
        Bad{"with-ads wait", 1, "wait: too few arguments"},
        Bad{"pref-int HintKey 1\nwait 1\npref-int HintKey 2", 3, "must come before every other command"},
        Bad{"# set up\npref-int HintKey 1\ndump\npref-string SoundIs \"OFF\"", 4, "before every other command"}));

TEST(Script, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    const Script s = parseScript("# a journey\n\n   # indented comment\nwait 1\r\n\n  press \"Hint\"\n#\ndump");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 4);
    EXPECT_EQ(s.commands[1].line, 6);
    EXPECT_EQ(s.commands[2].line, 8);
    EXPECT_EQ(s.commands[2].kind, Kind::Dump);
}

// A comment is skipped whatever it holds: quotes, stray backslashes, a
// quote glued to a word would all be errors on a command line.
TEST(Script, CommentLinesAreSkippedWhateverTheyHold) {
    for (const char* comment : {"# a \"quoted\": word", "#\"", "  # drag \"unclosed", "# a \\q escape",
                                "#no space, then \"text\"x", "\t# after a tab \""}) {
        const Script s = parseScript(std::string(comment) + "\nwait 1");
        ASSERT_TRUE(s.ok()) << comment << ": line " << s.errorLine << ": " << s.error;
        ASSERT_EQ(s.commands.size(), 1u) << comment;
        EXPECT_EQ(s.commands[0].line, 2) << comment;
    }
    // A # inside a command line is not a comment.
    EXPECT_FALSE(parseScript("wait 1 # one second").ok());
}

// A comment between two preferences does not count as a command, so the second is still in time.
// The three commands are the two preferences and the wait.
TEST(Script, PreferencesBeforeTheFirstCommandAreAllowed) {
    const Script s = parseScript("pref-int PuzzleNumber 4\n# comment\npref-string SoundIs \"OFF\"\nwait 1");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.commands.size(), 3u);
}

// The prefix only sets ads; the rest of the line is read as if it stood alone, so kind and name
// are those of the inner command. A line without a prefix is marked Either. More than one space
// after the prefix is allowed.
TEST(Script, ALineMayHoldForOneAdModeOnly) {
    const Script s = parseScript("wait 1\nwith-ads press \"Close ad\"\nwithout-ads  expect-text \"No video\"");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].ads, ScriptCommand::Ads::Either);
    EXPECT_EQ(s.commands[1].ads, ScriptCommand::Ads::With);
    EXPECT_EQ(s.commands[1].kind, Kind::Press);
    EXPECT_EQ(s.commands[1].name, "Close ad");
    EXPECT_EQ(s.commands[2].ads, ScriptCommand::Ads::Without);
    EXPECT_EQ(s.commands[2].kind, Kind::ExpectText);
}

// An empty script is good and a refused one also has no commands, so only ok() tells the two
// apart.
TEST(Script, AnEmptyScriptHasNoCommands) {
    EXPECT_TRUE(parseScript("").ok());
    EXPECT_TRUE(parseScript("\n\n# nothing\n").commands.empty());
}

TEST(Script, ErrorsStartWithTheCommandWord) {
    // The one place where a whole message is compared: the command word, the reason, then the
    // usage line. Rewording any part of it means changing this line as well as the pieces in the
    // table above.
    EXPECT_EQ(parseScript("expect-pref-string SoundIs").error, "expect-pref-string: too few arguments; usage: expect-pref-string KEY \"VALUE\"");
    // The std::string makes this compare characters; EXPECT_EQ on two C strings would compare
    // their addresses.
    EXPECT_EQ(std::string(commandWord(Kind::Drag)), "drag");
}

}  // namespace

}  // namespace qw
