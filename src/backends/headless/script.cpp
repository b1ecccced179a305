/*
 * Turns a script's text into a list of commands, checking everything before any of it is run.
 * parseScript takes one line at a time: tokenize splits it, kCommands names the command, and
 * readArguments fills a ScriptCommand through an ArgReader. The helpers report failure as a
 * message and success as "". The first failure ends the parse, leaving only its line number and
 * message.
 */
#include "backends/headless/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "puzzles/catalog.h"

#include "engine/input.h"

namespace qw {

namespace {

using Kind = ScriptCommand::Kind;

// The screen a script's coordinates live on; a point off it is a typo.
constexpr double kScreenWidth = Camera::kReferenceWidth, kScreenHeight = Camera::kReferenceHeight;

// One row of the command table; `usage` is quoted when the arguments are of the wrong number or
// form.
struct CommandInfo {
    const char* word;
    Kind kind;
    const char* usage;
};

// Read both ways: parseScript goes from word to kind, commandWord from kind to word. A new row
// also needs a case in readArguments, or its arguments would be accepted without being read.
constexpr CommandInfo kCommands[] = {
    {"pref-int", Kind::PrefInt, "pref-int KEY VALUE"},
    {"pref-string", Kind::PrefString, "pref-string KEY \"VALUE\""},
    {"clock", Kind::Clock, "clock HH:MM or clock HH:MM:SS"},
    {"wait", Kind::Wait, "wait SECONDS"},
    {"tap", Kind::Tap, "tap X Y"},
    {"drag", Kind::Drag, "drag X1 Y1 X2 Y2 [SECONDS]"},
    {"press", Kind::Press, "press \"NAME\""},
    {"type", Kind::Type, "type \"TEXT\""},
    {"submit", Kind::Submit, "submit"},
    {"tilt", Kind::Tilt, "tilt X Y Z"},
    {"key", Kind::Key, "key NAME"},
    {"expect-text", Kind::ExpectText, "expect-text \"TEXT\""},
    {"expect-no-text", Kind::ExpectNoText, "expect-no-text \"TEXT\""},
    {"expect-puzzle", Kind::ExpectPuzzle, "expect-puzzle N"},
    {"expect-pref-int", Kind::ExpectPrefInt, "expect-pref-int KEY VALUE"},
    {"expect-pref-string", Kind::ExpectPrefString, "expect-pref-string KEY \"VALUE\""},
    {"screenshot", Kind::Screenshot, "screenshot NAME"},
    {"dump", Kind::Dump, "dump"},
    {"ad-network", Kind::AdNetwork, "ad-network fill RATE or ad-network latency SECONDS"},
    {"expect-opened-url", Kind::ExpectOpenedUrl, "expect-opened-url \"URL-PATTERN\""},
    {"expect-shared", Kind::ExpectShared, "expect-shared \"SUBJECT\" \"TEXT\""},
    {"expect-event", Kind::ExpectEvent, "expect-event \"NAME\" [PARAM VALUE]"},
    {"expect-file", Kind::ExpectFile, "expect-file \"NAME-PATTERN\""},
    {"kill", Kind::Kill, "kill"},
    {"wait-without", Kind::WaitWithout, "wait-without SECONDS \"TEXT\" [\"OTHER\"]"},
    {"expect-interstitials", Kind::ExpectInterstitials, "expect-interstitials N"},
    {"expect-interstitials-apart", Kind::ExpectInterstitialsApart, "expect-interstitials-apart SECONDS"},
};

// The desktop's own keys that a script may press.
constexpr const char* kDesktopKeys[] = {"U", "Escape", "Back"};

// The quotes are stripped from `text`, so `quoted` is what tells the text "5" from the number 5,
// and lets an empty text count as an argument.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and double-quoted texts; "" when it could.
std::string tokenize(std::string_view line, std::vector<Token>& out) {
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters: isspace is undefined for negative values, which the bytes of non-ASCII
        // characters can be where char is signed.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash at the very end of the line leaves `closed` false, so it is
                    // reported as a missing closing quote.
                    if (i >= line.size()) break;
                    const char e = line[i++];
                    if (e != '"' && e != '\\' && e != 'n')
                        return std::string("unknown escape \\") + e + " (only \\\", \\\\ and \\n)";
                    t.text += e == 'n' ? '\n' : e;
                } else {
                    t.text += c;
                }
            }
            if (!closed) return "a text is missing its closing quote";
            // Without this, "a"b would quietly become two arguments.
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                return "a closing quote must be followed by a space";
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                if (line[i] == '"') return "a quote inside a word (put a space before the text)";
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return {};
}

