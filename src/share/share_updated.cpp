/*
 * Gets a picture into a file and shares that file once it exists. Both flows run as sequences on
 * the scene: one part writes the file, now or at the end of the frame, and whenWritten polls for
 * it and then calls the share sheet. The path is the only link between the two parts, so both must
 * be given the same one. Failed writes are also told to the share sheet through tellNotShared. The
 * store host read in Awake goes into the text of each share.
 */
#include "share/share_updated.h"

#include <filesystem>

#include "engine/scene.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "services/game_settings.h"
#include "services/links.h"

namespace qw {

namespace fs = std::filesystem;

const FieldTable& ShareUpdated::Fields() {
    static const FieldTable t({field("ScreenshotName", &ShareUpdated::ScreenshotName),
                               field("settings", &ShareUpdated::settings)});
    return t;
}

const MethodTable* ShareUpdated::methods() const {
    static const MethodTable t({bind<&ShareUpdated::screenshot>("Screenshot"),
                                bind<&ShareUpdated::clearSavedScreenshots>("Clear_SavedScreenShots")});
    return &t;
}

// Must run before the first share: until then storeWebHost_ is empty and the link would have no
// host.
void ShareUpdated::Awake() {
    storeWebHost_ = settings.empty() ? GameSettings{}.storeWebHost : loadGameSettings(scene(), settings).storeWebHost;
}

std::string ShareUpdated::dataFolder() const {
    const SystemServices* system = scene().hasPlatform() ? scene().platform().system : nullptr;
    // Trailing slashes are dropped so that the joins below give one separator: "/data/files/"
    // becomes "/data/files", and "./" becomes ".". A lone "/" is kept.
    std::string p = system ? system->persistentDataPath() : std::string("./");
    while (p.size() > 1 && p.back() == '/') p.pop_back();  // joined with "/" below
    return p;
}

float ShareUpdated::width() const { return static_cast<float>(scene().camera().screenWidth()); }
float ShareUpdated::height() const { return static_cast<float>(scene().camera().screenHeight()); }

std::string ShareUpdated::storeLink() const { return storePageUrl("https", storeWebHost_, applicationIdentifier(scene())); }

std::string ShareUpdated::shareText() const { return "Quizzlewick\n\n" + storeLink() + "\n"; }

void ShareUpdated::shareScreenshotWithText(const RgbaImage* texture) {
    url_ = storeLink();
    const std::string path = dataFolder() + "/" + ScreenshotName;
    std::error_code ec;
    // The name is the same for each share and whenWritten asks only whether the file exists, so a
    // picture left from the last share would be sent at once in place of the new one.
    if (fs::exists(path, ec)) fs::remove(path, ec);
    Imaging* imaging = scene().hasPlatform() ? scene().platform().imaging : nullptr;
    if (!texture) {
        scene().startSequence(id(), captureAtEndOfFrame(path));
    } else {
        std::vector<uint8_t> png;
        if (!imaging || !imaging->encodePng(*texture, png)) {
            scene().log().warning("share: the picture could not be encoded as PNG");
        } else if (const FileWrite w = writeFile(path, png, FileKind::Picture); !w) {
            scene().log().warning("share: cannot write " + path + ": " + w.reason());
            tellNotShared(path, w);
        }
    }
    scene().startSequence(id(), delayedShare(path));
}

// Takes the path by value because the sequence goes on after its caller has returned; a reference
// would dangle after the co_await.
Sequence ShareUpdated::captureAtEndOfFrame(std::string path) {
    // The capture reads the frame once it is fully drawn.
    co_await EndOfFrame{};
    Imaging* imaging = scene().hasPlatform() ? scene().platform().imaging : nullptr;
    if (!imaging) scene().log().warning("share: no screen capture on this platform");
    else if (const FileWrite w = imaging->captureScreenshot(path); !w) tellNotShared(path, w);
}

// Not a coroutine itself: it returns the sequence made by whenWritten. The callback holds this, so
// the component must still exist when the file appears. The share text is built at that moment,
// not at the press.
Sequence ShareUpdated::delayedShare(std::string screenShotPath) {
    return whenWritten(screenShotPath, [this, screenShotPath] {
        if (scene().hasPlatform() && scene().platform().share)
            scene().platform().share->share({screenShotPath, "Quizzlewick", shareText()});
    });
}

void ShareUpdated::screenshot() { scene().startSequence(id(), getScreenshot()); }

Sequence ShareUpdated::getScreenshot() {
    co_await EndOfFrame{};
    Imaging* imaging = scene().hasPlatform() ? scene().platform().imaging : nullptr;
    RgbaImage texture;
    if (!imaging || !imaging->readScreen(texture)) {
        scene().log().warning("share: the screen could not be read for a screenshot");
        co_return;
    }
    // The texture is the screen's size; a frame drawn at another size is cropped or padded to it.
    const int w = static_cast<int>(width()), h = static_cast<int>(height());
    // While the camera reports no size there is nothing to fit to, and the picture is kept as
    // read.
    if (w > 0 && h > 0 && (texture.width != w || texture.height != h)) {
        RgbaImage sized;
        sized.width = w;
        sized.height = h;
        sized.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        // Copies only the area both sizes have, from the first row and column. With a 120x40 frame
        // and a 100x50 screen, columns 100 to 119 are dropped and rows 40 to 49 keep the zero
        // fill. The two widths give different offsets: pixel (3, 2) moves from byte (2*120+3)*4 =
        // 972 to (2*100+3)*4 = 812.
        for (int y = 0; y < std::min(h, texture.height); ++y)
            for (int x = 0; x < std::min(w, texture.width); ++x)
                for (int c = 0; c < 4; ++c)
                    sized.pixels[(static_cast<size_t>(y) * w + x) * 4 + c] =
                        texture.pixels[(static_cast<size_t>(y) * texture.width + x) * 4 + c];
        texture = std::move(sized);
    }
    saveScreenshot(texture);
}

void ShareUpdated::saveScreenshot(const RgbaImage& screenshot) {
    const SystemServices* system = scene().hasPlatform() ? scene().platform().system : nullptr;
    const LocalTime t = system ? system->localTime() : LocalTime{};
    // The time in front gives screenshots names of their own, apart from the fixed name used by
    // shareScreenshotWithText, so no old file is removed here first.
    const std::string path = dataFolder() + "/" + fileStamp(t) + "_" + ScreenshotName;
    Imaging* imaging = scene().hasPlatform() ? scene().platform().imaging : nullptr;
    std::vector<uint8_t> png;
    if (!imaging || !imaging->encodePng(screenshot, png)) scene().log().warning("share: the screenshot could not be encoded");
    else if (const FileWrite w = writeFile(path, png, FileKind::Picture); !w) {
        scene().log().warning("share: cannot write " + path + ": " + w.reason());
        tellNotShared(path, w);
    }
    scene().startSequence(id(), delayedShareImage(path));
}

Sequence ShareUpdated::delayedShareImage(std::string screenShotPath) {
    return whenWritten(screenShotPath, [this, screenShotPath] { shareSavedImage(screenShotPath); });
}

void ShareUpdated::shareSavedImage(const std::string& screenShotPath) {
    if (scene().hasPlatform() && scene().platform().share)
        scene().platform().share->share({screenShotPath, "Quizzlewick", shareText()});
}

void ShareUpdated::tellNotShared(const std::string& path, const FileWrite& failed) {
    // Only the file name goes into the message, not the folder: "screenshot.png: " and the reason.
    // The flag sets a full disk apart from other failures.
    if (scene().hasPlatform() && scene().platform().share)
        scene().platform().share->notShared(fs::path(path).filename().string() + ": " + failed.reason(),
                                            failed.error == FileError::NoRoom);
}

Sequence ShareUpdated::whenWritten(std::string path, std::function<void()> then) {
    std::error_code ec;
    const double start = scene().time();
    // The file is looked for before the time is checked, so one already there is passed on without
    // a wait, and one that arrives right at the limit still counts. Time is the scene's own; the
    // 1e-9 absorbs rounding in its sum, so 9.9999999999 s already ends the wait.
    while (!fs::is_regular_file(path, ec)) {  // a folder under the name is no picture
        // A file that never comes (a failed capture) must not keep polling for the rest of the run.
        if (scene().time() - start >= kGiveUpSeconds - 1e-9) {
            scene().log().warning("share: " + path + " did not appear within 10 s; nothing shared");
            co_return;
        }
        co_await WaitSeconds{kPollSeconds};
    }
    then();
}

void ShareUpdated::clearSavedScreenshots() {
    std::error_code ec;
    // If the folder cannot be opened, the error_code makes the loop empty instead of throwing. The
    // extension must match exactly, so "a.PNG" stays, while a PNG that did not come from this
    // component goes too.
    for (const auto& entry : fs::directory_iterator(dataFolder(), ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".png") continue;
        fs::remove(entry.path(), ec);
    }
}

}  // namespace qw
