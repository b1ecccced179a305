// The music made off the main thread and kept in the data folder: the first
// start makes and keeps it, later starts read what was kept, and a damaged or
// foreign file is made again. Also the guard that keeps the version honest.
#include "audio/music_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "audio/synth.h"
#include "audio/wav.h"
#include "backends/temp_dir.h"
#include "platform/files.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

// The worker takes a fraction of a second; a minute means it is stuck.
SoundClip waitFor(MusicLoader& loader) {
    for (int i = 0; i < 6000; ++i) {
        if (auto m = loader.take()) return *m;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the music never came";
    return {};
}

const SoundClip& music() {
    static const SoundClip m = makeMusic();
    return m;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(MusicLoader, TheFirstStartMakesTheMusicAndKeepsIt) {
    test::TempDir dir;
    const std::string folder = dir.path() + "/";
    MusicLoader loader(folder);
    const SoundClip got = waitFor(loader);
    EXPECT_EQ(got.name, "Music");
    EXPECT_TRUE(got.samples == music().samples);
    EXPECT_FALSE(loader.take().has_value());  // handed over once
    const std::string kept = MusicLoader::cacheFile(folder);
    EXPECT_EQ(std::filesystem::file_size(kept), encodeWav(music()).size());
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string(), kept) << "nothing else is left behind";
}

TEST(MusicLoader, ALaterStartReadsWhatWasKept) {
    test::TempDir dir;
    const std::string folder = dir.path() + "/";
    // A stand-in under the kept name proves that the file is read, not remade.
    SoundClip standIn{"Music", kSynthSampleRate, std::vector<int16_t>(1000, 7)};
    writeFile(MusicLoader::cacheFile(folder), encodeWav(standIn));
    MusicLoader loader(folder);
    EXPECT_TRUE(waitFor(loader).samples == standIn.samples);
}

TEST(MusicLoader, ADamagedFileIsMadeAgainAndReplaced) {
    test::TempDir dir;
    const std::string folder = dir.path() + "/";
    std::vector<uint8_t> cut = encodeWav(music());
    cut.resize(cut.size() / 2);  // a start that was killed halfway through writing, say
    writeFile(MusicLoader::cacheFile(folder), cut);
    MusicLoader loader(folder);
    EXPECT_TRUE(waitFor(loader).samples == music().samples);
    EXPECT_EQ(std::filesystem::file_size(MusicLoader::cacheFile(folder)), encodeWav(music()).size());
}

// Anything under the kept name that is not a file the game wrote, however it
// got there, gives the music all the same, at once and without reading it
// whole: a folder, a FIFO, a device, a file too large to be ours, a header
// that does not fit the file's size.
TEST(MusicLoader, WhatIsNotTheGamesOwnFileIsNeitherReadNorPlayed) {
    struct Case {
        const char* name;
        std::function<void(const std::string& kept)> make;
    };
    SoundClip longer{"Music", kSynthSampleRate, std::vector<int16_t>(1536 * 1024, 7)};  // 3 MB: past the cap
    std::vector<uint8_t> liar = encodeWav(SoundClip{"Music", kSynthSampleRate, std::vector<int16_t>(1000, 7)});
    liar[40] = 0xFF;  // the data size in the header says more than the file holds
    std::vector<std::unique_ptr<test::FifoGuard>> fifos;
    const Case cases[] = {
        {"a folder", [](const std::string& kept) { std::filesystem::create_directories(kept + "/inside"); }},
        {"a FIFO", [&](const std::string& kept) { fifos.push_back(std::make_unique<test::FifoGuard>(kept)); }},
        {"a link to /dev/zero", [](const std::string& kept) { std::filesystem::create_symlink("/dev/zero", kept); }},
        {"a file too large", [&](const std::string& kept) { writeFile(kept, encodeWav(longer)); }},
        {"a header that lies", [&](const std::string& kept) { writeFile(kept, liar); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string folder = dir.path() + "/";
        c.make(MusicLoader::cacheFile(folder));
        MusicLoader loader(folder);
        EXPECT_TRUE(waitFor(loader).samples == music().samples);
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << "left behind: " << e.path();
    }
    for (auto& fifo : fifos) EXPECT_FALSE(fifo->freed()) << "the loader waited on the FIFO";
}

TEST(MusicLoader, TheMusicTheGameKeepsIsWellUnderTheCapOnWhatItReads) {
    EXPECT_LE(encodeWav(music()).size() * 2, maxBytes(FileKind::MusicCache));
}

TEST(MusicLoader, WithoutAFolderItIsMadeEachTime) {
    MusicLoader loader("");
    EXPECT_TRUE(waitFor(loader).samples == music().samples);
}

TEST(MusicLoader, AFolderThatCannotBeWrittenStillGivesTheMusic) {
    MusicLoader loader("/proc/no-such-folder/");
    EXPECT_TRUE(waitFor(loader).samples == music().samples);
}

TEST(MusicLoader, TheVersionChangesWithTheMusic) {
    // FNV-1a of the samples. When makeMusic changes on purpose, raise
    // kMusicVersion (so kept files of the old music are not played) and put
    // the new value here.
    uint64_t h = 0xcbf29ce484222325ull;
    for (int16_t s : music().samples)
        for (int b = 0; b < 2; ++b) h = (h ^ ((static_cast<uint16_t>(s) >> (8 * b)) & 0xff)) * 0x100000001b3ull;
    EXPECT_EQ(kMusicVersion, 1);
    EXPECT_EQ(h, 11834902165217305366ull) << "the music changed: raise kMusicVersion and record " << h;
}

}  // namespace
}  // namespace qw
