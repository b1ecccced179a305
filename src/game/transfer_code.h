// The transfer code that moves progress to a new phone: everything the store
// holds, packed, with its length and a CRC-32, written in Crockford's base 32
// (digits and capitals without I, L, O and U; a typed O reads as 0, I and L
// as 1) in groups of four. Reading takes any kind of space or dash as the
// separator it looks like and drops a closing full stop; it refuses a code
// that is cut short, from a newer game, mistyped, there twice over or holding
// what no game can (puzzle 500, -5 hints), saying which, and names a stray
// character by its code point.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace qw {

// The newest format this game writes; it reads every one up to it. Format 2
// added the hints bought per puzzle.
inline constexpr int kTransferFormat = 2;

std::string encodeTransferCode(const StoreContents& contents);

struct TransferDecode {
    bool ok = false;
    std::string error;  // for the player, when not ok
    StoreContents contents;
};
TransferDecode decodeTransferCode(std::string_view code);

// What a store's contents come to, in a player's words ("puzzle 4 current,
// 3 solved, 7 hints").
std::string describeProgress(const StoreContents& contents);

// A code, or what a player typed of one, as it is best read back: capitals,
// spaces and dashes of every kind dropped (and a closing full stop), then
// groups of four joined by dashes, a line of `groupsPerLine` groups at a
// time. Other characters stay where they were typed, so a stray one can be
// seen; one that cannot be seen shows as its code point ("[U+2063]").
std::string codeInLines(std::string_view typed, int groupsPerLine);

}  // namespace qw