// The whole string must be a number: "12x" stops short of the end, and "+5" is not accepted by
// from_chars.
std::optional<int> toInt(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> toNumber(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    // The fixed format leaves the exponent of "1e3" unread, so it is refused; from_chars does
    // accept "inf" and "nan", which the isfinite test turns away.
    auto [p, ec] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
    if (ec != std::errc() || p != end || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A well-formed number too large for its kind (int, or double for a number).
bool tooLarge(const std::string& s, bool whole) {
    // Asked only after toInt or toNumber has failed, to pick the better message: 3000000000 does
    // not fit an int but does fit a long long, so it is called out of range and not malformed.
    const char* end = s.data() + s.size();
    if (whole) {
        long long v = 0;
        const auto [p, ec] = std::from_chars(s.data(), end, v);
        if (ec == std::errc() && p == end) return true;  // a long long, so beyond int
        return ec == std::errc::result_out_of_range;
    }
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
    return ec == std::errc::result_out_of_range || (ec == std::errc() && p == end && !std::isfinite(v));
}

// Reads one command's arguments; "" when they fit.
class ArgReader {
public:
    // Only references are kept, so the tokens and the table row must outlive the reader.
    ArgReader(const std::vector<Token>& tokens, const CommandInfo& info) : tokens_(tokens), info_(info) {}

    // Holds the first failure only. Once it is set, the reading methods return empty or zero
    // values, so a caller can read several arguments in a row and look here once at the end.
    std::string error;

    // Needs at least the command word in the list: the subtraction is unsigned and would wrap on
    // an empty one.
    size_t remaining() const { return tokens_.size() - next_; }

    // Both limits are included. It is called before reading, so that a missing argument is
    // reported with the usage line; take() itself says nothing when it runs out.
    bool count(size_t min, size_t max) {
        if (remaining() < min || remaining() > max) {
            fail(std::string(remaining() < min ? "too few" : "too many") + " arguments; usage: " + info_.usage);
            return false;
        }
        return true;
    }

    // A bare word: keys, key names, screenshot names.
    std::string word(const char* what) {
        const Token* t = take();
        if (!t) return {};
        // The text is returned even when it is refused; `error` is what tells the caller not to
        // use it.
        if (t->quoted) fail(std::string(what) + " is a bare word, without quotes; usage: " + info_.usage);
        else if (t->text.empty()) fail(std::string(what) + " is empty");
        return t->text;
    }

    // A double-quoted text.
    std::string text(const char* what) {
        const Token* t = take();
        if (!t) return {};
        if (!t->quoted) fail(std::string(what) + " must be in double quotes; usage: " + info_.usage);
        return t->text;
    }

    int integer(const char* what) {
        const Token* t = take();
        if (!t) return 0;
        // A quoted number counts as no number, and the message shows it with its quotes.
        const auto v = t->quoted ? std::nullopt : toInt(t->text);
        if (!v && !t->quoted && tooLarge(t->text, true))
            fail(std::string(what) + " " + t->text + " is outside the 32-bit range");
        else if (!v) fail(std::string(what) + " must be a whole number, not " + shown(*t));
        return v.value_or(0);
    }

    double number(const char* what, double min, double max) {
        const Token* t = take();
        if (!t) return 0;
        const auto v = t->quoted ? std::nullopt : toNumber(t->text);
        if (!v) {
            if (!t->quoted && tooLarge(t->text, false)) fail(std::string(what) + " " + t->text + " is out of range");
            else fail(std::string(what) + " must be a number, not " + shown(*t));
            return 0;
        }
        // Both ends are allowed. "wait 4000" gives "the wait 4000 is outside 0..3600".
        if (*v < min || *v > max) fail(std::string(what) + " " + t->text + " is outside " + range(min, max));
        return *v;
    }

private:
    const Token* take() {
        // Null means either an earlier error or no tokens left.
        if (!error.empty() || next_ >= tokens_.size()) return nullptr;
        return &tokens_[next_++];
    }
    void fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }
    static std::string shown(const Token& t) { return t.quoted ? "\"" + t.text + "\"" : t.text; }
    static std::string range(double min, double max) {
        auto s = [](double v) {
            // to_string writes six decimals, so trailing zeros and then a bare point are cut:
            // 0.010000 becomes 0.01, and 3600.000000 becomes 3600.
            std::string r = std::to_string(v);
            r.erase(r.find_last_not_of('0') + 1);
            if (!r.empty() && r.back() == '.') r.pop_back();
            return r;
        };
        return s(min) + ".." + s(max);
    }

    const std::vector<Token>& tokens_;
    const CommandInfo& info_;
    // Token 0 is the command word, so arguments start at 1.
    size_t next_ = 1;
};

// clock HH:MM or HH:MM:SS into hour, minute, second.
std::string readClock(const std::string& s, std::vector<double>& out) {
    // Starts with one empty part and each colon opens another, so "10:" has two parts and fails
    // below on the empty second one.
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == ':') parts.emplace_back();
        else parts.back() += c;
    }
    const char* bad = "the time must be HH:MM or HH:MM:SS (00:00 to 23:59:59), not ";
    if (parts.size() < 2 || parts.size() > 3) return bad + s;
    const int limits[] = {23, 59, 59};
    for (size_t i = 0; i < parts.size(); ++i) {
        // Exactly two characters each, so "9:05" is refused. "-5" is also two characters and
        // parses, which is why values below 0 are tested for.
        const auto v = parts[i].size() == 2 ? toInt(parts[i]) : std::nullopt;
        if (!v || *v < 0 || *v > limits[i]) return bad + s;
        out.push_back(*v);
    }
    // Seconds default to 0, so a good time always yields three numbers.
    if (out.size() == 2) out.push_back(0);
    return {};
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Fills the fields of `c` that the command's kind uses. Cases check the argument count before
// reading, and read in the order the arguments are written, since each read takes the next token.
// On an error `c` may be half filled, and the caller must drop it.
std::string readArguments(const std::vector<Token>& tokens, const CommandInfo& info, ScriptCommand& c) {
    ArgReader r(tokens, info);
    // The far edges are included, so X may equal the screen's full width.
    auto x = [&](const char* what) { return r.number(what, 0, kScreenWidth); };
    auto y = [&](const char* what) { return r.number(what, 0, kScreenHeight); };
    switch (info.kind) {
        case Kind::PrefInt:
        case Kind::ExpectPrefInt:
            if (!r.count(2, 2)) break;
            c.name = r.word("the key");
            c.value = r.integer("the value");
            break;
        case Kind::PrefString:
        case Kind::ExpectPrefString:
            if (!r.count(2, 2)) break;
            c.name = r.word("the key");
            c.text = r.text("the value");
            break;
        case Kind::Clock: {
            if (!r.count(1, 1)) break;
            const std::string t = r.word("the time");
            // Guarded so that a complaint about quotes is not replaced by one about the time.
            if (r.error.empty()) r.error = readClock(t, c.numbers);
            break;
        }
        case Kind::Wait:
            if (!r.count(1, 1)) break;
            c.numbers.push_back(r.number("the wait", 0, 3600));
            break;
        case Kind::Tap:
            if (!r.count(2, 2)) break;
            c.numbers.push_back(x("X"));
            c.numbers.push_back(y("Y"));
            break;
        case Kind::Drag:
            if (!r.count(4, 5)) break;
            c.numbers.push_back(x("X1"));
            c.numbers.push_back(y("Y1"));
            c.numbers.push_back(x("X2"));
            c.numbers.push_back(y("Y2"));
            // The duration is optional and defaults to 0.3 s, so a drag that parses holds five
            // numbers.
            c.numbers.push_back(r.remaining() ? r.number("the drag's duration", 0.01, 60) : 0.3);
            break;
        case Kind::Press:
        case Kind::ExpectText:
        case Kind::ExpectNoText:
            if (!r.count(1, 1)) break;
            c.name = r.text(info.kind == Kind::Press ? "the name" : "the text");
            // Unlike the text of a "type" command, which may be empty, a name to press or a text
            // to look for must have something in it.
            if (r.error.empty() && c.name.empty()) r.error = "the text is empty";
            break;
        case Kind::Type:
            if (!r.count(1, 1)) break;
            c.name = r.text("the text");
            break;
        case Kind::Submit:
        case Kind::Dump:
        case Kind::Kill:
            r.count(0, 0);
            break;
        case Kind::Tilt:
            if (!r.count(3, 3)) break;
            for (const char* axis : {"X", "Y", "Z"}) c.numbers.push_back(r.number(axis, -16, 16));
            break;
        case Kind::Key: {
            if (!r.count(1, 1)) break;
            c.name = r.word("the key name");
            if (!r.error.empty()) break;
            bool known = false;
            for (const char* k : kDesktopKeys)
                if (sameIgnoringCase(c.name, k)) {
                    // Stores the table's spelling, so "escape" is kept as "Escape" and later
                    // comparisons can be exact.
                    c.name = k;
                    known = true;
                }
            if (!known) {
                r.error = "unknown key " + c.name + "; the desktop keys are:";
                for (const char* k : kDesktopKeys) r.error += std::string(" ") + k;
            }
            break;
        }
        case Kind::ExpectPuzzle:
            if (!r.count(1, 1)) break;
            c.value = r.integer("the puzzle number");
            // The upper limit follows the catalogue's size, so a number past the last puzzle fails
            // while parsing and not halfway through a run.
            if (const int last = static_cast<int>(puzzleCatalog().size()); r.error.empty() && (c.value < 1 || c.value > last))
                r.error = "the puzzle number must be 1.." + std::to_string(last);
            break;
        case Kind::AdNetwork: {
            if (!r.count(2, 2)) break;
            c.name = r.word("the setting");
            if (!r.error.empty()) break;
            // The same slot in `numbers` holds a rate from 0 to 1 or a delay of up to 60 seconds;
            // `name` tells which.
            if (c.name == "fill") c.numbers.push_back(r.number("the fill rate", 0, 1));
            else if (c.name == "latency") c.numbers.push_back(r.number("the latency", 0, 60));
            else r.error = "unknown setting " + c.name + "; usage: " + info.usage;
            break;
        }
        case Kind::ExpectOpenedUrl:
            if (!r.count(1, 1)) break;
            c.name = r.text("the URL");
            if (r.error.empty() && c.name.empty()) r.error = "the URL is empty";
            break;
        case Kind::ExpectShared:
            if (!r.count(2, 2)) break;
            c.name = r.text("the subject");
            c.text = r.text("the text");
            break;
        case Kind::ExpectEvent:
            // count() takes a range and would let two arguments through, but a parameter without
            // its value is an error.
            if (r.remaining() != 1 && r.remaining() != 3) {
                r.error = std::string("takes a name, or a name, a parameter and a value; usage: ") + info.usage;
                break;
            }
            c.name = r.text("the event's name");
            if (r.error.empty() && c.name.empty()) r.error = "the event's name is empty";
            if (r.remaining()) {
                c.text = r.word("the parameter");
                c.value = r.integer("the value");
            }
            break;
        case Kind::ExpectFile:
            if (!r.count(1, 1)) break;
            c.name = r.text("the pattern");
            if (r.error.empty() && (c.name.empty() || c.name.find('/') != std::string::npos))
                r.error = "the pattern is a file name in the data folder, without folders";
            break;
        case Kind::WaitWithout:
            if (!r.count(2, 3)) break;
            c.numbers.push_back(r.number("the wait", 0, 3600));
            c.name = r.text("the text");
            if (r.remaining()) c.text = r.text("the other text");
            // Four tokens are the command word and three arguments, so the second text was written
            // and must not be empty; when it is left out, c.text stays empty. The count holds
            // after "with-ads" too, as parseScript removes that word first.
            if (r.error.empty() && (c.name.empty() || (tokens.size() == 4 && c.text.empty())))
                r.error = "the text is empty";
            break;
        case Kind::ExpectInterstitials:
            if (!r.count(1, 1)) break;
            c.value = r.integer("the count");
            if (r.error.empty() && c.value < 0) r.error = "the count cannot be below 0";
            break;
        case Kind::ExpectInterstitialsApart:
            if (!r.count(1, 1)) break;
            c.numbers.push_back(r.number("the gap", 0, 3600));
            break;
        case Kind::Screenshot:
            if (!r.count(1, 1)) break;
            c.name = r.word("the name");
            // Both kinds of slash are refused, and so are the two names that stand for folders.
            if (r.error.empty() && (c.name.find_first_of("/\\") != std::string::npos || c.name == "." || c.name == ".."))
                r.error = "a screenshot name is a file name, without folders: " + c.name;
            break;
    }
    return r.error;
}

}  // namespace

