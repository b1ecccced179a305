#include "audio/music_loader.h"

#include <chrono>

#include "audio/synth.h"
#include "audio/wav.h"
#include "platform/files.h"

namespace qw {

namespace {

// Judged by its size and header before the rest is read: the file is in the
// player's folder, and anything could be there under its name.
std::optional<SoundClip> readKept(const std::string& path) {
    OpenedFile file(path, maxBytes(FileKind::MusicCache));
    std::string header;
    if (!file || !file.read(header, kWavHeaderBytes)) return std::nullopt;
    const std::optional<int> rate = wavHeaderRate(std::vector<uint8_t>(header.begin(), header.end()), file.size());
    if (rate != kSynthSampleRate) return std::nullopt;
    std::string bytes = std::move(header);
    if (!file.read(bytes, static_cast<size_t>(file.size() - kWavHeaderBytes))) return std::nullopt;
    return decodeWav(std::vector<uint8_t>(bytes.begin(), bytes.end()), "Music");
}

}  // namespace

std::string MusicLoader::cacheFile(const std::string& folder) {
    return folder + "music-" + std::to_string(kMusicVersion) + ".wav";
}

// A build without threads makes the music when it is asked for, on the main
// thread; not before a second has passed, so that the first screen is not
// held up by it.
#if QW_SINGLE_THREADED
constexpr std::launch kLaunch = std::launch::deferred;
constexpr auto kDeferredAfter = std::chrono::seconds(1);
#else
constexpr std::launch kLaunch = std::launch::async;
#endif

MusicLoader::MusicLoader(std::string folder) {
    job_ = std::async(kLaunch, [folder = std::move(folder)] {
        const std::string path = folder.empty() ? std::string() : cacheFile(folder);
        if (!path.empty())
            if (auto kept = readKept(path)) return std::move(*kept);
        SoundClip music = makeMusic();
        // Written whole under a name of its own and renamed into place, so a
        // reader sees all of it or none (two games starting at once write the
        // same bytes). A folder that cannot be written makes it again next time.
        if (!path.empty()) (void)writeFile(path, encodeWav(music), FileKind::MusicCache);
        return music;
    });
}

MusicLoader::~MusicLoader() {
    if (job_.valid()) job_.wait();
}

std::optional<SoundClip> MusicLoader::take() {
    if (!job_.valid()) return std::nullopt;
    const std::future_status status = job_.wait_for(std::chrono::seconds(0));
    // A deferred job never turns ready by itself: taking it runs it.
    if (status == std::future_status::timeout) return std::nullopt;
#if QW_SINGLE_THREADED
    if (status == std::future_status::deferred && std::chrono::steady_clock::now() - made_ < kDeferredAfter)
        return std::nullopt;
#endif
    return job_.get();
}

}  // namespace qw
