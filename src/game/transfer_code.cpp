// Layout of the bytes before base 32: the format (1 or 2), the length of what
// follows up to the checksum (varint), the entries, and the CRC-32 of all
// that came before. Entries start with a tag:
//   1 kind bits  a bitset of the puzzles (1..N) whose unlock (kind 0),
//                completion (kind 1) or, from format 2 on, hint-bought
//                (kind 2) flag holds exactly 1: N varint, bytes
//   2 int        a key (text) and a zigzag varint
//   3 text       a key (text) and a text
//   4 solves     count varint, then for each record in puzzle order: the step
//                from the previous puzzle number, hints + 1 (0: unknown), and
//                0 for an unknown time or 1 + the zigzag step in minutes from
//                the previous known time (the first from 2000-01-01 00:00)
// Texts are a varint length and UTF-8. Well-known keys and values are texts
// like any other: the bitsets carry the bulk of a player's progress.
#include "game/transfer_code.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include <utf8proc.h>

#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"

namespace qw {

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kMaxPuzzle = 4096;  // a bitset longer than this is not ours

enum Tag : uint8_t { Flags = 1, Int = 2, Text = 3, Solve = 4 };

// The per-puzzle flags carried as bitsets, by kind.
constexpr int kFlagKinds = 3;
constexpr int kHintBoughtKind = 2;
constexpr const char* kFlagSuffixes[kFlagKinds] = {"IsUnlocked", "IsCompleted", "HintBought"};

uint32_t crc32(const std::vector<uint8_t>& bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}
void putText(std::vector<uint8_t>& out, const std::string& s) {
    putVarint(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t z) { return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1); }

// "PuzzleNumber" + n + suffix, with n as the game writes it; 0 otherwise.
int puzzleOf(const std::string& key, const std::string& suffix) {
    const std::string prefix = "PuzzleNumber";
    if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0 ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    if (digits.size() > 4 || digits[0] == '0') return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    const int n = std::stoi(digits);
    return n <= kMaxPuzzle ? n : 0;
}

// Minutes since 2000-01-01 00:00 of "YYYY-MM-DD HH:MM"; nothing when it is not one.
std::optional<int64_t> minutesOf(const std::string& when) {
    int y, mo, d, h, mi;
    char tail;
    if (std::sscanf(when.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return std::nullopt;
    if (y < 2000 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || h < 0 || mi < 0)
        return std::nullopt;
    // Days from civil (Howard Hinnant's algorithm).
    const int yy = y - (mo <= 2);
    const int era = yy / 400, yoe = yy - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t days = static_cast<int64_t>(era) * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 730425;
    return days * 1440 + h * 60 + mi;
}

std::string whenOf(int64_t minutes) {
    int64_t z = minutes / 1440 + 730425;
    const int64_t era = z / 146097, doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1), m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", y, m, d, static_cast<int>(minutes % 1440 / 60),
                  static_cast<int>(minutes % 60));
    return out;
}

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at, end;
    bool failed = false;
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= end) break;
            const uint8_t b = bytes[at++];
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        failed = true;
        return 0;
    }
    std::string text() {
        const uint64_t n = varint();
        if (failed || n > end - at) {
            failed = true;
            return {};
        }
        std::string s(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
        at += n;
        return s;
    }
};

// [SECTION] A code as it is pasted
// Chat apps and phones pass a code on with their own spaces and dashes
// (no-break, thin, zero-width; en, em, minus), full-width letters from an
// input method, and the full stop of the sentence it ended. Those are read as
// what they look like; anything else is named by its code point, since some
// cannot be seen at all.

struct CodePoint {
    char32_t cp;
    std::string_view bytes;  // as typed; one byte for a byte that is no UTF-8
};

std::vector<CodePoint> codePoints(std::string_view text) {
    std::vector<CodePoint> out;
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t cp = -1;
        const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                                    static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
        const size_t len = n > 0 ? static_cast<size_t>(n) : 1;
        out.push_back({n > 0 ? static_cast<char32_t>(cp) : 0xFFFFFFFFu, text.substr(at, len)});
        at += len;
    }
    return out;
}

bool isSeparator(char32_t cp) {
    if (cp < 0x80) return cp == '-' || std::isspace(static_cast<int>(cp));
    switch (cp) {
        case 0x00AD:  // soft hyphen
        case 0x0085:  // next line
        case 0x180E:  // Mongolian vowel separator
        case 0x200B:  // zero-width space
        case 0x200C:  // zero-width non-joiner
        case 0x200D:  // zero-width joiner
        case 0x2060:  // word joiner
        case 0xFEFF:  // zero-width no-break space
        case 0x2212:  // minus sign
        case 0x2043:  // hyphen bullet
            return true;
        default: break;
    }
    if (cp > 0x10FFFF) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_ZS:  // every kind of space
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_PD:  // every kind of dash
            return true;
        default: return false;
    }
}

