// A sound clip as the bytes of a WAV file (RIFF, PCM, mono 16-bit), so that a
// mixer can load it from memory and convert it to the device's own format.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace qw {

std::vector<uint8_t> encodeWav(const SoundClip& clip);

}  // namespace qw
