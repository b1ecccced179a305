#include "platform/system.h"

#include <filesystem>

namespace qw {

std::string fileUrl(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) full = path;
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Read as unsigned, a byte of 0x80 or more stays positive, so both indexes into hex stay
    // within 0..15.
    for (unsigned char c : full.lexically_normal().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            // High half first: a space, 0x20, becomes "%20".
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

}  // namespace qw
