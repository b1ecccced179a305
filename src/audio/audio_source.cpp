#include "audio/audio_source.h"

#include "audio/synth.h"
#include "engine/scene.h"
#include "platform/audio.h"
#include "platform/platform.h"

namespace qw {

const FieldTable& AudioSource::Fields() {
    static const FieldTable t({field("clip", &AudioSource::clip), field("loop", &AudioSource::loop),
                               field("playOnAwake", &AudioSource::playOnAwake)});
    return t;
}

void AudioSource::Awake() {
    if (!scene().hasPlatform() || !scene().platform().audio) return;
    AudioDevice& audio = *scene().platform().audio;
    if (clip == "Music") {
        source_ = audio.createSource(makeMusic(), loop || playOnAwake);
    } else {
        if (const auto c = makeSoundEffect(clip)) source_ = audio.createSource(*c, loop);
        if (source_ == 0) scene().log().warning("AudioSource on " + gameObject().path() + ": no clip \"" + clip + "\"");
    }
    if (source_ && muted_) audio.setMuted(source_, true);
}

void AudioSource::Play() {
    if (source_ && scene().platform().audio) scene().platform().audio->play(source_);
}

bool AudioSource::mute() const { return muted_; }

void AudioSource::setMute(bool muted) {
    muted_ = muted;
    if (source_ && scene().platform().audio) scene().platform().audio->setMuted(source_, muted);
}

}  // namespace qw
