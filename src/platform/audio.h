// Audio: sound sources that play a clip and can be muted. A source may loop
// and start by itself (the music). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

// Mono 16-bit PCM, made in code.
struct SoundClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    bool pending = false;  // no samples yet: they come later, through setClip
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a source id (> 0) for the clip; a pending clip makes a silent
    // source whose sound comes later, through setClip.
    virtual int createSource(const SoundClip& clip, bool loop) = 0;
    // The sound of a source made without one (it took a while to make); a
    // looping source that had started plays from now on.
    virtual void setClip(int source, SoundClip clip) = 0;
    virtual void play(int source) = 0;
    virtual void setMuted(int source, bool muted) = 0;
    virtual bool isMuted(int source) const = 0;
    virtual bool isPlaying(int source) const = 0;
    // Holds every source where it is while the game is out of sight, and lets
    // them go on from there; mute flags are untouched.
    virtual void setPaused(bool paused) = 0;
    // False for a device that plays nothing anyone hears (a recorder, no
    // sound card): the music, the one costly clip, is then never made.
    virtual bool audible() const { return true; }
};

}  // namespace qw
