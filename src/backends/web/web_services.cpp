/*
 * Answers the game's requests for links, sharing, the clipboard, vibration and motion settings by
 * calling the page's own script object. Each small bridge function turns C strings into script
 * strings, and a script result into 1 or 0 or into a heap string that the C++ side frees. The
 * methods check a link or file before handing it over, and log a refusal before returning false.
 * The clipboard can also be read in two steps: ask first, then poll for the answer.
 */
#include "backends/web/web_services.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "backends/log_text.h"
#include "backends/timestamp.h"

namespace qw {

namespace {

// clang-format off
EM_JS(int, qw_page_open_url, (const char* url), {
    return Module.qwPage.openUrl(UTF8ToString(url)) ? 1 : 0;
});
EM_JS(int, qw_page_share, (const char* file, const char* subject, const char* text), {
    return Module.qwPage.share(UTF8ToString(file), UTF8ToString(subject), UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, qw_page_vibrate, (int milliseconds), {
    Module.qwPage.vibrate(milliseconds);
});
EM_JS(int, qw_page_reduced_motion, (), {
    return Module.qwPage.reducedMotion() ? 1 : 0;
});
EM_JS(int, qw_page_copy, (const char* text), {
    return Module.qwPage.copy(UTF8ToString(text)) ? 1 : 0;
});
// As UTF-8 on the heap; the caller frees it.
EM_JS(char*, qw_page_clipboard, (), {
    return Module.qwPage.heapString(Module.qwPage.clipboard());
});
EM_JS(void, qw_page_ask_clipboard, (), { Module.qwPage.askClipboard(); });
// The clipboard's text once the browser answered (the caller frees it), else null.
EM_JS(char*, qw_page_clipboard_answer, (), {
    var t = Module.qwPage.clipboardAnswer();
    return t === null ? 0 : Module.qwPage.heapString(t);
});
// The address of a file beside the page, as UTF-8 on the heap; the caller frees it.
EM_JS(char*, qw_page_beside, (const char* name), {
    return Module.qwPage.heapString(new URL(UTF8ToString(name), document.baseURI).href);
});
// clang-format on

// Only links a player would expect a tab for; the rest (javascript:, data:,
// file:) could run or read something in the page's name.
bool allowedLink(const std::string& url) {
    // Read as unsigned, bytes of 0x80 and up pass, so UTF-8 in an address is accepted; as a signed
    // char they would be negative and fail the test. One space, tab, line break or other control
    // character refuses the whole link.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

// Short buzzes, since a phone's vibration motor is slow to stop.
int millisecondsFor(HapticType type) {
    switch (type) {
        case HapticType::Selection: return 10;
        case HapticType::Success: return 30;
        case HapticType::Failure: return 60;
        case HapticType::MediumImpact: return 20;
    }
    // Reached only by a value outside the cases above.
    return 20;
}

}  // namespace

WebSystemServices::WebSystemServices(Log& log, std::string dataPath)
    : log_(log), dataPath_(withTrailingSeparator(std::move(dataPath))) {}

bool WebSystemServices::openURL(const std::string& url) {
    if (!allowedLink(url)) {
        log_.warning("system: not opening '" + printable(url) + "': not a web or mail link");
        return false;
    }
    if (!qw_page_open_url(url.c_str())) {
        log_.warning("system: the browser did not open " + printable(url) + " (a pop-up blocker?)");
        return false;
    }
    log_.debug("system: opened " + printable(url));
    return true;
}

std::string WebSystemServices::shippedPageUrl(const std::string& assetFile) const {
    // Only the last part of the path is kept, so "pages/terms.html" asks the page for
    // "terms.html".
    const std::string name = std::filesystem::path(assetFile).filename().string();
    // The bridge hands over ownership of a heap string, so free is the deleter; a null result
    // becomes an empty string.
    std::unique_ptr<char, decltype(&std::free)> url(qw_page_beside(name.c_str()), &std::free);
    return url ? std::string(url.get()) : std::string();
}

LocalTime WebSystemServices::localTime() const { return localTimeNow(); }

bool WebSystemServices::prefersReducedMotion() const { return qw_page_reduced_motion() != 0; }

bool WebSystemServices::setClipboardText(const std::string& text) {
    if (qw_page_copy(text.c_str())) return true;
    log_.info("system: the browser did not say it copied the text");
    return false;
}

std::string WebSystemServices::clipboardText() const {
    std::unique_ptr<char, decltype(&std::free)> text(qw_page_clipboard(), &std::free);
    return text ? std::string(text.get()) : std::string();
}

void WebSystemServices::askClipboard() { qw_page_ask_clipboard(); }

std::optional<std::string> WebSystemServices::clipboardAnswer() {
    std::unique_ptr<char, decltype(&std::free)> text(qw_page_clipboard_answer(), &std::free);
    // Null means no answer yet. The bridge tests for null itself and not for empty text, so an
    // empty clipboard is not taken for a pending one.
    if (!text) return std::nullopt;
    return std::string(text.get());
}

bool WebShareSheet::share(const SharePayload& payload) {
    // An empty file name is a share without a file and skips this check. The error_code form
    // returns false on a failure instead of throwing, and a folder is refused like a missing file.
    if (!payload.file.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(payload.file, ec)) {
            log_.warning("share: not sharing '" + printable(payload.file) + "': no such file");
            return false;
        }
    }
    if (!qw_page_share(payload.file.c_str(), payload.subject.c_str(), payload.text.c_str())) {
        log_.warning("share: the browser offered neither a share dialog nor a download");
        return false;
    }
    log_.debug("share: handed to the browser: " + printable(payload.subject));
    return true;
}

void WebHaptics::pulse(HapticType type) {
    log_.debug(std::string("haptic: ") + hapticName(type));
    qw_page_vibrate(millisecondsFor(type));
}

void WebHaptics::vibrate() {
    log_.debug("haptic: vibrate");
    // Milliseconds, far longer than the 10 to 60 of a pulse.
    qw_page_vibrate(400);
}

}  // namespace qw
