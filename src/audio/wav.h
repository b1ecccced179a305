// A sound clip as the bytes of a WAV file (RIFF, PCM, mono 16-bit), so that a
// mixer can load it from memory and convert it to the device's own format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace qw {

std::vector<uint8_t> encodeWav(const SoundClip& clip);

inline constexpr size_t kWavHeaderBytes = 44;

// The sample rate in `header` (its first kWavHeaderBytes) when it is what
// encodeWav writes for a file of `fileSize` bytes; nothing otherwise. Lets a
// file be judged before the rest of it is read.
std::optional<int> wavHeaderRate(const std::vector<uint8_t>& header, uint64_t fileSize);

// Reads back what encodeWav wrote (mono 16-bit PCM and nothing else); nothing
// for any other file, a cut-off one included.
std::optional<SoundClip> decodeWav(const std::vector<uint8_t>& bytes, std::string name);

}  // namespace qw
