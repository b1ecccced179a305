/*
 * Checks and opens links, reads the local clock and finds the data folder. A link must pass a
 * check of its form, then the scheme check if one is set, before SDL gets it; the first failure
 * logs a warning and returns false.
 */
#include "backends/sdl/sdl_system.h"

#include <SDL.h>

#include <ctime>

#include "backends/log_text.h"
#include "backends/timestamp.h"

namespace qw {

namespace {

// The URL is handed to an outside program (xdg-open on Linux); the game only
// ever opens single-token links with a scheme, so refuse anything else.
bool plausibleUrl(const std::string& url) {
    // The scheme may not be empty: ":x" has its colon at 0 and fails, while "mailto:a" passes.
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Read as unsigned, since a signed char would make UTF-8 bytes from 0x80 up negative and so
    // count them as blanks.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

SdlSystemServices::SdlSystemServices(Log& log, std::string dataPath, std::string applicationId)
    : log_(log),
      dataPath_(withTrailingSeparator(std::move(dataPath))),
      applicationId_(applicationId.empty() ? kDefaultApplicationId : std::move(applicationId)) {}

bool SdlSystemServices::openURL(const std::string& url) {
    if (!plausibleUrl(url)) {
        log_.warning("system: not opening '" + printable(url) + "': not a URL");
        return false;
    }
    if (const std::string scheme = linkScheme(url); opensScheme && !opensScheme(scheme)) {
        log_.warning("system: not opening " + printable(url) + ": nothing on this desktop opens " + scheme + ": links");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_.warning("system: could not open " + printable(url) + " (" + SDL_GetError() + ")");
        return false;
    }
    log_.debug("system: opened " + printable(url));
    return true;
}

LocalTime SdlSystemServices::localTime() const { return localTimeNow(); }

std::string sdlPrefPath(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    // SDL owns the allocation, so the text is copied before SDL_free; a null must return first, as
    // std::string cannot be built from it.
    if (!path) return {};
    std::string result = path;
    SDL_free(path);
    return result;
}

}  // namespace qw
