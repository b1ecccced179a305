// The desktop audio device on SDL_mixer: each source is one clip, loaded from
// an in-memory WAV and played on a mixer channel of its own. When no audio
// device opens it logs one line and carries on silently. Main thread only;
// one instance at a time, as the mixer itself is process-wide.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/audio.h"

struct Mix_Chunk;

namespace qw {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output device at once.
    explicit SdlAudioDevice(Log& log);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int createSource(const SoundClip& clip, bool loop) override;
    void setClip(int source, const SoundClip& clip) override;
    void play(int source) override;
    void setMuted(int source, bool muted) override;
    bool isMuted(int source) const override;
    bool isPlaying(int source) const override;
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }

    // False when no device opened and every source is silent.
    bool audible() const { return open_; }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Source {
        std::string name;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;  // null when silent
        bool loop = false;
        bool muted = false;
        bool started = false;
        uint64_t startedMs = 0;  // for telling a silent source's play-out
        uint64_t lengthMs = 0;
    };

    Source* find(int source);
    const Source* find(int source) const;
    void start(int source);
    std::unique_ptr<Mix_Chunk, ChunkFree> load(const SoundClip& clip);

    Log& log_;
    bool subsystem_ = false;
    bool open_ = false;
    bool paused_ = false;
    std::vector<Source> sources_;  // source id n is sources_[n - 1], on mixer channel n - 1
};

}  // namespace qw
