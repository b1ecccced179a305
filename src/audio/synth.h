// The game's sounds, made in code so that no audio files ship: ten short
// feedback effects named after the sound manager's sources and one looping
// music track. Deterministic: the same samples on every run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace qw {

inline constexpr int kSynthSampleRate = 22050;

// "Click", "Snap", "Select", "Deselect", "SmallWork", "ValueChange", "Clear",
// "Slide", "Completion", "Failure", in that order; each well under 1.5 s,
// starting and ending in silence.
std::vector<SoundClip> makeSoundEffects();

// One of those effects by name, made alone (cheaper than all ten); nothing for
// a name that is not one of them.
std::optional<SoundClip> makeSoundEffect(const std::string& name);
// The same effect as silence of its length, made at no cost, for a device
// nobody hears: it still tells how long the effect plays.
std::optional<SoundClip> silentSoundEffect(const std::string& name);

// Goes up by one whenever makeMusic's output changes, so that music kept
// from an earlier version is made again rather than played.
inline constexpr int kMusicVersion = 1;

// "Music": 8 bars at 100 beats a minute (19.2 s) whose end runs straight into
// its start, so it loops without a seam; quieter than the effects.
SoundClip makeMusic();

}  // namespace qw
