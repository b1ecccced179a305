// A sound source in the scene: one of the game's synthesised clips, played
// through the platform's audio device. The music source loops and starts by
// itself as soon as its sound is ready (it is made off the main thread and
// kept in the data folder); effects play when asked.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/sequence.h"
#include "engine/template/fields.h"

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
    void Play();
    bool mute() const;
    void setMute(bool muted);

private:
    Sequence WaitForMusic();

    std::unique_ptr<MusicLoader> music_;
    int source_ = 0;
    bool muted_ = false;
};

}  // namespace qw
