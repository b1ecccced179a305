/*
 * Drives SdlAudioDevice with made-up clips and checks what it reports of each source, what reaches
 * the output and what it logs. SDL picks its audio driver from an environment variable, so the
 * variable has to be set before a device is constructed. The fixture asks for the dummy driver,
 * and a test that needs another overrides it with a ScopedEnv of its own, undone in reverse order
 * when the test ends. Playback runs in real time, so tests wait by polling against a deadline.
 */
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/test_support.h"

namespace qw {
namespace {

// Builds a 440 Hz sine of the given length at 22,050 samples a second, well under full volume. The
// sample count is cut to a whole number: 0.05 seconds give 1102.5, so 1102.
SoundClip tone(const std::string& name, double seconds) {
    SoundClip clip{name, 22050, {}};
    const size_t n = static_cast<size_t>(seconds * clip.sampleRate);
    for (size_t i = 0; i < n; ++i)
        clip.samples.push_back(static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / clip.sampleRate)));
    return clip;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, as the pointer from getenv may not
    // outlast the change. The name is kept as a bare pointer, so it must outlive this object; the
    // tests pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        ::setenv(name, value, 1);
    }
    // A variable that was unset is removed again, not left as an empty string, which is why
    // hadOld_ is kept beside old_.
    ~ScopedEnv() {
        if (hadOld_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// The members are built before a test's body runs, so the driver is chosen by the time the body
// constructs its device. The log outlives that device.
class SdlAudioTest : public testing::Test {
protected:
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};  // no sound card needed
    Log log_;
};

// The looping source is never told to play, yet it must report playing at once. Muting is a state
// apart from playing: it must neither stop the source nor be undone by the loop.
TEST_F(SdlAudioTest, LoopingSourceStartsByItselfAndMutingLeavesItPlaying) {
    SdlAudioDevice audio(log_);
    ASSERT_TRUE(audio.audible()) << (log_.lines().empty() ? "" : log_.lines()[0]);
    const int music = audio.createSource(tone("Music", 0.2), true);
    EXPECT_GT(music, 0);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_FALSE(audio.isMuted(music));

    audio.setMuted(music, true);
    EXPECT_TRUE(audio.isMuted(music));
    EXPECT_TRUE(audio.isPlaying(music));
    SDL_Delay(300);  // longer than the clip: still going, so it loops
    EXPECT_TRUE(audio.isPlaying(music));
    audio.setMuted(music, false);
    EXPECT_FALSE(audio.isMuted(music));
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SdlAudioTest, EffectPlaysWhenAskedAndStopsAtItsEnd) {
    SdlAudioDevice audio(log_);
    const int click = audio.createSource(tone("Click", 0.05), false);
    const int other = audio.createSource(tone("Select", 0.05), false);
    EXPECT_NE(click, other);
    EXPECT_FALSE(audio.isPlaying(click));
    audio.play(click);
    EXPECT_TRUE(audio.isPlaying(click));
    EXPECT_FALSE(audio.isPlaying(other));
    // The deadline makes a clip that never ends a failed check instead of a hung test.
    const Uint64 deadline = SDL_GetTicks64() + 3000;
    while (audio.isPlaying(click) && SDL_GetTicks64() < deadline) SDL_Delay(10);
    EXPECT_FALSE(audio.isPlaying(click));
    audio.play(click);  // and again
    EXPECT_TRUE(audio.isPlaying(click));
}

// SDL's disk driver writes what the device plays to a file: the game's mixer
// really reaches SDL's own device, on both channels, at the device's rate,
// the effect for as long as it lasts and the muted music not at all.
TEST_F(SdlAudioTest, WhatIsPlayedReachesTheDeviceAsMixed) {
    const std::string file = test::outputPath("sdl-audio-disk.raw");
    // A file left by an earlier run must not be mistaken for this one's output.
    std::filesystem::remove(file);
    ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    ScopedEnv where("SDL_DISKAUDIOFILE", file.c_str());
    ScopedEnv quick("SDL_DISKAUDIODELAY", "0");
    // Both are kept outside the block below, because the device is destroyed at its end and the
    // file is read after that.
    int rate = 0, channels = 0;
    {
        SdlAudioDevice audio(log_);
        ASSERT_TRUE(audio.audible()) << (log_.lines().empty() ? "" : log_.lines()[0]);
        rate = audio.outputRate();
        channels = audio.outputChannels();
        const int music = audio.createSource(tone("Music", 0.2), true);
        audio.setMuted(music, true);
        // 2205 samples at 22,050 a second last a tenth of a second. They all hold 1234, a value
        // that can be picked out of the file and counted even when the device runs at another
        // rate.
        const int click = audio.createSource(SoundClip{"Click", 22050, std::vector<int16_t>(2205, 1234)}, false);
        audio.play(click);
        // A loaded machine (the sanitizer build beside a dozen other tests)
        // may give the device's thread little time: wait for the click long.
        const Uint64 deadline = SDL_GetTicks64() + 15000;
        while (audio.isPlaying(click) && SDL_GetTicks64() < deadline) SDL_Delay(5);
        EXPECT_FALSE(audio.isPlaying(click));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(channels, 0);
    // A frame is one 16-bit sample per channel: with two channels, 4 bytes.
    const size_t frames = bytes.size() / sizeof(int16_t) / static_cast<size_t>(channels);
    ASSERT_GT(frames, 0u);
    size_t loud = 0, other = 0;
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            int16_t s = 0;
            std::memcpy(&s, bytes.data() + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * sizeof s, sizeof s);
            // The click is counted on the first channel alone, so the total is in frames. At
            // 44,100 Hz about 4410 are expected.
            if (c == 0) loud += s == 1234;
            if (s != 0 && s != 1234) ++other;
        }
    }
    // A tenth of a second of the click, give or take its fade-out sample.
    EXPECT_NEAR(static_cast<double>(loud), rate / 10.0, 3.0) << rate << " Hz, " << channels << " channels";
    // Allows one odd sample per channel for the fade-out. Music leaking through would add
    // thousands.
    EXPECT_LE(other, static_cast<size_t>(channels)) << "the muted music was heard";
    std::filesystem::remove(file);
}

