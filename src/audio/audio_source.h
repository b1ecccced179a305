// A sound source in the scene: one of the game's synthesised clips, played
// through the platform's audio device. The music source loops and starts by
// itself as soon as its sound is ready (it is made off the main thread and
// kept in the data folder); effects play when asked, and are made on a worker
// too (for a device nobody hears they are silence of their own length).
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/sequence.h"
#include "engine/template/fields.h"
#include "platform/audio.h"

namespace qw {

class MusicLoader;

class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();

    std::string clip;        // "Music" or an effect name ("Click", "Failure", ...)
    bool loop = false;
    bool playOnAwake = false;

    AudioSource();
    ~AudioSource() override;

    void Awake() override;
    void play();
    bool mute() const;
    void setMute(bool muted);

private:
    Sequence waitForMusic();
    Sequence waitForEffect();

    std::unique_ptr<MusicLoader> music_;
    std::future<SoundClip> effect_;  // an effect being made for a device someone hears
    int source_ = 0;
    bool muted_ = false;
};

}  // namespace qw
