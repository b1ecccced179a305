/*
 * Encodes short clips to WAV bytes and checks the result three ways: byte by byte against the
 * header layout, through SDL's own loader, and through decodeWav. The SDL pass matters because it
 * is an independent reader, so a mistake shared by encoder and decoder would still show. The last
 * test damages a good file one way at a time and expects decodeWav to return no clip.
 */
#include "audio/wav.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace qw {
namespace {

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned before its shift, because a byte of 128 or more moved up
    // 24 places does not fit a signed int. Bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(Wav, HeaderDescribesMonoSixteenBitPcm) {
    const SoundClip clip{"Tick", 22050, {0, 1000, -1000, 32767, -32767}};
    const std::vector<uint8_t> wav = encodeWav(clip);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(read32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(read32(wav, 24), 22050u);  // frames a second
    // 22050 frames of one channel at 2 bytes each.
    EXPECT_EQ(read32(wav, 28), 44100u);  // bytes a second
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(read32(wav, 40), 10u);
    // 32767 is the fourth sample, so it starts 3 * 2 = 6 bytes into the data.
    EXPECT_EQ(wav[44 + 6], 0xFF);  // 32767, little-endian
    EXPECT_EQ(wav[44 + 7], 0x7F);
}

TEST(Wav, SdlReadsBackTheSameSamples) {
    const SoundClip clip{"Ramp", 11025, {0, 100, 200, -300, 12345, -32767}};
    const std::vector<uint8_t> wav = encodeWav(clip);
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close the stream itself, even on failure. The stream reads straight from
    // wav, which must stay alive until the call returns.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &format, &data, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(format.freq, 11025);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    // The length is in bytes; a wrong one stops the test here, before the loop could read past
    // SDL's buffer.
    ASSERT_EQ(length, clip.samples.size() * 2);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        // The two bytes join to a value from 0 to 65535, and the cast restores the sign: D4 FE
        // gives 65236, which becomes -300.
        const auto s = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
        EXPECT_EQ(s, clip.samples[i]) << i;
    }
    SDL_FreeWAV(data);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(Wav, DecodeReadsBackWhatEncodeWrote) {
    const SoundClip clip{"Tone", 22050, {0, 1, -1, 32767, -32767, 1234}};
    const auto back = decodeWav(encodeWav(clip), "Again");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "Again");
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_TRUE(back->samples == clip.samples);
}

TEST(Wav, DecodeRefusesAnythingElse) {
    const std::vector<uint8_t> good = encodeWav(SoundClip{"T", 22050, {1, 2, 3, 4}});
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut short", [](auto& b) { b.pop_back(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }},
        {"stereo", [](auto& b) { b[22] = 2; }},
        {"8-bit", [](auto& b) { b[34] = 8; }},
        {"not PCM", [](auto& b) { b[20] = 3; }},
        {"no data tag", [](auto& b) { b[36] = 'x'; }},
        {"zero rate", [](auto& b) { b[24] = b[25] = b[26] = b[27] = 0; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one kind of damage is tested at a time.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(decodeWav(bytes, "T").has_value()) << c.name;
    }
}

}  // namespace
}  // namespace qw
