// How the remembered progress and settings are spelled in the preference
// store, and that the counters are plain integers.
#include <gtest/gtest.h>

#include <ostream>

#include "game/flow_fixture.h"

namespace qw {
namespace {

// Holds the preference keys to their exact text, then boots the game to see what it makes of an
// empty store and of a large hint count. One parameterised test compares each key with its
// expected string. The Progress tests read both the managers' state and the raw store, so a
// default that is merely reported can be told from one that was written.
struct KeyCase {
    std::string key;
    const char* spelled;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace;
// without it a failing case would print as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.spelled; }

class StoreKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StoreKey, IsSpelledAsTheStoreHoldsIt) { EXPECT_EQ(GetParam().key, GetParam().spelled); }

// The puzzle's number sits inside the key: 12 gives "PuzzleNumber12IsUnlocked". The constant for
// puzzle 1 and unlocked(1) must name the same entry.
INSTANTIATE_TEST_SUITE_P(
    Progress, StoreKey,
    ::testing::Values(KeyCase{keys::kPuzzleNumber, "PuzzleNumber"}, KeyCase{keys::kHintKey, "HintKey"},
                      KeyCase{keys::kRateUsPressed, "RateUsPressed"}, KeyCase{keys::kSoundIs, "SoundIs"},
                      KeyCase{keys::kMusicIs, "MusicIs"}, KeyCase{keys::kVibrationIs, "VibrationIs"},
                      KeyCase{keys::kPuzzle1Unlocked, "PuzzleNumber1IsUnlocked"},
                      KeyCase{keys::unlocked(1), "PuzzleNumber1IsUnlocked"},
                      KeyCase{keys::unlocked(12), "PuzzleNumber12IsUnlocked"},
                      KeyCase{keys::completed(12), "PuzzleNumber12IsCompleted"},
                      KeyCase{keys::unlocked(78), "PuzzleNumber78IsUnlocked"},
                      KeyCase{keys::completed(7), "PuzzleNumber7IsCompleted"},
                      KeyCase{keys::kPlaySinceInterstitial, "PlaySinceInterstitial"}));

TEST(Progress, AnEmptyStoreStartsWithTwoHintsAndEverySwitchOn) {
    test::FlowGame g;
    ASSERT_EQ(g.boot(), "");
    EXPECT_EQ(g.gm().puzzleNumber(), 1);
    EXPECT_EQ(g.hints().hintKey(), 2);
    EXPECT_EQ(g.counterText(), "2");
    EXPECT_EQ(SoundManager::instance->Sound(), "ON");
    EXPECT_EQ(SoundManager::instance->music(), "ON");
    EXPECT_EQ(SoundManager::instance->vibration(), "ON");
    // Start-up writes puzzle 1's unlock flag and nothing else it owns.
    EXPECT_TRUE(g.prefs().hasKey(keys::kPuzzle1Unlocked));
    // hintKey() gave 2 above although its key is absent here: the default comes from the read.
    for (const char* key : {keys::kPuzzleNumber, keys::kHintKey, keys::kRateUsPressed, keys::kSoundIs,
                            keys::kMusicIs, keys::kVibrationIs})
        EXPECT_FALSE(g.prefs().hasKey(key)) << key;
}

TEST(Progress, TheHintCountHasNoUpperBound) {
    test::FlowGame g;
    // Stored before boot so that start-up finds it; one watched video then makes 999999 + 1 =
    // 1000000.
    g.prefs().setInt(keys::kHintKey, 999999);
    ASSERT_EQ(g.boot(), "");
    g.hints().onWatchVideo();
    EXPECT_EQ(g.prefs().getInt(keys::kHintKey, 0), 1000000);
    EXPECT_EQ(g.counterText(), "1000000");
}

}  // namespace
}  // namespace qw
