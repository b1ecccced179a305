// The behaviour every preference store shares, as a table of cases: the sets
// to make and the reads (with their defaults) that must follow. The SQLite
// and in-memory stores both run it.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace qw::test {

using PrefValue = std::variant<int, std::string>;

// One write. The type held in value decides between setInt and setString.
struct PrefSet {
    std::string key;
    PrefValue value;
};

// An int default reads with getInt, a string default with getString.
struct PrefRead {
    std::string key;
    PrefValue defaultValue;
    // Compared as a variant, so the type has to match as well as the value: the int 5 is not equal
    // to the string "5".
    PrefValue expected;
};

// A case expects a store that starts empty, since EmptyStoreGivesDefaults wants hasKey to be false
// before anything is set.
struct PrefCase {
    std::string name;
    // Made in order, so a later set of the same key wins: PuzzleNumber 1 and then 7 reads back 7.
    std::vector<PrefSet> sets;
    std::vector<PrefRead> reads;
    std::vector<std::pair<std::string, bool>> present;  // hasKey answers
};

inline void applySets(PreferenceStore& store, const PrefCase& c) {
    for (const PrefSet& s : c.sets) {
        // get_if gives null when the value is not an int. The else branch relies on there being
        // just two types; with a third, std::get would throw.
        if (const int* i = std::get_if<int>(&s.value)) store.setInt(s.key, *i);
        else store.setString(s.key, std::get<std::string>(s.value));
    }
}

inline void expectReads(PreferenceStore& store, const PrefCase& c) {
    for (const PrefRead& r : c.reads) {
        // The default picks the getter, not the expected value. That is how a row reads a key as
        // the wrong type: PuzzleNumber set to 3 and read with default "none" goes through
        // getString and must give "none".
        if (const int* def = std::get_if<int>(&r.defaultValue))
            EXPECT_EQ(PrefValue(store.getInt(r.key, *def)), r.expected) << "getInt(\"" << r.key << "\")";
        else
            EXPECT_EQ(PrefValue(store.getString(r.key, std::get<std::string>(r.defaultValue))), r.expected)
                << "getString(\"" << r.key << "\")";
    }
    // Asked after the reads, so a getter that stored its default would be caught: the empty store
    // reads PuzzleNumber with default 1 and must still not have the key.
    for (const auto& [key, present] : c.present) EXPECT_EQ(store.hasKey(key), present) << "hasKey(\"" << key << "\")";
}

// A read such as {"HintKey", 2, 5} means default 2, expected 5. In the byte escapes, a hex escape
// swallows any hex digit that follows it, so a letter from a to f right after one needs a split
// literal.
inline std::vector<PrefCase> preferenceCases() {
    using S = std::string;
    // The length keeps all five bytes: a, NUL, b, newline, c. Built from the literal alone, the
    // string would end after the a.
    const S withNul("a\0b\nc", 5);
    const S big(100000, 'x');
    return {
        {"EmptyStoreGivesDefaults", {},
         {{"PuzzleNumber", 1, 1}, {"HintKey", 2, 2}, {"SoundIs", S("ON"), S("ON")}, {"RateUsPressed", S("false"), S("false")}},
         {{"PuzzleNumber", false}, {"SoundIs", false}}},
        {"IntRoundTrip", {{"HintKey", 5}}, {{"HintKey", 2, 5}}, {{"HintKey", true}}},
        {"StringRoundTrip", {{"SoundIs", S("OFF")}}, {{"SoundIs", S("ON"), S("OFF")}}, {{"SoundIs", true}}},
        {"IntOverwritten", {{"PuzzleNumber", 1}, {"PuzzleNumber", 7}}, {{"PuzzleNumber", 1, 7}}, {}},
        {"StringOverwritten", {{"MusicIs", S("OFF")}, {"MusicIs", S("ON")}}, {{"MusicIs", S("x"), S("ON")}}, {}},
        {"IntReadAsStringGivesDefault", {{"PuzzleNumber", 3}},
         {{"PuzzleNumber", S("none"), S("none")}, {"PuzzleNumber", 1, 3}}, {{"PuzzleNumber", true}}},
        {"StringReadAsIntGivesDefault", {{"HintKey", S("5")}}, {{"HintKey", -1, -1}, {"HintKey", S(""), S("5")}}, {}},
        {"OverwriteChangesType", {{"Key", 4}, {"Key", S("four")}}, {{"Key", 9, 9}, {"Key", S(""), S("four")}}, {}},
        {"KeysAreCaseSensitive", {{"SoundIs", S("OFF")}},
         {{"soundis", S("ON"), S("ON")}, {"SOUNDIS", S("ON"), S("ON")}, {"SoundIs", S("ON"), S("OFF")}},
         {{"soundis", false}, {"SoundIs", true}}},
        {"SimilarKeysAreDistinct",
         {{"PuzzleNumber", 12}, {"PuzzleNumber1IsUnlocked", 1}, {"PuzzleNumber12IsCompleted", 1}},
         {{"PuzzleNumber", 0, 12}, {"PuzzleNumber1IsUnlocked", 0, 1}, {"PuzzleNumber12IsUnlocked", 0, 0},
          {"PuzzleNumber1IsCompleted", 0, 0}},
         {{"PuzzleNumber12IsUnlocked", false}}},
        {"NegativeAndExtremeInts", {{"Min", INT_MIN}, {"Max", INT_MAX}, {"MinusOne", -1}, {"Zero", 0}},
         {{"Min", 7, INT_MIN}, {"Max", 7, INT_MAX}, {"MinusOne", 7, -1}, {"Zero", 7, 0}}, {{"Zero", true}}},
        {"UnicodeStringsAndKeys",
         {{"Greeting", S("h\xC3\xA9llo w\xC3\xB6rld")}, {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", S("\xE6\x97\xA5\xE6\x9C\xAC")},
          {"Emoji", S("\xF0\x9F\xA7\xA9\xF0\x9F\x8E\x89")}},
         {{"Greeting", S(""), S("h\xC3\xA9llo w\xC3\xB6rld")},
          {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", S(""), S("\xE6\x97\xA5\xE6\x9C\xAC")},
          {"Emoji", S(""), S("\xF0\x9F\xA7\xA9\xF0\x9F\x8E\x89")}},
         {}},
        {"EmptyStringIsAValue", {{"RateUsPressed", S("")}}, {{"RateUsPressed", S("false"), S("")}},
         {{"RateUsPressed", true}}},
        {"BytesKeptExactly", {{"Raw", withNul}, {"Big", big}}, {{"Raw", S(""), withNul}, {"Big", S(""), big}}, {}},
        {"EmptyKeyIsAKey", {{"", 3}}, {{"", 0, 3}}, {{"", true}}},
    };
}

// Googletest accepts only letters, digits and underscores in these names, and they must be unique
// within the table.
inline std::string caseName(const testing::TestParamInfo<PrefCase>& info) { return info.param.name; }
inline void PrintTo(const PrefCase& c, std::ostream* os) { *os << c.name; }

}  // namespace qw::test
