/*
 * Turns a mono 16-bit clip into the bytes of a WAV file and back, accepting on the way in just the
 * layout the encoder writes. wavHeaderRate is the gatekeeper: decodeWav calls it first, with the
 * vector's own size as the file size, and reads samples after it has passed. The get and tag
 * helpers check no bounds, so the length test there has to come before them.
 */
#include "audio/wav.h"

namespace qw {

namespace {

// WAV is little-endian whatever the host is, so write byte by byte.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The caller makes sure that at + 3 is inside `in`. Reading starts at the highest byte, so 22 56
// 00 00 (hex) gives 0x5622, which is 22050.
uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in[at + static_cast<size_t>(i)];
    return v;
}
uint16_t get16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}
bool hasTag(const std::vector<uint8_t>& in, size_t at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        if (in[at + static_cast<size_t>(i)] != static_cast<uint8_t>(tag[i])) return false;
    return true;
}

}  // namespace

std::optional<int> wavHeaderRate(const std::vector<uint8_t>& in, uint64_t fileSize) {
    if (in.size() < kWavHeaderBytes || !hasTag(in, 0, "RIFF") || !hasTag(in, 8, "WAVE") || !hasTag(in, 12, "fmt ") ||
        get32(in, 16) != 16 || get16(in, 20) != 1 || get16(in, 22) != 1 || get16(in, 32) != 2 ||
        get16(in, 34) != 16 || !hasTag(in, 36, "data"))
        return std::nullopt;
    const uint32_t dataBytes = get32(in, 40);
    // Summed in 64 bits, so a size near 2^32 cannot wrap round and match. For 1000 samples,
    // dataBytes is 2000, the file 2044 bytes and the RIFF size 2036.
    if (dataBytes % 2 != 0 || fileSize != kWavHeaderBytes + uint64_t{dataBytes} || get32(in, 4) != 36 + uint64_t{dataBytes})
        return std::nullopt;
    const int rate = static_cast<int>(get32(in, 24));
    // A stored rate above the int range turns negative in the cast, so this turns it away along
    // with zero.
    if (rate <= 0) return std::nullopt;
    return rate;
}

std::optional<SoundClip> decodeWav(const std::vector<uint8_t>& in, std::string name) {
    const std::optional<int> rate = wavHeaderRate(in, in.size());
    if (!rate) return std::nullopt;
    SoundClip clip;
    clip.name = std::move(name);
    clip.sampleRate = *rate;
    clip.samples.resize((in.size() - kWavHeaderBytes) / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(get16(in, kWavHeaderBytes + 2 * i));
    return clip;
}

std::vector<uint8_t> encodeWav(const SoundClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);        // size of the PCM format block
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : clip.samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace qw
