// The game's own mixer: every sound is a mono clip made in code, so mixing is
// only stepping through each playing clip at its own rate (linear
// interpolation to the device's rate), summing and clamping. No device here:
// the audio device calls mix() from its callback and guards every other call
// with its own lock. A voice keeps its place while muted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace qw {

class Mixer {
public:
    // The device's frame rate and its number of interleaved channels.
    Mixer(int outputRate, int outputChannels);

    // A new voice for `clip` (its samples are moved in), stopped; its number.
    int add(SoundClip clip, bool loop);
    // Replaces a voice's sound; a voice that was playing plays the new one
    // from its start.
    void setClip(int voice, SoundClip clip);
    // Plays a voice from its start, cutting off a play still going on.
    void start(int voice);
    void setMuted(int voice, bool muted);
    // True from start() until a voice that does not loop has played out.
    bool playing(int voice) const;
    int voices() const { return static_cast<int>(voices_.size()); }

    // Fills `frames` frames of interleaved 16-bit output and moves every
    // playing voice on by as much.
    void mix(int16_t* out, int frames);

private:
    struct Voice {
        std::vector<int16_t> samples;
        uint64_t step = 0;      // source samples per output frame, 32.32 fixed point
        uint64_t position = 0;  // in source samples, 32.32 fixed point
        bool loop = false;
        bool playing = false;
        bool muted = false;
    };
    Voice* find(int voice);
    const Voice* find(int voice) const;
    void setRate(Voice& v, int sampleRate) const;

    int rate_;
    int channels_;
    std::vector<Voice> voices_;  // voice n is voices_[n - 1]
    std::vector<int32_t> sum_;   // one mono frame per output frame, reused
};

}  // namespace qw
