// The music source: its sound is made (or read back from the data folder) for
// a device someone hears, and never for one that plays nothing, where making
// it was most of a headless start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "audio/audio_source.h"
#include "audio/music_loader.h"
#include "audio/synth.h"
#include "backends/headless/headless_system.h"
#include "backends/headless/recording_audio.h"
#include "backends/temp_dir.h"
#include "engine/scene.h"
#include "platform/platform.h"

namespace qw {
namespace {

// A recorder that says it is heard, and counts the sounds handed to it late.
class HeardDevice : public RecordingAudioDevice {
public:
    bool audible() const override { return true; }
    void setClip(int source, SoundClip clip) override {
        lateSamples += clip.samples.size();
        RecordingAudioDevice::setClip(source, std::move(clip));
    }
    size_t lateSamples = 0;
};

// Runs a scene with a music source on `audio` for up to `seconds` of frames,
// letting the worker thread make the music meanwhile.
void playMusicScene(AudioDevice& audio, const std::string& folder, double seconds, const std::function<bool()>& done) {
    Log log;
    HeadlessSystemServices system(folder);
    Platform platform;
    platform.audio = &audio;
    platform.system = &system;
    Scene scene(log, &platform);
    GameObject& o = scene.create("MusicSource");
    auto& music = o.add<AudioSource>();
    music.clip = "Music";
    music.loop = true;
    scene.runStarts();
    for (double t = 0; t < seconds && !done(); t += 0.05) {
        scene.frame(0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(MusicSource, IsMadeAndKeptOnlyForADeviceSomeoneHears) {
    test::TempDir heardDir, silentDir;
    HeardDevice heard;
    playMusicScene(heard, heardDir.path() + "/", 60, [&] { return heard.lateSamples > 0; });
    EXPECT_GT(heard.lateSamples, 0u) << "the music never came";
    EXPECT_TRUE(std::filesystem::exists(MusicLoader::cacheFile(heardDir.path() + "/")));

    RecordingAudioDevice silent;
    playMusicScene(silent, silentDir.path() + "/", 1, [] { return false; });
    EXPECT_TRUE(silent.isPlaying(1)) << "the music source still plays, silently";
    EXPECT_FALSE(std::filesystem::exists(MusicLoader::cacheFile(silentDir.path() + "/")))
        << "music was made for a device that plays nothing";
}

// On a device someone hears an effect is made on a worker and handed over
// whole; the scene does not wait for it.
TEST(EffectSource, OnAHeardDeviceArrivesFromAWorker) {
    Log log;
    HeardDevice audio;
    Platform platform;
    platform.audio = &audio;
    Scene scene(log, &platform);
    auto& click = scene.create("ClickSource").add<AudioSource>();
    click.clip = "Click";
    scene.runStarts();
    for (int i = 0; i < 500 && audio.lateSamples == 0; ++i) {
        scene.frame(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(audio.lateSamples, makeSoundEffect("Click")->samples.size());
    click.play();
    EXPECT_TRUE(audio.isPlaying(1));
}

// An effect on a device nobody hears is silence made at no cost, but it plays
// exactly as long as the effect would.
TEST(EffectSource, OnASilentDevicePlaysAsLongAsTheEffect) {
    Log log;
    RecordingAudioDevice audio;
    Platform platform;
    platform.audio = &audio;
    Scene scene(log, &platform);
    auto& completion = scene.create("CompletionSource").add<AudioSource>();
    completion.clip = "Completion";
    scene.runStarts();
    completion.play();
    const double seconds = static_cast<double>(makeSoundEffect("Completion")->samples.size()) / kSynthSampleRate;
    audio.advance(seconds - 0.01);
    EXPECT_TRUE(audio.isPlaying(1));
    audio.advance(0.02);
    EXPECT_FALSE(audio.isPlaying(1));
}

}  // namespace
}  // namespace qw
