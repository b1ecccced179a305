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
        // Named whole, not as the first byte of its spelling.
        {"a stray emoji", code.substr(0, 10) + "\U0001F642" + code.substr(10), "not in any code: \U0001F642."},
        {"a stray accented letter", code.substr(0, 10) + "\u00C9" + code.substr(10), "not in any code: \u00C9."},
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
    };
    for (const Case& c : cases) EXPECT_EQ(codeInLines(c.typed, c.perLine), c.shown) << c.typed;
}

}  // namespace
}  // namespace qw
