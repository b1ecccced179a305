/*
 * Sets a size cap, chosen by file kind, in front of the engine's file reader and writers, and
 * makes and recognises the time stamp in file names. A read hands the cap down with the path. A
 * write compares its byte count first and returns TooLarge before the disk is touched; a size
 * exactly at the cap passes.
 */
#include "platform/files.h"

#include <cstdio>

namespace qw {

FileText readFile(const std::string& path, FileKind kind) { return readRegularFile(path, maxBytes(kind)); }

namespace {

FileWrite tooLarge(size_t bytes, FileKind kind) {
    return {FileError::TooLarge,
            "would be " + sizeInWords(bytes) + ", more than the " + sizeInWords(maxBytes(kind)) + " such a file can be"};
}

}  // namespace

FileWrite writeFile(const std::string& path, std::string_view bytes, FileKind kind) {
    if (bytes.size() > maxBytes(kind)) return tooLarge(bytes.size(), kind);
    return writeFileWhole(path, bytes);
}

FileWrite writeNewFile(const std::string& path, std::string_view bytes, FileKind kind) {
    if (bytes.size() > maxBytes(kind)) return tooLarge(bytes.size(), kind);
    return writeNewFile(path, bytes);
}

FileWrite writeFile(const std::string& path, const std::vector<uint8_t>& bytes, FileKind kind) {
    return writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kind);
}

std::string fileStamp(const LocalTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

bool beginsWithFileStamp(std::string_view name) {
    constexpr std::string_view shape = "dddd-dd-dd_dd-dd-dd_";
    if (name.size() < shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // Only the shape is checked, not the date: month 99 passes, but "2024-3-05" fails at index
        // 6, where a dash stands in place of a digit.
        if (shape[i] == 'd' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace qw
