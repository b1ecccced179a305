/*
 * Checks the steps from a raw string to lines that fit a box: splitting into emoji and plain runs,
 * cutting into clusters that read as one character, wrapping at a width and shrinking the font.
 * Wrapping and fitting take their measuring functions from the caller, and the ones here count
 * clusters instead of asking a font, so the expected lines and sizes can be worked out by hand.
 */
#include "engine/render/text_runs.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qw {
namespace {

// The flag in each expected run is true for emoji. Joined together, the runs give back the text,
// apart from bytes that were not valid UTF-8.
struct RunsCase {
    const char* name;
    std::string text;
    std::vector<TextRun> runs;
};

// Test names and failures show the case by its name.
void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class EmojiRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(EmojiRuns, SplitsIntoFontRuns) { EXPECT_EQ(splitEmojiRuns(GetParam().text), GetParam().runs); }

// A selector after a character overrides its default: the heart is text until one makes it emoji,
// the cup is emoji until one makes it text. In the keycap case the digit 1 is emoji only through
// the marks that follow it, so the plain 2 starts a new run. The bad byte becomes the three bytes
// of U+FFFD, and its literal is split because the b would otherwise be read as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    TextRuns, EmojiRuns,
    ::testing::Values(
        RunsCase{"empty", "", {}},
        RunsCase{"plain", "Tap the cat", {{"Tap the cat", false}}},
        RunsCase{"emoji_first", "🐱 cat", {{"🐱", true}, {" cat", false}}},
        RunsCase{"emoji_between", "a 🍎🍐 b", {{"a ", false}, {"🍎🍐", true}, {" b", false}}},
        RunsCase{"flags_stay_whole", "🇫🇷🇯🇵!", {{"🇫🇷🇯🇵", true}, {"!", false}}},
        RunsCase{"zwj_family", "x👨‍👩‍👧", {{"x", false}, {"👨‍👩‍👧", true}}},
        RunsCase{"skin_tone", "👍🏽ok", {{"👍🏽", true}, {"ok", false}}},
        RunsCase{"keycap", "1️⃣2", {{"1️⃣", true}, {"2", false}}},
        RunsCase{"heart_text_by_default", "I ❤ it", {{"I ❤ it", false}}},
        RunsCase{"heart_with_emoji_selector", "I ❤️ it", {{"I ", false}, {"❤️", true}, {" it", false}}},
        RunsCase{"coffee_emoji_by_default", "☕", {{"☕", true}}},
        RunsCase{"coffee_with_text_selector", "☕︎", {{"☕︎", false}}},
        RunsCase{"copyright_is_text", "© 2024", {{"© 2024", false}}},
        RunsCase{"bad_byte_replaced", "a\xff" "b", {{"a\xEF\xBF\xBD" "b", false}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(TextRuns, ClustersKeepWhatReadsAsOneCharacter) {
    // Several code points each but one cluster: a letter with a combining accent, a flag of two
    // regional indicators, and three people held together by joiners.
    const std::vector<std::string> expected{"e\xCC\x81", "🇫🇷", "👨‍👩‍👧", "a"};
    EXPECT_EQ(graphemeClusters("e\xCC\x81🇫🇷👨‍👩‍👧a"), expected);
}

// Ten units per cluster, so widths are easy to read off.
float tenPerCluster(std::string_view s) { return 10.f * static_cast<float>(graphemeClusters(s).size()); }

// width is in the units of tenPerCluster, so 60 has room for six clusters. With wrap off, only
// newlines break a line.
struct WrapCase {
    const char* name;
    std::string text;
    bool wrap;
    float width;
    std::vector<std::string> lines;
};

// Test names and failures show the case by its name.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksLines) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapText(c.text, c.wrap, c.width, tenPerCluster), c.lines);
}

// The balanced cases differ from simply filling each line. "aa bb cc dd" is exactly 110 wide and
// would fit, but would leave "ee" alone, so the break moves forward to give 80 and 50. The nine
// words become three lines of 80. The space at a break takes no width, and a newline at the end
// yields a last, empty line.
INSTANTIATE_TEST_SUITE_P(
    TextRuns, Wrap,
    ::testing::Values(WrapCase{"fits", "a b c", true, 1000, {"a b c"}},
                      WrapCase{"breaks_at_space", "hello world", true, 60, {"hello", "world"}},
                      WrapCase{"exact_fit", "hello world", true, 110, {"hello world"}},
                      WrapCase{"no_wrap_keeps_line", "hello world", false, 60, {"hello world"}},
                      WrapCase{"newlines", "one\ntwo", true, 1000, {"one", "two"}},
                      WrapCase{"newlines_without_wrap", "one\r\ntwo\n", false, 10, {"one", "two", ""}},
                      WrapCase{"several_words_per_line", "aa bb cc dd", true, 50, {"aa bb", "cc dd"}},
                      WrapCase{"spaces_at_break_dropped", "aa    bb", true, 30, {"aa", "bb"}},
                      WrapCase{"indent_kept", "  aa", true, 100, {"  aa"}},
                      WrapCase{"long_word_split", "abcdefghij", true, 40, {"abcd", "efgh", "ij"}},
                      WrapCase{"long_word_after_short", "ab cdefgh", true, 40, {"ab", "cdef", "gh"}},
                      WrapCase{"flags_never_split", "🇫🇷🇫🇷🇫🇷", true, 25, {"🇫🇷🇫🇷", "🇫🇷"}},
                      WrapCase{"no_lone_last_word", "aa bb cc dd ee", true, 110, {"aa bb cc", "dd ee"}},
                      WrapCase{"balanced_three_lines", "aa bb cc dd ee ff gg hh ii", true, 110, {"aa bb cc", "dd ee ff", "gg hh ii"}},
                      WrapCase{"each_paragraph_balanced", "aa bb cc dd ee\nff", true, 110, {"aa bb cc", "dd ee", "ff"}},
                      WrapCase{"empty", "", true, 100, {""}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Half the font size per cluster; lines 1.2 font sizes apart, one font size high.
const TextMeasure kHalfEm{
    [](std::string_view s, float size) { return 0.5f * size * static_cast<float>(graphemeClusters(s).size()); },
    [](float size) { return 1.2f * size; }, [](float size) { return size; }};

// The box is width by height; fontSize and lines are what must come out of it.
struct FitCase {
    const char* name;
    std::string text;
    bool wrap;
    float width, height;
    float fontSize;                  // drawn at
    std::vector<std::string> lines;  // as drawn
};

// Test names and failures show the case by its name.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

// The label's size is 80, its smallest 40.
TEST_P(Fit, ShrinksThenShowsTheEnd) {
    const FitCase& c = GetParam();
    // Sizes go down in whole steps: twelve digits at 66 are 0.5 * 66 * 12 = 396 wide and fit 400,
    // while 67 would give 402.
    const FittedText f = shrinkToFit(c.text, 80, 40, c.wrap, c.width, c.height, kHalfEm);
    EXPECT_EQ(f.fontSize, c.fontSize);
    EXPECT_EQ(f.lines, c.lines);
    // Holds for the case that is too high as well: wrapped text may overflow the height but not
    // the width.
    EXPECT_LE(f.width, c.width);
}

// At the smallest size 20 clusters fill 400, so 25 digits become an ellipsis and the last 19.
// Wrapped text keeps all its lines instead: four at size 40 are 3 * 48 + 40 = 184 high in a box of
// 100.
INSTANTIATE_TEST_SUITE_P(
    TextRuns, Fit,
    ::testing::Values(
        FitCase{"fits_as_it_is", "1234567890", false, 400, 100, 80, {"1234567890"}},
        FitCase{"shrinks_to_the_largest_that_fits", "123456789012", false, 400, 100, 66, {"123456789012"}},
        FitCase{"smallest_size_exactly", "12345678901234567890", false, 400, 100, 40, {"12345678901234567890"}},
        FitCase{"then_the_latest_digits", "1234567890123456789012345", false, 400, 100, 40,
                {"\u20267890123456789012345"}},
        FitCase{"wrapped_text_shrinks_to_the_height", "aaaa bbbb cccc dddd", true, 200, 130, 44,
                {"aaaa bbbb", "cccc dddd"}},
        FitCase{"wrapped_text_never_cut", "aaaa bbbb cccc dddd eeee ffff gggg", true, 200, 100, 40,
                {"aaaa bbbb", "cccc dddd", "eeee ffff", "gggg"}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(TextRuns, FittingSaysWhetherTheBlockFits) {
    // At size 80 a cluster is 40 wide, so each word fills a line of 80. Two lines are 1.2 * 80 +
    // 80 = 176 high.
    EXPECT_TRUE(layOutText("aa bb", 80, true, 80, 200, kHalfEm).fits);   // two lines, 176 high
    EXPECT_FALSE(layOutText("aa bb", 80, true, 80, 150, kHalfEm).fits);  // not that low
    // Low enough, but five clusters are 200 wide and may not wrap into 150.
    EXPECT_FALSE(layOutText("aaaaa", 80, false, 150, 200, kHalfEm).fits);
}

}  // namespace
}  // namespace qw
