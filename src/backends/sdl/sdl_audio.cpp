/*
 * Plays each source on the SDL_mixer channel one below its id and keeps its own record of what was
 * started, muted and paused. Creating a source adds its channel, and a clip that is still pending
 * gets its sound later through setClip. Both play and looping sources go through start, which
 * restarts a source from the beginning. Without a device the same calls only update the records,
 * so the game still gets sensible answers about what is playing.
 */
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/wav.h"

namespace qw {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a click to feel immediate

}  // namespace

void SdlAudioDevice::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudioDevice::SdlAudioDevice(Log& log) : log_(log) {
    const std::string silent = "; the game carries on without sound";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.warning(std::string("audio: cannot start SDL audio (") + SDL_GetError() + ")" + silent);
        return;
    }
    subsystem_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // A non-zero count means the mixer is already open. Returning with `open_` false keeps this
    // object from using or closing a mixer it did not open.
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        log_.warning("audio: the mixer is already in use by another device" + silent);
        return;
    }
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        log_.warning(std::string("audio: cannot open an audio device (") + Mix_GetError() + ")" + silent);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(0);  // channels are added one per source
}

SdlAudioDevice::~SdlAudioDevice() {
    // Order matters: channels stop before their chunks are freed, and the chunks go before the
    // mixer closes. Left to the member's own destruction, they would be freed after
    // Mix_CloseAudio.
    if (open_) Mix_HaltChannel(-1);
    sources_.clear();
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    // 44100 samples at 22050 a second give 2000 ms. The length stays 0 when the rate is not
    // positive.
    if (clip.sampleRate > 0) s.lengthMs = clip.samples.size() * 1000 / static_cast<uint64_t>(clip.sampleRate);
    // A pending clip is not an error, so it gets no chunk and no warning.
    if (open_ && !clip.pending) {
        if (clip.samples.empty() || clip.sampleRate <= 0)
            log_.warning("audio: clip '" + clip.name + "' has no samples; its source stays silent");
        else
            s.chunk = load(clip);
    }
    sources_.push_back(std::move(s));
    const int id = static_cast<int>(sources_.size());
    if (open_) {
        // The channel count follows the source count: the third source makes it 3 and plays on
        // channel 2.
        Mix_AllocateChannels(id);
        Mix_Volume(id - 1, MIX_MAX_VOLUME);
    }
    if (loop) start(id);  // the music is never asked to start; it starts by itself
    return id;
}

std::unique_ptr<Mix_Chunk, SdlAudioDevice::ChunkFree> SdlAudioDevice::load(const SoundClip& clip) {
    const std::vector<uint8_t> wav = encodeWav(clip);
    // The mixer converts to the device's format and keeps its own copy.
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk(
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    if (!chunk)
        log_.warning("audio: cannot load clip '" + clip.name + "' (" + Mix_GetError() + "); its source stays silent");
    return chunk;
}

void SdlAudioDevice::setClip(int source, const SoundClip& clip) {
    Source* s = find(source);
    // An unknown source or an unusable clip leaves the old sound in place.
    if (!s || clip.samples.empty() || clip.sampleRate <= 0) return;
    s->lengthMs = clip.samples.size() * 1000 / static_cast<uint64_t>(clip.sampleRate);
    if (!open_) return;
    // The channel is stopped before the assignment below frees the chunk it was playing.
    if (Mix_Playing(source - 1)) Mix_HaltChannel(source - 1);
    s->chunk = load(clip);
    // Only a loop that was already started resumes, from its beginning; a one-shot waits for the
    // next play. This is also how music whose clip was pending at creation comes to be heard.
    if (s->loop && s->started) {
        start(source);
        // Starting a channel sets it running even during a pause, so it is paused again.
        if (paused_) Mix_Pause(source - 1);
    }
}

void SdlAudioDevice::start(int source) {
    Source* s = find(source);
    if (!s) return;
    s->started = true;
    s->startedMs = SDL_GetTicks64();
    // Playing on the source's own channel cuts off the previous play: a restart.
    if (open_ && s->chunk) Mix_PlayChannel(source - 1, s->chunk.get(), s->loop ? -1 : 0);
}

void SdlAudioDevice::play(int source) { start(source); }

void SdlAudioDevice::setMuted(int source, bool muted) {
    Source* s = find(source);
    if (!s) return;
    s->muted = muted;
    // Volume only, so a muted track keeps its place and comes back where it is.
    if (open_) Mix_Volume(source - 1, muted ? 0 : MIX_MAX_VOLUME);
}

void SdlAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    // Remembered without a device too, so paused() answers correctly.
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool SdlAudioDevice::isMuted(int source) const {
    const Source* s = find(source);
    return s && s->muted;
}

bool SdlAudioDevice::isPlaying(int source) const {
    const Source* s = find(source);
    if (!s || !s->started) return false;
    // A paused channel still counts as playing here.
    if (open_ && s->chunk) return Mix_Playing(source - 1) != 0;
    // With no chunk the clock stands in: a 2000 ms clip started at tick 5000 plays until 7000, and
    // a started loop never ends.
    return s->loop || SDL_GetTicks64() - s->startedMs < s->lengthMs;
}

}  // namespace qw
