// System services: open a URL with the system's handler, the application
// identifier, the local clock and the persistent data folder. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace qw {

// The scheme of a link in lower case ("market" for "market://details?id=x");
// "" when the text does not start with one (letters, then letters, digits,
// "+", "-" or ".", then ":").
inline std::string linkScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return {};
        scheme += letter && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return scheme;
}

// A file:// address of a file, its path made absolute and percent-encoded
// (letters, digits, "/" and "-._~" stay as they are).
std::string fileUrl(const std::string& path);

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
    // True when something was launched to open the link: a program or a tab
    // for its scheme. False, with one log line, when the link is refused or
    // nothing here opens links of its scheme (a market: link on a machine
    // without a store app), so the caller can offer another.
    virtual bool openURL(const std::string& url) = 0;
    // The address at which the system's browser shows a page shipped with
    // the game, given the page's file among the game's assets: by default a
    // file:// address of that file; a web page serves it beside itself.
    virtual std::string shippedPageUrl(const std::string& assetFile) const { return fileUrl(assetFile); }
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
    // Where the clipboard is read only when the player asks for it (a
    // browser asks the player's leave and answers later): Paste is offered
    // whatever clipboardText() holds now, and asks.
    virtual bool clipboardReadOnAsk() const { return false; }
    // Starts reading the clipboard for the player, inside their gesture;
    // clipboardAnswer() has the text once the system answered.
    virtual void askClipboard() {}
    // The answer to the last askClipboard(), once ("" when the system gave
    // nothing); nullopt while there is none.
    virtual std::optional<std::string> clipboardAnswer() { return std::nullopt; }
};

}  // namespace qw
