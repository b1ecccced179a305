#include "audio/audio_source.h"

#include <chrono>

#include "audio/music_loader.h"
#include "audio/synth.h"
#include "engine/scene.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace qw {

namespace {

// A build without threads makes the effect when it is first looked for.
#if QW_SINGLE_THREADED
constexpr std::launch kLaunch = std::launch::deferred;
#else
constexpr std::launch kLaunch = std::launch::async;
#endif

}  // namespace

const FieldTable& AudioSource::Fields() {
    static const FieldTable t({field("clip", &AudioSource::clip), field("loop", &AudioSource::loop),
                               field("playOnAwake", &AudioSource::playOnAwake)});
    return t;
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    if (!scene().hasPlatform() || !scene().platform().audio) return;
    AudioDevice& audio = *scene().platform().audio;
    if (clip == "Music") {
        // Silent until its sound is ready; the game does not wait for it.
        SoundClip pending;
        pending.name = "Music";
        pending.pending = true;
        source_ = audio.createSource(pending, loop || playOnAwake);
        // Made (or read back) only for a device someone hears.
        if (audio.audible()) {
            const SystemServices* system = scene().platform().system;
            music_ = std::make_unique<MusicLoader>(system ? system->persistentDataPath() : std::string());
            scene().startSequence(id(), waitForMusic());
        }
    } else if (auto silent = silentSoundEffect(clip); !silent) {
        scene().log().warning("AudioSource on " + gameObject().path() + ": no clip \"" + clip + "\"");
    } else if (!audio.audible()) {
        source_ = audio.createSource(*silent, loop);
    } else {
        // Made on a worker, like the music: ten effects were a tenth of the
        // start-up. One pressed in the first few milliseconds stays silent.
        silent->samples.clear();
        silent->pending = true;
        source_ = audio.createSource(*silent, loop);
        effect_ = std::async(kLaunch, [name = clip] { return *makeSoundEffect(name); });
        scene().startSequence(id(), waitForEffect());
    }
    if (source_ && muted_) audio.setMuted(source_, true);
}

Sequence AudioSource::waitForEffect() {
    // A deferred one (no threads) is made by get(), here.
    while (effect_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) co_await WaitSeconds{0.01};
    if (AudioDevice* audio = scene().platform().audio; audio && source_) audio->setClip(source_, effect_.get());
}

Sequence AudioSource::waitForMusic() {
    for (;;) {
        if (auto music = music_->take()) {
            if (AudioDevice* audio = scene().platform().audio; audio && source_) audio->setClip(source_, std::move(*music));
            music_.reset();
            co_return;
        }
        co_await WaitSeconds{0.05};
    }
}

void AudioSource::play() {
    if (source_ && scene().platform().audio) scene().platform().audio->play(source_);
}

bool AudioSource::mute() const { return muted_; }

void AudioSource::setMute(bool muted) {
    muted_ = muted;
    if (source_ && scene().platform().audio) scene().platform().audio->setMuted(source_, muted);
}

}  // namespace qw
