// The headless audio device: plays nothing, records the clip name of every
// play request and keeps each source's mute and playing flags. Time passes
// only through advance(), so tests and scripts decide when an effect ends.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace qw {

class RecordingAudioDevice : public AudioDevice {
public:
    RecordingAudioDevice() = default;

    int createSource(const SoundClip& clip, bool loop) override;
    void setClip(int source, SoundClip clip) override;
    void play(int source) override;
    void setMuted(int source, bool muted) override;
    bool isMuted(int source) const override;
    bool isPlaying(int source) const override;
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }
    // Nothing is heard: a looping source plays for ever whatever its clip.
    bool audible() const override { return false; }

    // Seconds of playback; one-shot effects whose clip has run out stop.
    void advance(double seconds);

    // The clip name of each play request, in order. A looping source that
    // starts by itself is not a request and is not listed.
    std::vector<std::string> plays;

private:
    struct Source {
        std::string name;
        bool loop = false;
        bool muted = false;
        bool playing = false;
        double length = 0;     // seconds
        double remaining = 0;  // seconds left of the current play
    };
    Source* find(int source);
    const Source* find(int source) const;

    bool paused_ = false;
    std::vector<Source> sources_;  // source id n is sources_[n - 1]
};

}  // namespace qw
