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

// Reads back what encodeWav wrote (mono 16-bit PCM and nothing else); nothing
// for any other file, a cut-off one included.
std::optional<SoundClip> decodeWav(const std::vector<uint8_t>& bytes, std::string name);

}  // namespace qw