// Full-width digits and capitals are the code's own; other characters stay.
char32_t narrowed(char32_t cp) {
    if (cp >= 0xFF10 && cp <= 0xFF19) return U'0' + (cp - 0xFF10);
    if (cp >= 0xFF21 && cp <= 0xFF3A) return U'A' + (cp - 0xFF21);
    if (cp >= 0xFF41 && cp <= 0xFF5A) return U'a' + (cp - 0xFF41);
    return cp;
}

bool isFullStop(char32_t cp) { return cp == U'.' || cp == 0x3002 || cp == 0xFF0E || cp == 0xFF61; }

// A character as a player can tell which it is: itself in quotes with its
// code point, or the code point alone for one that cannot be seen.
std::string nameOf(const CodePoint& c) {
    char number[16];
    if (c.cp > 0x10FFFF) {
        std::snprintf(number, sizeof number, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c.bytes[0])));
        return std::string("a byte that is not text (") + number + ")";
    }
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c.cp));
    bool visible = false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c.cp))) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME: break;
        default: visible = true;
    }
    if (!visible) return std::string(number) + ", which cannot be seen";
    return "\"" + std::string(c.bytes) + "\" (" + number + ")";
}

// The code's characters alone, each mapped as the base-32 loop reads it; or
// why the text cannot be a code.
struct CleanCode {
    std::string text;
    std::string error;
};

CleanCode cleaned(std::string_view code) {
    std::vector<CodePoint> kept;
    for (const CodePoint& c : codePoints(code))
        if (!isSeparator(c.cp)) kept.push_back({narrowed(c.cp), c.bytes});
    while (!kept.empty() && isFullStop(kept.back().cp)) kept.pop_back();
    CleanCode out;
    for (const CodePoint& c : kept) {
        const char upper = c.cp < 0x80 ? static_cast<char>(std::toupper(static_cast<int>(c.cp))) : 0;
        const char read = upper == 'O' ? '0' : (upper == 'I' || upper == 'L') ? '1' : upper;
        if (!read || !std::char_traits<char>::find(kAlphabet, 32, read)) {
            out.error = "The code has a character that is not in any code: " + nameOf(c) + ".";
            return out;
        }
        out.text += read;
    }
    return out;
}

// [SECTION] A code that checks out but holds what no game can

int intIn(const StoreContents& c, const std::string& key, bool& present) {
    auto it = c.values.find(key);
    const int* v = it == c.values.end() ? nullptr : std::get_if<int>(&it->second);
    present = v != nullptr;
    return v ? *v : 0;
}

std::string noSuchPuzzle(int n) {
    return "The code holds puzzle " + std::to_string(n) + ", which this version of the game does not have.";
}

// "" for contents a game could have written.
std::string impossibleIn(const StoreContents& c) {
    const int count = static_cast<int>(puzzleCatalog().size());
    bool present = false;
    if (const int n = intIn(c, keys::kPuzzleNumber, present); present && (n < 1 || n > count))
        return noSuchPuzzle(n);
    if (const int hints = intIn(c, keys::kHintKey, present); present && hints < 0)
        return "The code holds " + std::to_string(hints) + " hints, which no game can have.";
    for (const auto& [key, value] : c.values) {
        const int* one = std::get_if<int>(&value);
        for (const char* suffix : {"IsUnlocked", "IsCompleted"})
            if (const int n = puzzleOf(key, suffix); one && *one == 1 && n > count) return noSuchPuzzle(n);
    }
    for (const SolveRecord& r : c.solves)
        if (r.puzzle > count) return noSuchPuzzle(r.puzzle);
    return "";
}

}  // namespace

