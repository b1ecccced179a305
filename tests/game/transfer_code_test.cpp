// The transfer code: everything comes back as it went in, letters a person
// mixes up read the same, and every kind of damage is refused by name.
#include "game/transfer_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/prefs_keys.h"

namespace qw {
namespace {

StoreContents richContents() {
    StoreContents c;
    c.values[keys::kPuzzleNumber] = 41;
    c.values[keys::kHintKey] = 123456;
    for (int n = 1; n <= 41; ++n) c.values[keys::unlocked(n)] = 1;
    for (int n = 1; n <= 39; n += 2) c.values[keys::completed(n)] = 1;
    c.values[keys::unlocked(60)] = 5;    // non-zero unlocks, as it stands
    c.values[keys::completed(70)] = 5;   // not 1: not solved, and kept so
    c.values[keys::kRateUsPressed] = std::string("TRUE");
    c.values[keys::kSoundIs] = std::string("OFF");
    c.values["SomeOtherKey"] = -7;
    c.values["Ünïcode ✅"] = std::string("päss 🔒");
    c.values["PuzzleNumber007IsUnlocked"] = 1;  // not a key the game writes: kept as itself
    c.solves = {{1, "", -1}, {3, "2026-12-24 13:05", 0}, {5, "2031-02-28 23:59", 4}, {39, "2000-01-01 00:00", 12}};
    return c;
}

// Base 32 and CRC-32 written out again here, to make codes the game would
// never write: one from a newer format.
std::vector<uint8_t> bytesOf(const std::string& code) {
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int held = 0;
    for (char ch : code) {
        if (ch == '-') continue;
        buffer = (buffer << 5) | static_cast<uint32_t>(alphabet.find(ch));
        held += 5;
        if (held >= 8) out.push_back(static_cast<uint8_t>(buffer >> (held -= 8)));
    }
    return out;
}
std::string codeOf(const std::vector<uint8_t>& bytes) {
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string out;
    uint32_t buffer = 0;
    int held = 0;
    for (uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        held += 8;
        while (held >= 5) out += alphabet[(buffer >> (held -= 5)) & 31];
    }
    if (held > 0) out += alphabet[(buffer << (5 - held)) & 31];
    return out;
}
void resign(std::vector<uint8_t>& bytes) {
    bytes.resize(bytes.size() - 4);
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(crc >> (8 * k)));
}

TEST(TransferCode, EverythingComesBackAsItWentIn) {
    for (const StoreContents& c : {StoreContents{}, richContents()}) {
        const std::string code = encodeTransferCode(c);
        const TransferDecode d = decodeTransferCode(code);
        ASSERT_TRUE(d.ok) << d.error << " for " << code;
        EXPECT_EQ(d.contents, c);
    }
}

// The hints bought per puzzle came with format 2. A code that carries none is
// still written in format 1, which a game not yet updated reads; a code of
// format 1 reads as it always did, and only format 2 may carry them.
TEST(TransferCode, HintsBoughtComeAlongAndOlderCodesStillRead) {
    StoreContents bought = richContents();
    bought.values[keys::hintBought(4)] = 1;
    bought.values[keys::hintBought(41)] = 1;
    const std::string code = encodeTransferCode(bought);
    EXPECT_EQ(bytesOf(code)[0], 2);
    const TransferDecode d = decodeTransferCode(code);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.contents, bought);

    const std::string old = encodeTransferCode(richContents());
    EXPECT_EQ(bytesOf(old)[0], 1);
    EXPECT_TRUE(decodeTransferCode(old).ok);

    std::vector<uint8_t> relabelled = bytesOf(code);
    relabelled[0] = 1;
    resign(relabelled);
    EXPECT_NE(decodeTransferCode(codeOf(relabelled)).error.find("not a progress code"), std::string::npos);
}

TEST(TransferCode, IsShortAndEasyToCopy) {
    StoreContents c;
    c.values[keys::kPuzzleNumber] = 78;
    c.values[keys::kHintKey] = 9;
    for (int n = 1; n <= 78; ++n) c.values[keys::unlocked(n)] = c.values[keys::completed(n)] = 1;
    for (int n = 1; n <= 78; ++n) c.solves.push_back({n, "2026-12-24 13:05", n % 3});
    const std::string code = encodeTransferCode(c);
    EXPECT_LT(code.size(), 600u) << code;
    for (char ch : code) {
        EXPECT_TRUE(ch == '-' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) << ch;
        EXPECT_EQ(std::string("ILOU").find(ch), std::string::npos) << "a letter that reads as another: " << ch;
    }
}

