// The music loop, made on a worker thread so that nothing waits for it: the
// first start builds it in code and keeps it in the data folder as a WAV file
// named by the synthesiser's music version; later starts only read that file.
// A missing, damaged or older file, or anything else under its name (a
// folder, a FIFO, a file too large to be ours), is simply made again. Construct, poll and
// take on the main thread; only the making runs on the worker.
#pragma once

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "platform/audio.h"

namespace qw {

class MusicLoader {
public:
    // `folder` ends with a separator; "" keeps nothing and makes the music each time.
    explicit MusicLoader(std::string folder);
    ~MusicLoader();  // waits for the worker, which touches nothing of ours
    MusicLoader(const MusicLoader&) = delete;
    MusicLoader& operator=(const MusicLoader&) = delete;

    // The file the music is kept in, under `folder`.
    static std::string cacheFile(const std::string& folder);
    // The music once it is ready (once); nothing until then.
    std::optional<SoundClip> take();

private:
    std::future<SoundClip> job_;
#if QW_SINGLE_THREADED
    std::chrono::steady_clock::time_point made_ = std::chrono::steady_clock::now();
#endif
};

}  // namespace qw
