// System services: open a URL with the system's handler, the application
// identifier, the local clock and the persistent data folder. Main thread only.
#pragma once

#include <string>

namespace qw {

struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;
    int day = 1;     // 1..31
    int month = 1;   // 1..12
    int year = 2000;
};

class SystemServices {
public:
    virtual ~SystemServices() = default;
    // True when something was launched; that is all it tells. False writes
    // one log line.
    virtual bool openURL(const std::string& url) = 0;
    virtual std::string applicationIdentifier() const = 0;
    virtual LocalTime localTime() const = 0;
    // Ends with a separator.
    virtual std::string persistentDataPath() const = 0;
    // Whether the player can reach that folder with the system's own tools
    // (a browser keeps it in its storage, out of reach).
    virtual bool dataFolderIsVisible() const { return true; }
    // The player asked the system for less motion on screen.
    virtual bool prefersReducedMotion() const { return false; }
    // Puts text on the system's clipboard; false where there is none.
    virtual bool setClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
    // What the system's clipboard holds; empty where there is none.
    virtual std::string clipboardText() const { return {}; }
};

}  // namespace qw
