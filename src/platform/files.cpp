#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qw {

std::string writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    const std::string part = path + ".part";
    std::error_code ec;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(part, ec);
            return "cannot write " + part;
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        const std::string why = "cannot move " + part + " into place (" + ec.message() + ")";
        fs::remove(part, ec);
        return why;
    }
    return "";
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
        if (shape[i] == 'd' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace qw
