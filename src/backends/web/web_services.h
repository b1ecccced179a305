// The browser's services: links open in a new tab, sharing goes to the Web
// Share API where the browser has it and is a download otherwise, vibration
// goes to navigator.vibrate. The page's script (web/pre.js) does the calls.
// Main thread only.
#pragma once

#include <string>

#include "backends/application_id.h"
#include "engine/log.h"
#include "platform/haptics.h"
#include "platform/share.h"
#include "platform/system.h"

namespace qw {

// Where the page keeps the store: a folder backed by the browser's IndexedDB.
inline constexpr const char* kWebDataDir = "/data/";

class WebSystemServices : public SystemServices {
public:
    explicit WebSystemServices(Log& log, std::string dataPath = kWebDataDir);

    // A new tab with the page's opener cut; false when the browser refused
    // (a pop-up blocker) or the text is not an http(s) or mailto link.
    bool openURL(const std::string& url) override;
    // A page shipped with the game is served beside the game's own page
    // (the build copies it there): its address is the page's, with the file's name.
    std::string shippedPageUrl(const std::string& assetFile) const override;
    std::string applicationIdentifier() const override { return kDefaultApplicationId; }
    LocalTime localTime() const override;
    std::string persistentDataPath() const override { return dataPath_; }
    bool dataFolderIsVisible() const override { return false; }
    // The browser's prefers-reduced-motion, as it is now.
    bool prefersReducedMotion() const override;
    // True only when the browser said the copy was made; where it could only
    // start an asynchronous copy the text may still arrive, but false is told.
    bool setClipboardText(const std::string& text) override;
    // A page cannot read the clipboard without asking, so this is what the
    // page last copied or what the player last pasted into it.
    std::string clipboardText() const override;
    // The game's Paste reads the clipboard through the browser, which may ask
    // the player first; what the page copied or saw pasted is the fallback.
    bool clipboardReadOnAsk() const override { return true; }
    void askClipboard() override;
    std::optional<std::string> clipboardAnswer() override;

private:
    Log& log_;
    std::string dataPath_;
};

class WebShareSheet : public ShareSheet {
public:
    explicit WebShareSheet(Log& log) : log_(log) {}
    // True when the share dialog opened or the download started. A file
    // that cannot be read is refused with one log line.
    bool share(const SharePayload& payload) override;

private:
    Log& log_;
};

class WebHaptics : public Haptics {
public:
    explicit WebHaptics(Log& log) : log_(log) {}
    void pulse(HapticType type) override;
    void vibrate() override;

private:
    Log& log_;
};

}  // namespace qw
