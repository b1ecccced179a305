#include "backends/assets_dir.h"

#include <cstdlib>
#include <filesystem>

namespace qw {

std::string defaultAssetsDir() {
    if (const char* env = std::getenv("QUIZZLEWICK_ASSETS"); env && *env) return env;
    // Installed, the assets lie beside the binary's folder (prefix/bin and
    // prefix/share/quizzlewick/assets); built, they are the source tree's.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "quizzlewick" / "assets";
        if (std::filesystem::is_directory(installed / "scenes", ec)) return installed.string();
    }
    return QW_SOURCE_ASSETS;
}

}  // namespace qw
