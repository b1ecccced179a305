// How a file is opened, for every file the game reads or writes: only a
// regular file is read (opened without blocking, so a FIFO cannot stall the
// game, then checked), never more than a cap; a file is written whole under
// a temporary name beside it, synced, renamed into place and its folder
// synced, so a symlink in its place is replaced and never followed. The
// kinds of file and their caps are in platform/files.h; the engine's own
// template reader calls this directly. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qw {

enum class FileError {
    None,
    Missing,     // no such file, or a folder on its way is missing
    NotRegular,  // a folder, a FIFO, a socket, a device, a symlink where none may be
    TooLarge,    // larger than the cap for its kind
    NoRoom,      // the disk, or the player's share of it, is full
    ReadOnly,    // the game may not read or write it
    Exists,      // something is there already, where only a new file may go
    Failed,      // any other failure of the storage
};

// What went wrong, to follow a colon after the file's name ("it is a FIFO,
// not a regular file", "Permission denied").
std::string reasonOf(FileError error, const std::string& why);

struct FileText {
    std::string text;
    FileError error = FileError::None;
    // "" when read. What is wrong: "is a FIFO, not a regular file" (or "is
    // 67 MB, more than...") for a file of the wrong kind or size, to follow
    // its name; otherwise the system's words ("Permission denied").
    std::string why;
    explicit operator bool() const { return error == FileError::None; }
    std::string reason() const { return reasonOf(error, why); }
};

struct [[nodiscard]] FileWrite {
    FileError error = FileError::None;
    std::string why;  // "" when written; otherwise as FileText::why
    explicit operator bool() const { return error == FileError::None; }
    std::string reason() const { return reasonOf(error, why); }
};

// A regular file opened for reading, to be read from its start in parts (a
// header checked before the rest is read).
class OpenedFile {
public:
    // Refuses anything but a regular file of at most `maxBytes`.
    OpenedFile(const std::string& path, uint64_t maxBytes);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    explicit operator bool() const { return error_ == FileError::None; }
    FileError error() const { return error_; }
    const std::string& why() const { return why_; }
    uint64_t size() const { return size_; }
    // Appends the next `count` bytes to `into`; false (and error() says why)
    // when the file ends sooner or the read fails.
    bool read(std::string& into, size_t count);

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    FileError error_ = FileError::None;
    std::string why_;
};

// The whole of a regular file of at most `maxBytes`.
FileText readRegularFile(const std::string& path, uint64_t maxBytes);

// Replaces `path` with `bytes`, whole or not at all: what was there before
// stays as it was when this fails.
FileWrite writeFileWhole(const std::string& path, std::string_view bytes);

// Makes `path` with `bytes`, whole or not at all, only where nothing has that
// name yet (FileError::Exists otherwise, and what is there stays): two
// writers never take one name, and no reader ever sees half the file.
FileWrite writeNewFile(const std::string& path, std::string_view bytes);

// Adds `bytes` at the end of a regular file (made if missing), never through
// a symlink; on failure the file is cut back to what it held, so it never
// ends in half a record. Not synced: for logs, not for progress.
FileWrite appendToFile(const std::string& path, std::string_view bytes);

// Makes a file that another writer left unsynced (SQLite's VACUUM INTO)
// durable, with its folder entry.
FileWrite syncFile(const std::string& path);

// Renames `from` to `to` (replacing it) and syncs the folder, so the new name
// survives a power cut.
FileWrite renameDurably(const std::string& from, const std::string& to);

// Removes from `folder` (not below it) the temporary files that writers of
// processes no longer running left behind when they were killed mid-write:
// regular files named like writeFileWhole's and writeNewFile's
// (`<name>.part<pid>-<n>-<n>`). Those of a running process are kept. Returns
// how many went.
int removeLeftoverParts(const std::string& folder);

// "" when `path` is a regular file (through any symlink) or nothing at all;
// otherwise what it is ("a FIFO", "a folder"...), without opening it.
std::string notARegularFile(const std::string& path);

// A size as a player reads it: "512 bytes", "64 KB", "67 MB".
std::string sizeInWords(uint64_t bytes);

}  // namespace qw