std::string encodeTransferCode(const StoreContents& contents) {
    std::vector<uint8_t> body;
    // The flags that hold exactly 1 go in bitsets; anything else as itself.
    std::array<std::vector<bool>, kFlagKinds> bits;
    for (const auto& [key, value] : contents.values) {
        const int* i = std::get_if<int>(&value);
        int n = 0, kind = 0;
        for (; kind < kFlagKinds && !(n = puzzleOf(key, kFlagSuffixes[kind])); ++kind) {}
        if (i && *i == 1 && n > 0) {
            if (bits[kind].size() < static_cast<size_t>(n)) bits[kind].resize(n);
            bits[kind][n - 1] = true;
            continue;
        }
        body.push_back(i ? Int : Text);
        putText(body, key);
        if (i) putVarint(body, zigzag(*i));
        else putText(body, std::get<std::string>(value));
    }
    for (int kind = 0; kind < kFlagKinds; ++kind) {
        if (bits[kind].empty()) continue;
        body.push_back(Flags);
        body.push_back(static_cast<uint8_t>(kind));
        putVarint(body, bits[kind].size());
        for (size_t b = 0; b < bits[kind].size(); b += 8) {
            uint8_t byte = 0;
            for (size_t k = 0; k < 8 && b + k < bits[kind].size(); ++k) byte |= bits[kind][b + k] ? 1 << k : 0;
            body.push_back(byte);
        }
    }
    if (!contents.solves.empty()) {
        body.push_back(Solve);
        putVarint(body, contents.solves.size());
        int64_t lastPuzzle = 0, lastMinutes = 0;
        for (const SolveRecord& r : contents.solves) {
            putVarint(body, zigzag(r.puzzle - lastPuzzle));
            lastPuzzle = r.puzzle;
            putVarint(body, static_cast<uint64_t>(r.hints + 1));
            const auto minutes = minutesOf(r.solvedAt);
            putVarint(body, minutes ? zigzag(*minutes - lastMinutes) + 1 : 0);
            if (minutes) lastMinutes = *minutes;
        }
    }

    // The oldest format that holds it all, so a game not yet updated still
    // takes a code that carries nothing new.
    const int format = bits[kHintBoughtKind].empty() ? 1 : kTransferFormat;
    std::vector<uint8_t> bytes{static_cast<uint8_t>(format)};
    putVarint(bytes, body.size());
    bytes.insert(bytes.end(), body.begin(), body.end());
    const uint32_t crc = crc32(bytes, bytes.size());
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(crc >> (8 * k)));

    std::string code;
    uint32_t buffer = 0;
    int held = 0;
    auto emit = [&](int v) {
        if (!code.empty() && (code.size() + 1) % 5 == 0) code += '-';
        code += kAlphabet[v];
    };
    for (uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        held += 8;
        while (held >= 5) emit(static_cast<int>((buffer >> (held -= 5)) & 31));
    }
    if (held > 0) emit(static_cast<int>((buffer << (5 - held)) & 31));
    return code;
}

