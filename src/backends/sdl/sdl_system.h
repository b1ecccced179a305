// Desktop system services: links open in the system's handler through SDL
// (a link of a scheme nothing on the desktop opens is refused first),
// the clock is the machine's local time, and the data folder and application
// identifier come from the runtime's settings. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <SDL.h>

#include "backends/application_id.h"
#include "engine/log.h"
#include "platform/system.h"

namespace qw {

class SdlSystemServices : public SystemServices {
public:
    // dataPath: the per-user writable folder (a separator is added if missing);
    // applicationId: empty means kDefaultApplicationId.
    SdlSystemServices(Log& log, std::string dataPath, std::string applicationId = kDefaultApplicationId);

    bool openURL(const std::string& url) override;
    std::string applicationIdentifier() const override { return applicationId_; }
    LocalTime localTime() const override;
    std::string persistentDataPath() const override { return dataPath_; }
    // Asked of `askForLessMotion` once, when first wanted, and kept for the run.
    bool prefersReducedMotion() const override {
        if (!lessMotion_) lessMotion_ = askForLessMotion && askForLessMotion();
        return *lessMotion_;
    }
    bool setClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
    std::string clipboardText() const override {
        char* t = SDL_GetClipboardText();
        std::string text = t ? t : "";
        SDL_free(t);
        return text;
    }

    // Whether the desktop asks for less motion; unset: it never does.
    std::function<bool()> askForLessMotion;
    // Whether something on the desktop opens links of a scheme (lower case);
    // unset: every link is handed to SDL.
    std::function<bool(const std::string& scheme)> opensScheme;

private:
    mutable std::optional<bool> lessMotion_;
    Log& log_;
    std::string dataPath_;
    std::string applicationId_;
};

// SDL's per-user data folder for the game (created if needed), ending with a
// separator; empty when SDL cannot make one.
std::string sdlPrefPath(const std::string& organisation, const std::string& application);

}  // namespace qw
