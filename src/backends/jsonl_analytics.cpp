#include "backends/jsonl_analytics.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "backends/application_id.h"
#include "backends/log_text.h"
#include "backends/timestamp.h"
#include "platform/files.h"

namespace qw {

namespace fs = std::filesystem;

namespace {

std::string eventLine(const std::string& name, const nlohmann::json& parameters) {
    nlohmann::json j;
    j["time"] = localTimestamp("%Y-%m-%dT%H:%M:%S");
    j["name"] = name;
    j["parameters"] = parameters;
    // Outside text may hold invalid UTF-8; replace it rather than lose the event.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(Log& log, const std::string& dataPath, uintmax_t maxBytes)
    : log_(log),
      path_(withTrailingSeparator(dataPath) + "analytics.jsonl"),
      rotated_(withTrailingSeparator(dataPath) + "analytics.1.jsonl"),
      maxBytes_(maxBytes) {}

void JsonlAnalytics::logEvent(const std::string& name) { append(eventLine(name, nlohmann::json::object())); }

void JsonlAnalytics::logEvent(const std::string& name, const std::string& parameter, int value) {
    nlohmann::json p = nlohmann::json::object();
    p[parameter] = value;
    append(eventLine(name, p));
}

void JsonlAnalytics::append(const std::string& line) {
    auto fail = [&](const std::string& why) {
        if (!failing_) log_.warning("analytics: cannot write " + printable(path_) + ": " + why);
        failing_ = true;
    };
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    const uintmax_t size = fs::exists(path_, ec) ? fs::file_size(path_, ec) : 0;
    if (!ec && size > 0 && size + line.size() > maxBytes_) {
        fs::rename(path_, rotated_, ec);
        if (ec) return fail("it is full and cannot be moved aside (" + ec.message() + ")");
    }
    // Appended only to a regular file, never through a symlink; a FIFO in its
    // place is refused at once instead of holding up the frame.
    if (const FileWrite w = appendToFile(path_, line); !w) return fail(w.reason());
    failing_ = false;
}

}  // namespace qw
