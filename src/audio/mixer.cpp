/*
 * Turns a list of mono voices into interleaved 16-bit frames. Callers hold only the number add()
 * returned, and every call resolves it through find(), so an unknown number is ignored or reads as
 * not playing. start() and setClip() rewind a voice and mix() advances it. A voice marked as
 * playing must have samples: those two calls see to it, and mix() relies on it when it takes a
 * remainder by the clip's length.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <limits>

namespace qw {

Mixer::Mixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)), channels_(std::max(1, outputChannels)) {}

Mixer::Voice* Mixer::find(int voice) {
    return voice >= 1 && voice <= voices() ? &voices_[static_cast<size_t>(voice - 1)] : nullptr;
}

const Mixer::Voice* Mixer::find(int voice) const {
    return voice >= 1 && voice <= voices() ? &voices_[static_cast<size_t>(voice - 1)] : nullptr;
}

void Mixer::setRate(Voice& v, int sampleRate) const {
    // A 22050 Hz clip on a 44100 Hz device gives 0x80000000, half a sample per frame. Widening
    // comes before the shift, which would overflow an int.
    v.step = (static_cast<uint64_t>(std::max(1, sampleRate)) << 32) / static_cast<uint64_t>(rate_);
}

int Mixer::add(SoundClip clip, bool loop) {
    Voice v;
    v.samples = std::move(clip.samples);
    v.loop = loop;
    setRate(v, clip.sampleRate);
    voices_.push_back(std::move(v));
    return voices();
}

void Mixer::setClip(int voice, SoundClip clip) {
    Voice* v = find(voice);
    if (!v) return;
    v->samples = std::move(clip.samples);
    setRate(*v, clip.sampleRate);
    v->position = 0;
    if (v->samples.empty()) v->playing = false;
}

void Mixer::start(int voice) {
    Voice* v = find(voice);
    if (!v || v->samples.empty()) return;
    v->position = 0;
    v->playing = true;
}

void Mixer::setMuted(int voice, bool muted) {
    if (Voice* v = find(voice)) v->muted = muted;
}

bool Mixer::playing(int voice) const {
    const Voice* v = find(voice);
    return v && v->playing;
}

void Mixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    sum_.assign(static_cast<size_t>(frames), 0);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const uint64_t size = v.samples.size();
        const uint64_t end = size << 32;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= end) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                // Taking the remainder keeps the overshoot past the end, fraction included, so a
                // loop does not drift by part of a step on each pass.
                v.position %= end;
            }
            if (!v.muted) {
                // Between this sample and the next; past the end of a loop the
                // next is its first, past the end of a one-shot silence.
                const uint64_t i = v.position >> 32;
                const int32_t a = v.samples[i];
                const int32_t b = i + 1 < size ? v.samples[i + 1] : v.loop ? v.samples[0] : 0;
                const auto frac = static_cast<int32_t>((v.position >> 16) & 0xFFFF);
                // Halfway from 100 to 200, frac is 32768 and the sum gains 150. The product can
                // need more than 32 bits, hence the 64-bit step.
                sum_[static_cast<size_t>(f)] += a + static_cast<int32_t>((static_cast<int64_t>(b - a) * frac) >> 16);
            }
            v.position += v.step;
        }
        // Catches a one-shot that ended exactly with this block, so playing() turns false now and
        // not at the next mix().
        if (!v.loop && v.position >= end) v.playing = false;
    }
    constexpr int32_t lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    for (int f = 0; f < frames; ++f) {
        const auto s = static_cast<int16_t>(std::clamp(sum_[static_cast<size_t>(f)], lo, hi));
        for (int c = 0; c < channels_; ++c) *out++ = s;
    }
}

}  // namespace qw
