// Everything the game remembers between runs: the preference keys, their
// defaults and how the per-puzzle keys are spelled.
#pragma once

#include <string>

namespace qw::keys {

inline constexpr const char* kPuzzleNumber = "PuzzleNumber";  // int, default 1
inline constexpr const char* kHintKey = "HintKey";            // int, default 2
inline constexpr const char* kRateUsPressed = "RateUsPressed";  // "true" once accepted, default "false"
inline constexpr const char* kSoundIs = "SoundIs";            // "ON"/"OFF", default "ON"
inline constexpr const char* kMusicIs = "MusicIs";
inline constexpr const char* kVibrationIs = "VibrationIs";
inline constexpr const char* kTextSize = "TextSize";          // "normal", "large", "largest"; default "normal"
inline constexpr const char* kReduceMotion = "ReduceMotion";  // "ON"/"OFF"; absent: as the platform asks
inline constexpr const char* kPuzzle1Unlocked = "PuzzleNumber1IsUnlocked";
// int: seconds of play since the last interstitial closed, in steps of 5 s up
// to the pacing's interval; absent until this install has shown one.
inline constexpr const char* kPlaySinceInterstitial = "PlaySinceInterstitial";

inline constexpr int kDefaultPuzzleNumber = 1;
inline constexpr int kDefaultHints = 2;

// "PuzzleNumber" + n + "IsUnlocked": non-zero unlocks puzzle n in the gallery.
inline std::string unlocked(int n) { return "PuzzleNumber" + std::to_string(n) + "IsUnlocked"; }
// "PuzzleNumber" + n + "IsCompleted": exactly 1 marks puzzle n solved.
inline std::string completed(int n) { return "PuzzleNumber" + std::to_string(n) + "IsCompleted"; }
// "PuzzleNumber" + n + "HintBought": exactly 1 once puzzle n's hint was paid
// for; reading it again is free.
inline std::string hintBought(int n) { return "PuzzleNumber" + std::to_string(n) + "HintBought"; }

}  // namespace qw::keys
