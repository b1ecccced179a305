#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace qw {
namespace {

SoundClip clip(std::vector<int16_t> samples, int rate = 4) { return SoundClip{"Clip", rate, std::move(samples)}; }

std::vector<int16_t> mix(Mixer& m, int frames, int channels = 1) {
    std::vector<int16_t> out(static_cast<size_t>(frames * channels), 12345);
    m.mix(out.data(), frames);
    return out;
}

// At the device's own rate a clip comes out sample for sample, once, then
// silence, and the voice stops; on each channel alike.
TEST(Mixer, AOneShotPlaysOnceOnEveryChannelThenStops) {
    Mixer m(4, 2);
    const int v = m.add(clip({100, 200, 300}), false);
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(mix(m, 2, 2), std::vector<int16_t>(4, 0)) << "a voice never started is silent";
    m.start(v);
    EXPECT_TRUE(m.playing(v));
    EXPECT_EQ(mix(m, 2, 2), (std::vector<int16_t>{100, 100, 200, 200}));
    EXPECT_TRUE(m.playing(v));
    // The last sample fades to silence on its way out, as the clip ends.
    EXPECT_EQ(mix(m, 3, 2), (std::vector<int16_t>{300, 300, 0, 0, 0, 0}));
    EXPECT_FALSE(m.playing(v));
    m.start(v);  // and again, from the start
    EXPECT_EQ(mix(m, 1, 2), (std::vector<int16_t>{100, 100}));
}

TEST(Mixer, ALoopWrapsAroundAndARestartBeginsAgain) {
    Mixer m(4, 1);
    const int v = m.add(clip({1, 2, 3}), true);
    m.start(v);
    EXPECT_EQ(mix(m, 7), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_TRUE(m.playing(v));
    m.start(v);
    EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{1, 2}));
}

// A clip at half the device's rate is stretched by interpolating between its
// samples (a loop's last sample leads back to its first).
TEST(Mixer, ASlowerClipIsInterpolatedToTheDevicesRate) {
    Mixer m(8, 1);
    const int once = m.add(clip({0, 1000, -1000}, 4), false);
    m.start(once);
    EXPECT_EQ(mix(m, 7), (std::vector<int16_t>{0, 500, 1000, 0, -1000, -500, 0}));
    EXPECT_FALSE(m.playing(once));
    const int loop = m.add(clip({0, 1000}, 4), true);
    m.start(loop);
    EXPECT_EQ(mix(m, 5), (std::vector<int16_t>{0, 500, 1000, 500, 0}));
    // 22,050 Hz to 44,100 Hz and 48,000 Hz: as long as it should be, to a frame.
    for (int rate : {44100, 48000}) {
        Mixer real(rate, 2);
        const int v = real.add(SoundClip{"Tone", 22050, std::vector<int16_t>(22050, 1000)}, false);
        real.start(v);
        int frames = 0;
        while (real.playing(v) && frames < rate * 2) {
            mix(real, 100, 2);
            frames += 100;
        }
        EXPECT_NEAR(frames, rate, 100) << rate;
    }
}

// Muted, a voice goes on silently and comes back where it has got to.
TEST(Mixer, AMutedVoiceKeepsItsPlace) {
    Mixer m(4, 1);
    const int v = m.add(clip({1, 2, 3, 4, 5, 6}), true);
    m.start(v);
    EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{1, 2}));
    m.setMuted(v, true);
    EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{0, 0}));
    EXPECT_TRUE(m.playing(v));
    m.setMuted(v, false);
    EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{5, 6}));
}

TEST(Mixer, VoicesAddUpAndLoudSumsAreClampedNotWrapped) {
    Mixer m(4, 1);
    const int a = m.add(clip({30000, -30000, 100}), false);
    const int b = m.add(clip({30000, -30000, 200}), false);
    m.start(a);
    m.start(b);
    EXPECT_EQ(mix(m, 3), (std::vector<int16_t>{32767, -32768, 300}));
}

// The music arrives after its source was made: a source that had started
// plays it from its start; a voice without samples is never playing.
TEST(Mixer, ALateClipPlaysFromItsStartAndEmptyVoicesStaySilent) {
    Mixer m(4, 1);
    const int v = m.add(SoundClip{"Music", 4, {}}, true);
    m.start(v);
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{0, 0}));
    m.setClip(v, clip({7, 8}));
    m.start(v);
    EXPECT_EQ(mix(m, 3), (std::vector<int16_t>{7, 8, 7}));
    for (int bad : {0, -1, 99}) {
        m.start(bad);
        m.setMuted(bad, true);
        m.setClip(bad, clip({1}));
        EXPECT_FALSE(m.playing(bad));
    }
    EXPECT_EQ(m.voices(), 1);
}

}  // namespace
}  // namespace qw
