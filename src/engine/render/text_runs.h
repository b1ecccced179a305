// Text split for drawing: grapheme clusters, runs of colour emoji versus plain
// text (our font library has no fallback, so each run goes to its own font),
// word wrapping against any width measure, and shrinking a text to its box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

struct TextRun {
    std::string text;
    bool emoji = false;
    bool operator==(const TextRun&) const = default;
};

// Extended grapheme clusters (what a reader sees as one character: a flag, a
// family joined by zero-width joiners, a letter with its accents). Bytes that
// are not UTF-8 become U+FFFD, one per bad byte.
std::vector<std::string> graphemeClusters(std::string_view utf8);

// Whether a cluster shows as a colour emoji: a pictograph that defaults to
// emoji style or asks for it with U+FE0F, a flag, a keycap. U+FE0E (text
// style) keeps a symbol in the text font.
bool isEmojiCluster(std::string_view cluster);

// Maximal runs of emoji and of plain text, in order; their concatenation is
// the input (bad bytes replaced).
std::vector<TextRun> splitEmojiRuns(std::string_view utf8);

// The lines of `text` as drawn: split at '\n' and, when `wrap`, broken at
// spaces so that no line is wider than `maxWidth` by `measure` (same units).
// A word wider than a whole line is broken between clusters. Spaces at a wrap
// point are dropped. A paragraph that wraps is balanced: it takes the
// narrowest width at which it keeps the same number of lines, so its last
// line is not left with a lone word where the words can be shared out.
std::vector<std::string> wrapText(std::string_view text, bool wrap, float maxWidth,
                                  const std::function<float(std::string_view)>& measure);

// Words in `text`, runs of anything but spaces, tabs and line breaks.
size_t wordCount(std::string_view text);

// What fitting a text to a box needs of the fonts, in reference pixels for a
// font size in reference pixels.
struct TextMeasure {
    std::function<float(std::string_view line, float fontSize)> width;
    std::function<float(float fontSize)> lineSkip;    // from one line's top to the next one's
    std::function<float(float fontSize)> lineHeight;  // the box of one line
};

struct FittedText {
    float fontSize = 0;
    std::vector<std::string> lines;  // as drawn, wrapped at fontSize
    float width = 0, height = 0;     // of the block of lines
    bool fits = false;               // inside the box, lines and block
};

// Lays `text` out at `fontSize` in a box `width` wide (where it wraps) and
// says whether it fits the box.
FittedText layOutText(std::string_view text, float fontSize, bool wrap, float width, float height,
                      const TextMeasure& measure);

// Lays `text` out in a box of `size`: at `fontSize` when it fits, else at the
// largest size down to `minFontSize` at which it does. A single line (no wrap)
// that is still too wide at `minFontSize` shows its end after an ellipsis, so
// the latest characters typed stay in view, as in a calculator's display.
FittedText shrinkToFit(std::string_view text, float fontSize, float minFontSize, bool wrap, float width, float height,
                       const TextMeasure& measure);

}  // namespace qw