TEST(TransferCode, LettersThatLookAlikeReadTheSame) {
    const StoreContents c = richContents();
    std::string code = encodeTransferCode(c);
    std::string typed;
    for (char ch : code) typed += ch == '0' ? 'O' : ch == '1' ? 'l' : static_cast<char>(std::tolower(ch));
    for (size_t at = 4; at < typed.size(); at += 9) typed.insert(at, " ");  // and the groups typed loosely
    const TransferDecode d = decodeTransferCode(typed);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.contents, c);
    std::string i = code;
    for (char& ch : i)
        if (ch == '1') ch = 'I';
    EXPECT_TRUE(decodeTransferCode(i).ok);
}

TEST(TransferCode, DamageIsRefusedSayingWhich) {
    const std::string code = encodeTransferCode(richContents());
    std::vector<uint8_t> newer = bytesOf(code);
    newer[0] = kTransferFormat + 1;
    resign(newer);
    struct Case {
        const char* name;
        std::string code;
        const char* says;
    };
    std::vector<Case> cases = {
        {"cut short", code.substr(0, code.size() / 2), "cut short"},
        {"its last group gone", code.substr(0, code.size() - 5), "cut short"},
        {"from a newer game", codeOf(newer), "newer version"},
        {"a stray character", code.substr(0, 10) + "#" + code.substr(10), "not in any code"},
        // Named whole, not as the first byte of its spelling, and by its code point.
        {"a stray emoji", code.substr(0, 10) + "\U0001F642" + code.substr(10),
         "not in any code: \"\U0001F642\" (U+1F642)."},
        {"a stray accented letter", code.substr(0, 10) + "\u00C9" + code.substr(10),
         "not in any code: \"\u00C9\" (U+00C9)."},
        {"empty", "", "no code"},
        {"with more at its end", code + "7Q", "does not check out"},
        // Long texts that are no code at all are not taken for a code cut short.
        {"5000 characters of one letter", std::string(5000, 'Q'), "not a progress code"},
        {"5000 characters of another", std::string(5000, 'A'), "not a progress code"},
        {"a pattern typed on and on", [] {
             std::string s;
             for (int k = 0; k < 2500; ++k) s += "7Q";
             return s;
         }(), "not a progress code"},
    };
    // One character more at its end, too few bits for a byte of its own.
    for (const char* extra : {"0", "X", "Z"}) cases.push_back({"one character more", code + extra, "does not check out"});
    // Every single character changed, one at a time.
    for (size_t at = 0; at < code.size(); ++at) {
        if (code[at] == '-') continue;
        std::string typo = code;
        typo[at] = code[at] == '7' ? '8' : '7';
        cases.push_back({"a typo", typo, ""});
    }
    for (const Case& c : cases) {
        const TransferDecode d = decodeTransferCode(c.code);
        EXPECT_FALSE(d.ok) << c.name << ": " << c.code;
        EXPECT_FALSE(d.error.empty()) << c.name;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << c.name << ": " << d.error;
        EXPECT_EQ(d.contents, StoreContents{}) << c.name;
    }
}

// A good code as chat apps and phones pass it on: their spaces and dashes
// are separators, full-width capitals are the code's own, the full stop of
// the sentence it ended is no part of it. It reads as the code, and reads
// back in the code's own groups.
TEST(TransferCode, ACodeAsChatAppsPasteItReadsAsTheCode) {
    const StoreContents c = richContents();
    const std::string code = encodeTransferCode(c);
    std::string plain;
    for (char ch : code)
        if (ch != '-') plain += ch;
    // Each group of four joined by the separator named.
    auto joined = [&](const std::string& separator) {
        std::string out;
        for (size_t at = 0; at < plain.size(); at += 4) out += (at ? separator : "") + plain.substr(at, 4);
        return out;
    };
    struct Case {
        const char* name;
        std::string pasted;
    };
    const Case cases[] = {
        {"no-break spaces", joined("\u00A0")},
        {"narrow no-break spaces", joined("\u202F")},
        {"thin spaces", joined("\u2009")},
        {"ideographic spaces", joined("\u3000")},
        {"zero-width spaces", joined("\u200B")},
        {"zero-width no-break spaces", joined("\uFEFF")},
        {"word joiners", joined("\u2060")},
        {"en dashes", joined("\u2013")},
        {"em dashes", joined("\u2014")},
        {"minus signs", joined("\u2212")},
        {"hyphens", joined("\u2010")},
        {"non-breaking hyphens", joined("\u2011")},
        {"a line break and a tab", joined("-").insert(9, "\r\n\t")},
        {"a closing full stop", code + "."},
        {"a closing full stop after a space", code + " ."},
        {"an ideographic full stop", code + "\u3002"},
        {"full-width capitals", [&] {
             std::string out;
             for (char ch : plain) {
                 const char32_t wide = ch >= 'A' && ch <= 'Z' ? 0xFF21 + (ch - 'A') : 0xFF10 + (ch - '0');
                 out += "\xEF";
                 out += static_cast<char>(0xBC + ((wide - 0xFF00) >> 6));
                 out += static_cast<char>(0x80 + ((wide - 0xFF00) & 0x3F));
             }
             return out;
         }()},
    };
    for (const Case& k : cases) {
        const TransferDecode d = decodeTransferCode(k.pasted);
        ASSERT_TRUE(d.ok) << k.name << ": " << d.error;
        EXPECT_EQ(d.contents, c) << k.name;
        EXPECT_EQ(codeInLines(k.pasted, 6), codeInLines(code, 6)) << k.name;
    }
}

