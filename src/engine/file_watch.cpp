/*
 * Keeps one stamp per watched path: add() takes the first, and changed() compares it with a fresh
 * one.
 */
#include "engine/file_watch.h"

#include <filesystem>
#include <functional>

#include "engine/file_io.h"
#include "engine/template/loader.h"

namespace qw {

FileWatch::Stamp FileWatch::stampOf(const std::string& path, const std::optional<Stamp>& before) {
    std::error_code ec;
    Stamp s;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return s;
    s.present = true;
    s.time = static_cast<int64_t>(time.time_since_epoch().count());
    s.size = std::filesystem::file_size(path, ec);
    // The old digest is carried over, which spares reading the file.
    if (before && before->present && before->time == s.time && before->size == s.size) {
        s.digest = before->digest;
        return s;
    }
    const FileText read = readRegularFile(path, TemplateLoader::kMaxFileBytes);  // what it watches are templates
    // A file that fails to read stays present with digest 0.
    s.digest = read ? std::hash<std::string>{}(read.text) : 0;
    return s;
}

void FileWatch::add(const std::string& path) {
    // Stamping a watched path again would swallow a change not yet told.
    if (!seen_.count(path)) seen_[path] = stampOf(path, std::nullopt);
}

std::vector<std::string> FileWatch::changed() {
    std::vector<std::string> out;
    for (auto& [path, was] : seen_) {
        const Stamp now = stampOf(path, was);
        if (now.present != was.present || now.digest != was.digest) out.push_back(path);
        // Stored even when only the time moved, so the next look need not read again.
        was = now;
    }
    return out;
}

}  // namespace qw
