// The desktop audio device on SDL's own audio: one output device whose
// callback runs the game's mixer (audio/mixer.h), each source one voice of
// it. When no audio device opens it logs one line and carries on silently.
// Main thread only (the callback runs on SDL's audio thread, behind the
// device's lock).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "engine/log.h"
#include "platform/audio.h"

namespace qw {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output device at once.
    explicit SdlAudioDevice(Log& log);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int createSource(const SoundClip& clip, bool loop) override;
    void setClip(int source, SoundClip clip) override;
    void play(int source) override;
    void setMuted(int source, bool muted) override;
    bool isMuted(int source) const override;
    bool isPlaying(int source) const override;
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }

    // False when no device opened and every source is silent.
    bool audible() const override { return device_ != 0; }
    // The device's rate and channels as it opened (0 when silent).
    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }

private:
    struct Source {
        std::string name;
        bool loop = false;
        bool muted = false;
        bool started = false;
        bool sounded = false;    // its voice in the mixer has samples
        uint64_t startedMs = 0;  // for telling a silent source's play-out
        uint64_t lengthMs = 0;
    };
    // Holds the device's lock for a scope (nothing when silent).
    class Locked {
    public:
        explicit Locked(SDL_AudioDeviceID d) : d_(d) { if (d_) SDL_LockAudioDevice(d_); }
        ~Locked() { if (d_) SDL_UnlockAudioDevice(d_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        SDL_AudioDeviceID d_;
    };

    Source* find(int source);
    const Source* find(int source) const;
    void start(int source);
    static void callback(void* self, Uint8* stream, int len);

    Log& log_;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0, channels_ = 0;
    bool paused_ = false;
    std::unique_ptr<Mixer> mixer_;  // source n is voice n; touched under the lock
    std::vector<Source> sources_;   // source id n is sources_[n - 1]
};

}  // namespace qw
