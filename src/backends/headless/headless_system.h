// Headless system services: opened URLs are recorded instead of launched
// (those of a scheme nothing here opens are refused), and the local clock is
// set by the test or script and moves only with advance().
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/application_id.h"
#include "engine/log.h"
#include "platform/system.h"

namespace qw {

class HeadlessSystemServices : public SystemServices {
public:
    // dataPath gets a trailing separator if it lacks one; the clock starts at
    // 10:10:00, an hour at which no untouched clock display reads right.
    explicit HeadlessSystemServices(std::string dataPath, std::string applicationId = kDefaultApplicationId);

    bool openURL(const std::string& url) override;
    std::string applicationIdentifier() const override { return applicationId_; }
    LocalTime localTime() const override;
    std::string persistentDataPath() const override { return dataPath_; }
    bool dataFolderIsVisible() const override { return dataFolderVisible; }
    bool prefersReducedMotion() const override { return reducedMotion; }
    bool setClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::string clipboardText() const override { return clipboard; }
    // As a browser, with clipboardAsks: the clipboard is read when asked and
    // answered when a test sets clipboardAnswerNow.
    bool clipboardReadOnAsk() const override { return clipboardAsks; }
    void askClipboard() override { ++clipboardAsked; }
    std::optional<std::string> clipboardAnswer() override { return std::exchange(clipboardAnswerNow, std::nullopt); }

    // Values outside a day's range wrap (25:00:00 is 01:00:00).
    void setLocalTime(int hour, int minute, int second);
    // Seconds of game time; fractions add up, the clock wraps at midnight.
    void advance(double seconds);

    std::vector<std::string> openedUrls;  // every URL asked for, in order
    bool launchSucceeds = true;           // what openURL answers for a scheme it opens
    // The schemes something here opens, as on a desktop without a store app;
    // a link of another scheme is refused with one line.
    std::vector<std::string> schemes{"http", "https", "mailto", "file"};
    Log* log = nullptr;                   // where a refused URL is told, as the desktop tells it
    bool reducedMotion = false;           // the system's own reduce-motion setting
    std::string clipboard;                // what the game last copied
    bool dataFolderVisible = true;        // false: as a browser, whose storage the player cannot open
    bool clipboardAsks = false;           // true: as a browser, which reads the clipboard only when asked
    int clipboardAsked = 0;
    std::optional<std::string> clipboardAnswerNow;

private:
    std::string dataPath_;
    std::string applicationId_;
    static constexpr double kStartOfDay = 10 * 3600 + 10 * 60;
    double secondsOfDay_ = kStartOfDay;  // [0, 86400)
};

}  // namespace qw
