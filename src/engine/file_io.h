// Reading a whole text file that the game was pointed at (a template, a
// playthrough script): only a regular file is read, so a folder, a FIFO or a
// device gives a clear message at once instead of blocking or reading forever.
#pragma once

#include <cstddef>
#include <string>

namespace qw {

enum class FileTextError { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileText {
    std::string text;
    FileTextError error = FileTextError::None;
    std::string why;  // "" when read: what is wrong with the file, for a message after its name
    explicit operator bool() const { return error == FileTextError::None; }
};

// Files larger than `maxBytes` are refused rather than read.
FileText readRegularFile(const std::string& path, size_t maxBytes = size_t{64} << 20);

}  // namespace qw