// What cannot be read is said as it is: a stray character by its code point
// (some cannot be seen), a code pasted twice as twice too long, and a code
// that checks out but holds what no game can have as just that, before any
// question of taking it in.
TEST(TransferCode, WhatCannotBeTakenInIsSaidAsItIs) {
    const std::string code = encodeTransferCode(richContents());
    auto holding = [](const char* key, int value) {
        StoreContents c;
        c.values[keys::kPuzzleNumber] = 3;
        c.values[keys::kHintKey] = 2;
        c.values[key] = value;
        return encodeTransferCode(c);
    };
    StoreContents solvedBeyond;
    solvedBeyond.solves = {{200, "2026-12-24 13:05", 0}};
    struct Case {
        const char* name;
        std::string code;
        std::string says;
    };
    const Case cases[] = {
        {"an invisible separator", code.substr(0, 10) + "\u2063" + code.substr(10), "not in any code: U+2063, which cannot be seen."},
        {"a bell", code.substr(0, 10) + "\a" + code.substr(10), "not in any code: U+0007, which cannot be seen."},
        {"a full stop inside", code.substr(0, 10) + "." + code.substr(10), "not in any code: \".\" (U+002E)."},
        {"a byte that is no text", code.substr(0, 10) + "\xFF" + code.substr(10), "a byte that is not text (0xFF)"},
        {"pasted twice", code + code, "twice over: it is twice as long as a code."},
        {"pasted twice with a space between", code + " " + code + ".", "twice as long as a code"},
        {"pasted three times", code + "\n" + code + "\n" + code, "three times as long as a code"},
        {"puzzle 500 current", holding(keys::kPuzzleNumber, 500), "puzzle 500, which this version of the game does not have"},
        {"puzzle 0 current", holding(keys::kPuzzleNumber, 0), "puzzle 0, which"},
        {"-5 hints", holding(keys::kHintKey, -5), "-5 hints, which no game can have"},
        {"puzzle 500 unlocked", holding("PuzzleNumber500IsUnlocked", 1), "puzzle 500, which"},
        {"puzzle 90 solved", holding("PuzzleNumber90IsCompleted", 1), "puzzle 90, which"},
        {"a solve of puzzle 200", encodeTransferCode(solvedBeyond), "puzzle 200, which"},
    };
    for (const Case& c : cases) {
        const TransferDecode d = decodeTransferCode(c.code);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << c.name << ": " << d.error;
        EXPECT_EQ(d.error.find(".."), std::string::npos) << c.name << ": " << d.error;
        EXPECT_EQ(d.contents, StoreContents{}) << c.name;
    }
    // What a game can hold is no reason to refuse.
    for (const auto& [key, value] : {std::pair{keys::kPuzzleNumber, 78}, std::pair{keys::kHintKey, 0},
                                     std::pair{"PuzzleNumber78IsCompleted", 1}, std::pair{"PuzzleNumber90IsUnlocked", 5}})
        EXPECT_TRUE(decodeTransferCode(holding(key, value)).ok) << key << " " << value;
}

// What a player typed reads back in the code's own groups and lines, however
// loosely it was typed, with a stray character left where it was typed.
TEST(TransferCode, TypedCodesReadBackInGroupsAndLines) {
    struct Case {
        const char* typed;
        int perLine;
        const char* shown;
    };
    const Case cases[] = {
        {"", 6, ""},
        {"04bg432g", 6, "04BG-432G"},
        {"04BG-432G-ENX7", 2, "04BG-432G\nENX7"},
        {" 04 bg-43\n2g  en", 6, "04BG-432G-EN"},
        {"04BG-432G-ENX7-MV35-9STP-TRK5-E830", 6, "04BG-432G-ENX7-MV35-9STP-TRK5\nE830"},
        {"04B?432G", 6, "04B?-432G"},
        {"04Bé432G", 6, "04Bé-432G"},
        {"04B\u2063432G", 6, "04B[U+2063]-432G"},
        {"04BG\u00A0432G\u2013ENX7.", 6, "04BG-432G-ENX7"},
    };
    for (const Case& c : cases) EXPECT_EQ(codeInLines(c.typed, c.perLine), c.shown) << c.typed;
}

}  // namespace
}  // namespace qw