// Source numbers start above 0, so 0, -1 and 99 name nothing. The calls on them must leave the log
// untouched: its one line belongs to the empty clip, which still gets a number but never counts as
// playing.
TEST_F(SdlAudioTest, UnknownSourcesAndEmptyClipsAreHarmless) {
    SdlAudioDevice audio(log_);
    for (int bad : {0, -1, 99}) {
        audio.play(bad);
        audio.setMuted(bad, true);
        EXPECT_FALSE(audio.isMuted(bad));
        EXPECT_FALSE(audio.isPlaying(bad));
    }
    const int empty = audio.createSource(SoundClip{"Nothing", 22050, {}}, false);
    EXPECT_GT(empty, 0);
    audio.play(empty);
    EXPECT_FALSE(audio.isPlaying(empty));
    EXPECT_EQ(log_.lines().size(), 1u);
    EXPECT_TRUE(log_.contains("Nothing"));
}

// An unknown driver name makes opening fail. Sources must go on reporting as they would with
// sound, so that the game needs no second path, and the log must not grow beyond the first line.
TEST_F(SdlAudioTest, WithoutADeviceItLogsOnceAndBehavesTheSameSilently) {
    ScopedEnv missing("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudioDevice audio(log_);
    EXPECT_FALSE(audio.audible());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("without sound"), std::string::npos) << log_.lines()[0];

    const int music = audio.createSource(tone("Music", 0.2), true);
    const int click = audio.createSource(tone("Click", 0.05), false);
    EXPECT_GT(music, 0);
    EXPECT_NE(music, click);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_FALSE(audio.isPlaying(click));
    audio.play(click);
    EXPECT_TRUE(audio.isPlaying(click));
    audio.setMuted(music, true);
    EXPECT_TRUE(audio.isMuted(music));
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_EQ(log_.lines().size(), 1u);
}

}  // namespace
}  // namespace qw
