// Outside text (URLs, file names, share subjects) made safe for one log line:
// control characters become \xNN, so a log entry never spans lines.
#pragma once

#include <string>

namespace qw {

inline std::string printable(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c < ' ' || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace qw