TransferDecode decodeTransferCode(std::string_view code) {
    TransferDecode out;
    auto refuse = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    const CleanCode clean = cleaned(code);
    if (!clean.error.empty()) return refuse(clean.error);
    // The same code two or more times over reads as one too long to check out.
    for (size_t times = 2; times <= 4; ++times) {
        const size_t n = clean.text.size() / times;
        if (n == 0 || n * times != clean.text.size()) continue;
        bool repeated = true;
        for (size_t k = 1; k < times && repeated; ++k) repeated = clean.text.compare(k * n, n, clean.text, 0, n) == 0;
        if (repeated && decodeTransferCode(std::string_view(clean.text).substr(0, n)).ok) {
            const char* const words[] = {"", "", "twice", "three times", "four times"};
            return refuse(std::string("This is the code ") + words[times] + " over: it is " + words[times] +
                          " as long as a code. Copy it once.");
        }
    }
    code = clean.text;
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int held = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const char raw = code[i];
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        const char read = c == 'O' ? '0' : (c == 'I' || c == 'L') ? '1' : c;
        const char* at = read ? std::char_traits<char>::find(kAlphabet, 32, read) : nullptr;
        if (!at) {
            // The player sees the whole character they typed, not its first byte.
            size_t n = 1;
            while (i + n < code.size() && (static_cast<unsigned char>(code[i + n]) & 0xC0) == 0x80) ++n;
            return refuse("The code has a character that is not in any code: " + std::string(code.substr(i, n)) +
                          ".");
        }
        buffer = (buffer << 5) | static_cast<uint32_t>(at - kAlphabet);
        held += 5;
        if (held >= 8) bytes.push_back(static_cast<uint8_t>(buffer >> (held -= 8)));
    }
    if (bytes.empty()) return refuse("There is no code to read.");
    // A whole code ends in fewer bits than a character's, all zero: more
    // is a character too many, or a wrong last one.
    const bool strayEnd = held >= 5 || (buffer & ((1u << held) - 1)) != 0;
    // Every format keeps this frame (format, length, checksum), so a newer
    // code is told apart from a mistyped one.
    Reader header{bytes, 1, bytes.size()};
    const uint64_t length = header.varint();
    if (bytes[0] < 1 || header.failed) return refuse("This is not a progress code.");
    // Only a frame of a format we know can be told to be cut short: any other
    // text (a long paste of something else) would read as a frame it does not
    // close, and telling the player that some of it is missing would be false.
    if (length > bytes.size() || header.at + length + 4 > bytes.size())
        return refuse(bytes[0] > kTransferFormat ? "This is not a progress code."
                                                 : "The code is cut short: some of it is missing. Copy all of it.");
    const size_t end = header.at + length;
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<uint32_t>(bytes[end + k]) << (8 * k);
    if (stored != crc32(bytes, end) || bytes.size() != end + 4 || strayEnd)
        return refuse("The code does not check out: a character is wrong. Compare it with the original.");
    if (bytes[0] > kTransferFormat)
        return refuse("This code comes from a newer version of the game. Update the game on this phone first.");

    Reader r{bytes, header.at, end};
    // Format 1 knew only the unlock and completion flags.
    const int kinds = bytes[0] >= 2 ? kFlagKinds : kHintBoughtKind;
    while (r.at < end && !r.failed) {
        const uint8_t tag = bytes[r.at++];
        if (tag == Flags && r.at < end) {
            const int kind = bytes[r.at++];
            const uint64_t count = r.varint();
            if (kind >= kinds || count > kMaxPuzzle || (count + 7) / 8 > end - r.at) return refuse("This is not a progress code.");
            for (uint64_t b = 0; b < count; ++b)
                if (bytes[r.at + b / 8] & (1 << (b % 8)))
                    out.contents.values["PuzzleNumber" + std::to_string(b + 1) + kFlagSuffixes[kind]] = 1;
            r.at += (count + 7) / 8;
        } else if (tag == Int) {
            const std::string key = r.text();
            const uint64_t z = r.varint();
            if (z > 0xFFFFFFFFull) return refuse("This is not a progress code.");
            out.contents.values[key] = static_cast<int>(unzigzag(z));
        } else if (tag == Text) {
            const std::string key = r.text();
            out.contents.values[key] = r.text();
        } else if (tag == Solve) {
            const uint64_t count = r.varint();
            if (count > kMaxPuzzle) return refuse("This is not a progress code.");
            int64_t puzzle = 0, minutes = 0;
            for (uint64_t k = 0; k < count && !r.failed; ++k) {
                puzzle += unzigzag(r.varint());
                const uint64_t hints = r.varint(), when = r.varint();
                if (puzzle < 1 || puzzle > kMaxPuzzle || hints > 0x7FFFFFFFull || when > (1ull << 40))
                    return refuse("This is not a progress code.");
                SolveRecord s;
                s.puzzle = static_cast<int>(puzzle);
                s.hints = static_cast<int>(hints) - 1;
                if (when > 0) {
                    minutes += unzigzag(when - 1);
                    if (minutes < 0 || minutes > (1ll << 32)) return refuse("This is not a progress code.");
                    s.solvedAt = whenOf(minutes);
                }
                out.contents.solves.push_back(s);
            }
        } else {
            return refuse("This is not a progress code.");
        }
    }
    if (r.failed) return refuse("This is not a progress code.");
    if (std::string why = impossibleIn(out.contents); !why.empty()) {
        out.contents = {};
        return refuse(std::move(why));
    }
    out.ok = true;
    return out;
}

namespace {
int intOf(const StoreContents& c, const std::string& key, int fallback) {
    auto it = c.values.find(key);
    const int* v = it == c.values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}
}  // namespace

std::string describeProgress(const StoreContents& c) {
    int solved = 0;
    for (const PuzzleInfo& row : puzzleCatalog()) solved += intOf(c, keys::completed(row.number), 0) == 1;
    std::ostringstream s;
    const int hints = intOf(c, keys::kHintKey, keys::kDefaultHints);
    s << "puzzle " << intOf(c, keys::kPuzzleNumber, keys::kDefaultPuzzleNumber) << " current, " << solved
      << " solved, " << hints << (hints == 1 ? " hint" : " hints");
    return s.str();
}

std::string codeInLines(std::string_view typed, int groupsPerLine) {
    std::vector<CodePoint> kept;
    for (const CodePoint& c : codePoints(typed))
        if (!isSeparator(c.cp)) kept.push_back({narrowed(c.cp), c.bytes});
    while (!kept.empty() && isFullStop(kept.back().cp)) kept.pop_back();
    std::string out;
    int inGroup = 0, groups = 0;
    for (const CodePoint& c : kept) {
        if (inGroup == 4) {
            inGroup = 0;
            out += ++groups % groupsPerLine == 0 ? '\n' : '-';
        }
        if (c.cp < 0x80) {
            out += static_cast<char>(std::toupper(static_cast<int>(c.cp)));
        } else {
            // Shown where it was typed; one that cannot be seen by its code point.
            const std::string name = nameOf(c);
            out += name.front() == '"' ? std::string(c.bytes) : "[" + name.substr(0, name.find(',')) + "]";
        }
        ++inGroup;
    }
    return out;
}

}  // namespace qw
