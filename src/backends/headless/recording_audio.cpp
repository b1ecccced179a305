/*
 * Models playback as countdowns: play() sets a source's remaining time to its clip's length, and
 * advance() runs it down until the source stops.
 */
#include "backends/headless/recording_audio.h"

#include <algorithm>

namespace qw {

// Ids start at 1; 0 or an id never handed out gives null, which the callers treat as nothing to
// do.
RecordingAudioDevice::Source* RecordingAudioDevice::find(int source) {
    return source >= 1 && source <= static_cast<int>(sources_.size()) ? &sources_[source - 1] : nullptr;
}

const RecordingAudioDevice::Source* RecordingAudioDevice::find(int source) const {
    return source >= 1 && source <= static_cast<int>(sources_.size()) ? &sources_[source - 1] : nullptr;
}

int RecordingAudioDevice::createSource(const SoundClip& clip, bool loop) {
    Source s;
    s.name = clip.name;
    s.loop = loop;
    s.playing = loop;
    // 22050 samples at 44100 Hz last 0.5 s; without a sample rate the length stays 0.
    if (clip.sampleRate > 0) s.length = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    s.remaining = s.length;
    sources_.push_back(s);
    return static_cast<int>(sources_.size());
}

void RecordingAudioDevice::setClip(int source, SoundClip clip) {
    Source* s = find(source);
    if (!s || clip.sampleRate <= 0) return;
    s->length = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    // A play under way may be cut short by the new clip but is not lengthened.
    if (!s->loop) s->remaining = std::min(s->remaining, s->length);
}

void RecordingAudioDevice::play(int source) {
    Source* s = find(source);
    if (!s) return;
    plays.push_back(s->name);
    // Playing again restarts from the beginning; an effect of zero length is recorded but does not
    // start.
    s->remaining = s->length;
    s->playing = s->loop || s->length > 0;
}

void RecordingAudioDevice::setMuted(int source, bool muted) {
    if (Source* s = find(source)) s->muted = muted;
}

bool RecordingAudioDevice::isMuted(int source) const {
    const Source* s = find(source);
    return s && s->muted;
}

bool RecordingAudioDevice::isPlaying(int source) const {
    const Source* s = find(source);
    return s && s->playing;
}

void RecordingAudioDevice::setPaused(bool paused) { paused_ = paused; }

void RecordingAudioDevice::advance(double seconds) {
    // While paused, the remaining times stand still and sources still count as playing.
    if (paused_) return;
    for (Source& s : sources_) {
        if (!s.playing || s.loop) continue;
        s.remaining -= seconds;
        if (s.remaining <= 0) s.playing = false;
    }
}

}  // namespace qw
