/*
 * Writes the bytes to a neighbouring file ending in .part, then renames that over the target; when
 * either step fails it tries to remove the .part file and returns a message.
 */
#include "platform/files.h"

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
        // The reason is put together first, because the remove below overwrites ec.
        const std::string why = "cannot move " + part + " into place (" + ec.message() + ")";
        fs::remove(part, ec);
        return why;
    }
    return "";
}

}  // namespace qw
