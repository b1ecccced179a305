/*
 * Answers whether a link's scheme can be opened: four schemes pass at once, the others are put to
 * xdg-mime through programOutput, and a failed run counts as no.
 */
#include "backends/desktop/desktop_links.h"

#include <algorithm>
#include <cctype>

#include "backends/desktop/desktop_program.h"

namespace qw {

bool desktopOpensScheme(const std::string& scheme, const LinkSources& sources) {
    for (const char* known : {"http", "https", "mailto", "file"})
        if (scheme == known) return true;
    // Only a scheme's own characters reach the program's argument list.
    const bool plain = !scheme.empty() && std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '+' || c == '-' || c == '.';
    });
    if (!plain || sources.xdgMime.empty()) return false;
    const auto out = programOutput({sources.xdgMime, "query", "default", "x-scheme-handler/" + scheme}, sources.secondsToWait);
    // A run that succeeds but prints nothing or just a newline names no program, so one non-blank
    // character is needed.
    return out && std::any_of(out->begin(), out->end(), [](unsigned char c) { return !std::isspace(c); });
}

}  // namespace qw