// Gives "?" for a kind that has no row in the table.
const char* commandWord(Kind kind) {
    for (const auto& c : kCommands)
        if (c.kind == kind) return c.word;
    return "?";
}

// These commands do not count as starting the game, so preferences may still follow them.
bool isSetupCommand(Kind kind) { return kind == Kind::PrefInt || kind == Kind::PrefString || kind == Kind::AdNetwork; }

// Lines are counted from 1, with blank lines and comments included, so that errorLine matches what
// an editor shows.
Script parseScript(std::string_view text) {
    Script script;
    bool gameStarted = false;
    int lineNumber = 0;
    size_t start = 0;
    // Using <= lets the last line be read without a newline after it. A text that ends in a
    // newline gives one more, empty line, which is skipped; the step to end + 1 then passes the
    // size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Files with CRLF line ends leave a carriage return here, which would otherwise stay on
        // the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        auto fail = [&](std::string why) {
            script.errorLine = lineNumber;
            // The commands are cleared too, so an error does not come with a partial list that
            // could be run.
            script.error = std::move(why);
            script.commands.clear();
            return script;
        };
        // A comment is prose: it is skipped before any word or quote in it is read.
        const size_t first = line.find_first_not_of(" \t\v\f");
        // Only a # that comes first on the line starts a comment; later on it is part of a word or
        // text.
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::vector<Token> tokens;
        if (std::string why = tokenize(line, tokens); !why.empty()) return fail(why);
        if (tokens.empty()) continue;
        if (tokens[0].quoted) return fail("a line starts with a command, not a text");
        ScriptCommand::Ads ads = ScriptCommand::Ads::Either;
        if (tokens[0].text == "with-ads" || tokens[0].text == "without-ads") {
            ads = tokens[0].text == "with-ads" ? ScriptCommand::Ads::With : ScriptCommand::Ads::Without;
            // Copied before the erase below, which shifts the command into position 0, where the
            // lookup and ArgReader expect it.
            const std::string word = tokens[0].text;
            tokens.erase(tokens.begin());
            if (tokens.empty() || tokens[0].quoted) return fail(word + " must be followed by a command");
            if (tokens[0].text == "with-ads" || tokens[0].text == "without-ads")
                return fail(word + " cannot be followed by another " + tokens[0].text);
        }

        const CommandInfo* info = nullptr;
        for (const auto& c : kCommands)
            if (tokens[0].text == c.word) info = &c;
        if (!info) return fail("unknown command " + tokens[0].text);

        ScriptCommand c;
        c.kind = info->kind;
        c.ads = ads;
        c.line = lineNumber;
        if (std::string why = readArguments(tokens, *info, c); !why.empty()) return fail(info->word + (": " + why));
        // Only preferences are bound to the start: "wait 1" and then "pref-int" is refused, while
        // "ad-network" may come at any point.
        const bool setsPref = c.kind == Kind::PrefInt || c.kind == Kind::PrefString;
        if (setsPref && gameStarted)
            return fail(std::string(info->word) + " must come before every other command: the game has already started");
        // Goes by the kind alone, so a command limited to runs with or without ads starts the game
        // here as well.
        gameStarted = gameStarted || !isSetupCommand(c.kind);
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace qw
