// The files the game keeps in its data folder and reads from its assets, by
// kind, each with the most it may hold. Every one is read and written here,
// through the one reader and writer of engine/file_io.h: a regular file only
// (a FIFO, a folder or a device is refused at once), never more than its
// kind's cap, written whole or not at all; and the time stamp the names of
// saved screenshots and outbox files begin with. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_io.h"
#include "engine/template/loader.h"
#include "platform/system.h"

namespace qw {

enum class FileKind {
    Template,        // a scene, prefab or puzzle under assets/
    Script,          // a playthrough script
    Settings,        // assets/settings.json
    Picture,         // a PNG: a sprite in the assets, a screenshot or shared picture in the data folder
    MusicCache,      // music-<version>.wav, the music kept in the data folder
    ProgressCode,    // progress-code.txt, or the file named to --export-progress or --import-progress
    Analytics,       // analytics.jsonl on the desktop: where it moves aside
    DesktopSetting,  // a desktop's own settings file (whether it asks for less motion)
    ShareNote,       // the subject and text of a share, beside its picture in the desktop's outbox
};

// The most a file of `kind` may hold, in bytes. Each is far above what the
// game itself writes or ships, and far below what would hurt a phone to read
// into memory.
constexpr uint64_t maxBytes(FileKind kind) {
    constexpr uint64_t kKb = 1024, kMb = 1024 * kKb;
    switch (kind) {
        case FileKind::Template: return TemplateLoader::kMaxFileBytes;  // the largest puzzle is about 50 KB
        case FileKind::Script: return 64 * kMb;         // the longest playthrough is a few KB
        case FileKind::Settings: return 1 * kMb;        // the game's is under 1 KB
        case FileKind::Picture: return 64 * kMb;        // a 4096 x 4096 screen is 48 MB even uncompressed
        case FileKind::MusicCache: return 2 * kMb;      // the music the game writes is 0.8 MB (a test holds it under)
        case FileKind::ProgressCode: return 64 * kKb;   // a finished game's code is under 600 characters
        case FileKind::Analytics: return 1 * kMb;       // a few thousand events, then it moves aside
        case FileKind::DesktopSetting: return 1 * kMb;  // an ini file of a few KB
        case FileKind::ShareNote: return 64 * kKb;      // a subject and a line with the store's address
    }
    return 0;
}

FileText readFile(const std::string& path, FileKind kind);
// Refused unread when `bytes` are more than the kind may hold.
FileWrite writeFile(const std::string& path, std::string_view bytes, FileKind kind);
FileWrite writeFile(const std::string& path, const std::vector<uint8_t>& bytes, FileKind kind);
// Only where nothing has that name yet (FileError::Exists otherwise).
FileWrite writeNewFile(const std::string& path, std::string_view bytes, FileKind kind);

// A time as "yyyy-MM-dd_HH-mm-ss" (2024-03-05_17-08-09), the stamp that
// begins the names of saved screenshots and of what the desktop's outbox
// keeps: such names sort by time and hold nothing that a FAT, exFAT or
// Windows disk refuses.
std::string fileStamp(const LocalTime& time);
// Whether `name` begins with such a stamp and "_".
bool beginsWithFileStamp(std::string_view name);

}  // namespace qw
