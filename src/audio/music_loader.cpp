#include "audio/music_loader.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio/synth.h"
#include "audio/wav.h"

namespace qw {

namespace {

std::optional<SoundClip> readKept(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWav(bytes, "Music");
}

// Written beside its final name and renamed over it, so that a reader sees the
// whole file or none (two games starting at once write the same bytes).
void keep(const std::string& path, const SoundClip& clip) {
    const std::vector<uint8_t> bytes = encodeWav(clip);
    std::error_code ec;
    const auto tid = std::hash<std::thread::id>{}(std::this_thread::get_id());
    const std::string part = path + ".part" + std::to_string(tid);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return;  // a read-only folder: make it again next time
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, path, ec);
    if (ec) std::filesystem::remove(part, ec);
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
            if (auto kept = readKept(path); kept && kept->sampleRate == kSynthSampleRate) return std::move(*kept);
        SoundClip music = makeMusic();
        if (!path.empty()) keep(path, music);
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
