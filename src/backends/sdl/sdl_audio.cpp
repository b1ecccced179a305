#include "backends/sdl/sdl_audio.h"

#include <algorithm>

namespace qw {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a click to feel immediate

uint64_t lengthMs(const SoundClip& clip) {
    return clip.sampleRate > 0 ? clip.samples.size() * 1000 / static_cast<uint64_t>(clip.sampleRate) : 0;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Log& log) : log_(log) {
    const std::string silent = "; the game carries on without sound";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.warning(std::string("audio: cannot start SDL audio (") + SDL_GetError() + ")" + silent);
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, got{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    // The mixer writes 16-bit samples; rate and channels it takes as they come.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        log_.warning(std::string("audio: cannot open an audio device (") + SDL_GetError() + ")" + silent);
        return;
    }
    rate_ = got.freq;
    channels_ = got.channels;
    mixer_ = std::make_unique<Mixer>(rate_, channels_);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int len) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = len / static_cast<int>(sizeof(int16_t)) / std::max(1, device->channels_);
    device->mixer_->mix(reinterpret_cast<int16_t*>(stream), frames);
}

SdlAudioDevice::Source* SdlAudioDevice::find(int source) {
    // Ids start at 1, so 0, negative and too large ids give null, which the callers treat as
    // nothing to do.
    return source >= 1 && source <= static_cast<int>(sources_.size()) ? &sources_[source - 1] : nullptr;
}

const SdlAudioDevice::Source* SdlAudioDevice::find(int source) const {
    return source >= 1 && source <= static_cast<int>(sources_.size()) ? &sources_[source - 1] : nullptr;
}

int SdlAudioDevice::createSource(const SoundClip& clip, bool loop) {
    Source s;
    s.name = clip.name;
    s.loop = loop;
    s.lengthMs = lengthMs(clip);
    SoundClip sound;
    if (device_ && !clip.pending) {
        if (clip.samples.empty() || clip.sampleRate <= 0)
            log_.warning("audio: clip '" + clip.name + "' has no samples; its source stays silent");
        else
            sound = clip;
    }
    s.sounded = !sound.samples.empty();
    sources_.push_back(std::move(s));
    const int id = static_cast<int>(sources_.size());
    if (mixer_) {
        // Copied before the lock: the callback waits only for the move.
        Locked lock(device_);
        mixer_->add(std::move(sound), loop);
    }
    if (loop) start(id);  // the music is never asked to start; it starts by itself
    return id;
}

void SdlAudioDevice::setClip(int source, SoundClip clip) {
    Source* s = find(source);
    if (!s || clip.samples.empty() || clip.sampleRate <= 0) return;
    s->lengthMs = lengthMs(clip);
    if (!mixer_) return;
    s->sounded = true;
    Locked lock(device_);
    mixer_->setClip(source, std::move(clip));
    if (s->loop && s->started) mixer_->start(source);
}

void SdlAudioDevice::start(int source) {
    Source* s = find(source);
    if (!s) return;
    s->started = true;
    s->startedMs = SDL_GetTicks64();
    // Starting a voice again cuts off the previous play: a restart.
    if (mixer_) {
        Locked lock(device_);
        mixer_->start(source);
    }
}

void SdlAudioDevice::play(int source) { start(source); }

void SdlAudioDevice::setMuted(int source, bool muted) {
    Source* s = find(source);
    if (!s) return;
    s->muted = muted;
    // Volume only, so a muted track keeps its place and comes back where it is.
    if (mixer_) {
        Locked lock(device_);
        mixer_->setMuted(source, muted);
    }
}

void SdlAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A paused device calls no callback: every voice holds where it is.
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudioDevice::isMuted(int source) const {
    const Source* s = find(source);
    return s && s->muted;
}

bool SdlAudioDevice::isPlaying(int source) const {
    const Source* s = find(source);
    if (!s || !s->started) return false;
    if (s->sounded) {
        Locked lock(device_);
        return mixer_->playing(source);
    }
    // A source without sound (yet, or no device) plays as long as its clip would.
    return s->loop || SDL_GetTicks64() - s->startedMs < s->lengthMs;
}

}  // namespace qw
