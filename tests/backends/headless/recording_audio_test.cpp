/*
 * Plays short synthetic clips through the recording audio device and checks its play list, its
 * playing state and its mute flags. Tests create sources, keep the handles and move time on with
 * advance, so a clip's end is reached without waiting for real sound.
 */
#include "backends/headless/recording_audio.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

// At 1000 samples a second the sample count is the length in milliseconds: 50 samples last 0.05 s,
// 5000 last 5 s.
SoundClip clip(const std::string& name, size_t samples) {
    return SoundClip{name, 1000, std::vector<int16_t>(samples, 0)};
}

TEST(RecordingAudio, RecordsEveryPlayRequestByClipName) {
    RecordingAudioDevice audio;
    const int music = audio.createSource(clip("Music", 5000), true);
    const int click = audio.createSource(clip("Click", 50), false);
    const int fail = audio.createSource(clip("Failure", 500), false);
    audio.play(click);
    audio.play(fail);
    audio.play(click);
    // A handle that no source has is ignored and adds no name to the list.
    audio.play(42);  // no such source
    EXPECT_EQ(audio.plays, (std::vector<std::string>{"Click", "Failure", "Click"}));
    EXPECT_TRUE(audio.isPlaying(music));  // started by itself, not listed
    EXPECT_NE(music, click);
}

TEST(RecordingAudio, EffectsEndWhenTheirClipHasPlayedOutAndLoopsNever) {
    RecordingAudioDevice audio;
    const int music = audio.createSource(clip("Music", 5000), true);
    const int click = audio.createSource(clip("Click", 50), false);  // 0.05 s
    EXPECT_FALSE(audio.isPlaying(click));
    audio.play(click);
    audio.advance(0.03);
    EXPECT_TRUE(audio.isPlaying(click));
    // Two steps of 0.03 s make 0.06 s, past the clip's 0.05 s.
    audio.advance(0.03);
    EXPECT_FALSE(audio.isPlaying(click));
    audio.advance(60);
    EXPECT_TRUE(audio.isPlaying(music));
}

TEST(RecordingAudio, MutingKeepsTheMusicPlayingInPlace) {
    RecordingAudioDevice audio;
    const int music = audio.createSource(clip("Music", 5000), true);
    audio.setMuted(music, true);
    EXPECT_TRUE(audio.isMuted(music));
    EXPECT_TRUE(audio.isPlaying(music));
    audio.setMuted(music, false);
    EXPECT_FALSE(audio.isMuted(music));
    EXPECT_TRUE(audio.plays.empty());  // unmuting is no restart
}

}  // namespace
}  // namespace qw
