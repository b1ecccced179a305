// Screenshot sharing: writes a picture into the persistent data folder and
// hands it to the share sheet with the game's name and its store link. Share
// the game (ShareScreenshotWithText: a given picture or a capture of the
// screen) or share a screenshot (Screenshot: a capture saved under a name
// that begins with the time, fileStamp in platform/files.h). Each waits, polling every 0.05 s,
// until its file exists, and gives up after 10 s with one log line.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/sequence.h"
#include "engine/template/fields.h"
#include "platform/imaging.h"
#include "platform/share.h"
#include "services/game_sharer.h"

namespace qw {

class ShareUpdated : public Component, public GameSharer {
public:
    static constexpr const char* kTypeName = "ShareUpdated";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    static constexpr double kPollSeconds = 0.05;
    static constexpr double kGiveUpSeconds = 10;

    // File name of the shared picture in the data folder, and the tail of
    // every time-stamped screenshot's name.
    std::string ScreenshotName = "screenshot.png";
    std::string settings = "settings";  // where the store's web host comes from

    void Awake() override;

    // `texture` null: a capture of the screen at the end of this frame.
    void shareScreenshotWithText(const RgbaImage* texture) override;
    void screenshot();
    // Deletes every PNG file at the top of the data folder.
    void clearSavedScreenshots();

    const std::string& url() const { return url_; }
    // What every share says: the game's name, a blank line, the store's web
    // page for the game and a line feed.
    std::string shareText() const;

private:
    Sequence delayedShare(std::string screenShotPath);
    Sequence getScreenshot();
    Sequence delayedShareImage(std::string screenShotPath);
    Sequence captureAtEndOfFrame(std::string path);
    // Both flows' wait: polls for the file, then runs `then`.
    Sequence whenWritten(std::string path, std::function<void()> then);
    void saveScreenshot(const RgbaImage& screenshot);
    void shareSavedImage(const std::string& screenShotPath);
    // A picture that could not be written is told of by the share sheet.
    void tellNotShared(const std::string& path, const FileWrite& failed);

    std::string dataFolder() const;
    float width() const;
    float height() const;

    // The store's web page for the game (https, the host from the settings).
    std::string storeLink() const;

    std::string url_;
    std::string storeWebHost_;
};


}  // namespace qw
