#include "engine/render/text_runs.h"

#include <algorithm>
#include <cmath>

#include <utf8proc.h>

namespace qw {

namespace {

constexpr utf8proc_int32_t kReplacement = 0xFFFD;
constexpr utf8proc_int32_t kTextStyle = 0xFE0E;
constexpr utf8proc_int32_t kEmojiStyle = 0xFE0F;
constexpr utf8proc_int32_t kKeycap = 0x20E3;

void appendUtf8(std::string& out, utf8proc_int32_t cp) {
    utf8proc_uint8_t buf[4];
    const auto n = utf8proc_encode_char(cp, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

// Decodes one code point at `i`; a bad byte reads as U+FFFD of length one.
utf8proc_int32_t decodeAt(std::string_view s, size_t i, size_t& length) {
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                                    static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    if (n <= 0) {
        length = 1;
        return kReplacement;
    }
    length = static_cast<size_t>(n);
    return cp;
}

// Symbols below U+1F000 that are drawn as emoji without asking (Unicode's
// Emoji_Presentation property; utf8proc does not carry it). Everything else
// there, like the hearts and suns that DejaVu draws, stays text unless
// followed by U+FE0F.
bool emojiByDefaultInBmp(utf8proc_int32_t cp) {
    struct Range {
        utf8proc_int32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    };
    for (const Range& r : kRanges)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

bool isRegionalIndicator(utf8proc_int32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool isSkinTone(utf8proc_int32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
bool isPictographic(utf8proc_int32_t cp) {
    return utf8proc_get_property(cp)->boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}

}  // namespace

std::vector<std::string> graphemeClusters(std::string_view s) {
    std::vector<std::string> out;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t prev = -1;
    for (size_t i = 0; i < s.size();) {
        size_t n = 0;
        const utf8proc_int32_t cp = decodeAt(s, i, n);
        const bool bad = cp == kReplacement && n == 1 && static_cast<unsigned char>(s[i]) >= 0x80;
        // A bad byte stands alone, and so does whatever comes after it.
        if (prev < 0 || bad || prev == kReplacement || utf8proc_grapheme_break_stateful(prev, cp, &state))
            out.emplace_back();
        if (bad)
            appendUtf8(out.back(), kReplacement);
        else
            out.back().append(s.substr(i, n));
        if (bad) state = 0;
        prev = cp;
        i += n;
    }
    return out;
}

bool isEmojiCluster(std::string_view cluster) {
    if (cluster.empty()) return false;
    size_t n = 0;
    const utf8proc_int32_t first = decodeAt(cluster, 0, n);
    bool textStyle = false, emojiStyle = false, keycap = false;
    for (size_t i = n; i < cluster.size();) {
        size_t len = 0;
        const utf8proc_int32_t cp = decodeAt(cluster, i, len);
        textStyle |= cp == kTextStyle;
        emojiStyle |= cp == kEmojiStyle;
        keycap |= cp == kKeycap;
        i += len;
    }
    if (keycap || isRegionalIndicator(first) || isSkinTone(first)) return true;
    if (!isPictographic(first)) return false;
    if (emojiStyle) return true;
    if (textStyle) return false;
    // Above U+1F000 DejaVu has no pictographs at all, so even the few that
    // Unicode gives text style by default look better in colour than as boxes.
    return first >= 0x1F000 || emojiByDefaultInBmp(first);
}

std::vector<TextRun> splitEmojiRuns(std::string_view utf8) {
    std::vector<TextRun> runs;
    for (std::string& cluster : graphemeClusters(utf8)) {
        const bool emoji = isEmojiCluster(cluster);
        if (runs.empty() || runs.back().emoji != emoji)
            runs.push_back({std::move(cluster), emoji});
        else
            runs.back().text += cluster;
    }
    return runs;
}

namespace {

void wrapParagraph(std::string_view para, float maxWidth, const std::function<float(std::string_view)>& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    bool paragraphStart = true;  // leading spaces of a paragraph are indentation; after a wrap they go
    size_t i = 0;
    while (i < para.size()) {
        const size_t wordStart = para.find_first_not_of(' ', i);
        if (wordStart == std::string_view::npos) break;
        size_t wordEnd = para.find(' ', wordStart);
        if (wordEnd == std::string_view::npos) wordEnd = para.size();
        const std::string_view spaces = para.substr(i, wordStart - i);
        const std::string_view word = para.substr(wordStart, wordEnd - wordStart);
        i = wordEnd;

        std::string candidate = line;
        if (!line.empty() || paragraphStart) candidate += spaces;
        candidate += word;
        paragraphStart = false;
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
            if (measure(word) <= maxWidth) {
                line = word;
                continue;
            }
        } else {
            line = candidate.substr(0, candidate.size() - word.size());  // keep the indentation
        }
        for (const std::string& cluster : graphemeClusters(word)) {
            if (!line.empty() && measure(line + cluster) > maxWidth) {
                lines.push_back(std::move(line));
                line.clear();
            }
            line += cluster;
        }
    }
    lines.push_back(std::move(line));
}

// The lines of a paragraph at the narrowest width that keeps as many lines
// as the widest does, so a wrapped text is balanced and no word stands alone
// on its last line where the words could be shared out more evenly. A
// paragraph that had to break a word keeps its plain wrap.
void balanceParagraph(std::string_view para, float maxWidth, const std::function<float(std::string_view)>& measure,
                      std::vector<std::string>& lines) {
    std::vector<std::string> greedy;
    wrapParagraph(para, maxWidth, measure, greedy);
    auto whole = [words = wordCount(para)](const std::vector<std::string>& ls) {
        size_t n = 0;
        for (const std::string& l : ls) n += wordCount(l);
        return n == words;
    };
    if (greedy.size() < 2 || !whole(greedy)) {
        lines.insert(lines.end(), greedy.begin(), greedy.end());
        return;
    }
    float lo = 0, hi = maxWidth;
    std::vector<std::string> best = greedy;
    constexpr int kSteps = 14;  // to well under a pixel on any screen width
    for (int i = 0; i < kSteps; ++i) {
        const float mid = (lo + hi) / 2;
        std::vector<std::string> tried;
        wrapParagraph(para, mid, measure, tried);
        if (tried.size() == greedy.size() && whole(tried)) {
            hi = mid;
            best = std::move(tried);
        } else {
            lo = mid;
        }
    }
    lines.insert(lines.end(), best.begin(), best.end());
}

}  // namespace

size_t wordCount(std::string_view text) {
    size_t n = 0;
    bool in = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space && !in) ++n;
        in = !space;
    }
    return n;
}

std::vector<std::string> wrapText(std::string_view text, bool wrap, float maxWidth,
                                  const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (!wrap || maxWidth <= 0)
            lines.emplace_back(para);
        else
            balanceParagraph(para, maxWidth, measure, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

FittedText layOutText(std::string_view text, float fontSize, bool wrap, float width, float height,
                      const TextMeasure& m) {
    FittedText out;
    out.fontSize = fontSize;
    out.lines = wrapText(text, wrap, width, [&](std::string_view s) { return m.width(s, fontSize); });
    for (const std::string& line : out.lines) out.width = std::max(out.width, m.width(line, fontSize));
    const size_t n = out.lines.size();
    out.height = n == 0 ? 0 : m.lineSkip(fontSize) * static_cast<float>(n - 1) + m.lineHeight(fontSize);
    // A hair over from rounding the font to whole pixels still fits.
    constexpr float kSlack = 0.5f;
    out.fits = out.width <= width + kSlack && out.height <= height + kSlack;
    return out;
}

FittedText shrinkToFit(std::string_view text, float fontSize, float minFontSize, bool wrap, float width, float height,
                       const TextMeasure& measure) {
    if (FittedText f = layOutText(text, fontSize, wrap, width, height, measure); f.fits) return f;
    // Whole reference pixels, the largest that fits: text grows with its
    // size, so the sizes that fit are all the ones below some size.
    int lo = std::max(1, static_cast<int>(std::ceil(std::min(fontSize, minFontSize))));
    int hi = static_cast<int>(std::ceil(fontSize)) - 1;
    FittedText best = layOutText(text, static_cast<float>(lo), wrap, width, height, measure);
    if (best.fits) {
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (FittedText f = layOutText(text, static_cast<float>(mid), wrap, width, height, measure); f.fits) {
                lo = mid;
                best = std::move(f);
            } else {
                hi = mid - 1;
            }
        }
        return best;
    }
    if (wrap || best.lines.size() != 1) return best;
    // One line too long even small: keep its end, with an ellipsis in front.
    const std::vector<std::string> clusters = graphemeClusters(best.lines.front());
    const float size = best.fontSize;
    std::string tail;
    for (size_t i = clusters.size(); i-- > 0;) {
        const std::string longer = clusters[i] + tail;
        if (measure.width("\u2026" + longer, size) > width) break;
        tail = longer;
    }
    return layOutText("\u2026" + tail, size, false, width, height, measure);
}

}  // namespace qw
