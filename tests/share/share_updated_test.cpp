// Screenshot sharing on the headless runtime: real PNG files in the data
// folder, the share sheet asked only once the file exists, the saved
// screenshot's time-stamped name, clearing the pictures, and the give-up of a
// file that never comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/headless/headless_runtime.h"
#include "backends/temp_dir.h"
#include "services/external_manager.h"
#include "platform/files.h"
#include "share/share_updated.h"
#include "support/troubled_files.h"
#include "../services/services_fixture.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

// Appends one opaque RGBA pixel at a time: 3 by 2 gives 6 pixels and 24 bytes.
RgbaImage solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    return img;
}

class ShareTest : public ::testing::Test {
protected:
    ShareTest() {
        GameObject& o = rt.scene().create("Share");
        sharer = &o.add<ShareUpdated>();
        rt.scene().runStarts();
    }
    std::string data(const std::string& name) const { return rt.dataDir() + "/" + name; }
    RgbaImage decoded(const std::string& path) {
        RgbaImage img;
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a
        // failure the test goes on with whatever the load left in the image.
        EXPECT_TRUE(rt.engine().platform().imaging->loadPng(path, img)) << path;
        return img;
    }

    HeadlessRuntime rt;
    ShareUpdated* sharer = nullptr;
    const std::string storeText = "Quizzlewick\n\nhttps://play.google.com/store/apps/details?id=com.quizzlewick.game\n";
};

TEST_F(ShareTest, APictureIsWrittenAsPngAndSharedWithTheNameAndTheStoreLink) {
    const RgbaImage red = solid(3, 2, 255, 0, 0);
    sharer->shareScreenshotWithText(&red);
    ASSERT_EQ(rt.share().shared.size(), 1u);  // the file is there at once, so the first look shares it
    const SharePayload& p = rt.share().shared[0];
    EXPECT_EQ(p.file, data("screenshot.png"));
    EXPECT_EQ(p.subject, "Quizzlewick");
    EXPECT_EQ(p.text, storeText);
    EXPECT_EQ(sharer->url(), "https://play.google.com/store/apps/details?id=com.quizzlewick.game");
    const RgbaImage back = decoded(data("screenshot.png"));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, red.pixels);
}

// A picture that cannot be written, given or captured: the share sheet is
// told which and why, a full disk as such, so it can tell the player.
TEST_F(ShareTest, APictureThatCannotBeWrittenIsToldToTheShareSheet) {
    const RgbaImage red = solid(64, 64, 255, 0, 0);
    {
        test::FileSizeLimit full(16);
        sharer->shareScreenshotWithText(&red);
        sharer->shareScreenshotWithText(nullptr);
        rt.frames(2);  // the capture is read at the end of the frame
    }
    ASSERT_EQ(rt.share().notMade.size(), 2u);
    for (const std::string& why : rt.share().notMade) EXPECT_EQ(why.rfind("no room: screenshot.png: ", 0), 0u) << why;
    // Anything else is told by its reason, and what is not a picture is never shared.
    std::filesystem::create_directories(data("screenshot.png/inside"));
    sharer->shareScreenshotWithText(&red);
    rt.advance(11);
    ASSERT_EQ(rt.share().notMade.size(), 3u);
    EXPECT_EQ(rt.share().notMade[2], "screenshot.png: it is a folder, not a regular file");
    EXPECT_TRUE(rt.share().shared.empty());
}

TEST_F(ShareTest, WithoutAPictureTheScreenIsCapturedAndSharedOnceTheFileExists) {
    std::ofstream(data("screenshot.png")) << "an old picture";
    sharer->shareScreenshotWithText(nullptr);
    EXPECT_FALSE(fs::exists(data("screenshot.png")));  // the old one goes first
    EXPECT_TRUE(rt.share().shared.empty());
    rt.frames(1);  // captured at the end of the frame
    EXPECT_TRUE(fs::exists(data("screenshot.png")));
    EXPECT_TRUE(rt.share().shared.empty());  // the next look is 0.05 s later
    rt.advance(0.05);
    ASSERT_EQ(rt.share().shared.size(), 1u);
    EXPECT_EQ(rt.share().shared[0].text, storeText);
    const RgbaImage shot = decoded(data("screenshot.png"));
    EXPECT_EQ(shot.width, HeadlessRuntime::kWidth);
    EXPECT_EQ(shot.height, HeadlessRuntime::kHeight);
}

TEST_F(ShareTest, TwoSharesInARowEachAttachTheirOwnPicture) {
    const RgbaImage red = solid(2, 2, 255, 0, 0), blue = solid(2, 2, 0, 0, 255);
    sharer->shareScreenshotWithText(&red);
    const RgbaImage first = decoded(data("screenshot.png"));
    sharer->shareScreenshotWithText(&blue);
    const RgbaImage second = decoded(data("screenshot.png"));
    EXPECT_EQ(rt.share().shared.size(), 2u);
    EXPECT_EQ(first.pixels, red.pixels);
    EXPECT_EQ(second.pixels, blue.pixels);
}

// A screenshot goes out as the game does, with its name and its store link.
TEST_F(ShareTest, AScreenshotIsSavedUnderTheTimeAndSharedWithTheNameAndTheStoreLink) {
    rt.system().setLocalTime(17, 8, 9);
    sharer->ScreenshotName = "pic.png";
    sharer->screenshot();
    rt.frames(1);
    const std::string saved = data("2000-01-01_17-08-09_pic.png");
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_EQ(rt.share().shared.size(), 1u);  // written whole before the first look
    EXPECT_EQ(rt.share().shared[0].file, saved);
    EXPECT_EQ(rt.share().shared[0].subject, "Quizzlewick");
    EXPECT_EQ(rt.share().shared[0].text, storeText);
    EXPECT_EQ(decoded(saved).width, HeadlessRuntime::kWidth);
    // The changed name is the shared picture's too.
    const RgbaImage red = solid(1, 1, 255, 0, 0);
    sharer->shareScreenshotWithText(&red);
    EXPECT_TRUE(fs::exists(data("pic.png")));
    EXPECT_FALSE(fs::exists(data("screenshot.png")));
}

// The stamp sorts by time and holds nothing a FAT, exFAT or Windows file
// system refuses in a name.
TEST(FileStamp, IsYearMonthDayThenTheTwentyFourHourTimeInCharactersEveryDiskTakes) {
    const LocalTime afternoon{17, 8, 9, 5, 3, 2024}, midnight{0, 0, 0, 31, 12, 1999};
    EXPECT_EQ(fileStamp(afternoon), "2024-03-05_17-08-09");
    EXPECT_EQ(fileStamp(midnight), "1999-12-31_00-00-00");
    for (const LocalTime& t : {afternoon, midnight})
        EXPECT_EQ(fileStamp(t).find_first_of("\\/:*?\"<>|"), std::string::npos) << fileStamp(t);
    struct Name {
        const char* name;
        bool stamped;
    };
    for (const Name n : {Name{"2024-03-05_17-08-09_screenshot.png", true}, Name{"2024-03-05_17-08-09_", true},
                         Name{"screenshot.png", false}, Name{"05-03-2024_17:08:09_screenshot.png", false},
                         Name{"2024-03-05_17-08-09", false}, Name{"2024-03-05_17-08-0x_a.png", false}})
        EXPECT_EQ(beginsWithFileStamp(n.name), n.stamped) << n.name;
}

TEST_F(ShareTest, ClearingRemovesTopLevelPicturesOnly) {
    fs::create_directories(data("sub"));
    for (const char* f : {"a.png", "2000-01-01_00-00-00_screenshot.png", "notes.txt", "photo.PNG", "sub/c.png"})
        std::ofstream(data(f)) << "x";
    sharer->clearSavedScreenshots();
    EXPECT_FALSE(fs::exists(data("a.png")));
    EXPECT_FALSE(fs::exists(data("2000-01-01_00-00-00_screenshot.png")));
    EXPECT_TRUE(fs::exists(data("notes.txt")));
    EXPECT_TRUE(fs::exists(data("photo.PNG")));  // "*.png" is matched case by case
    EXPECT_TRUE(fs::exists(data("sub/c.png")));
}

TEST(ShareGiveUp, AFileThatNeverAppearsIsGivenUpAfterTenSecondsWithOneLine) {
    test::ServicesWorld w;  // no screen capture here: the file never comes
    GameObject& o = w.scene().create("Share");
    auto& sharer = o.add<ShareUpdated>();
    w.scene().runStarts();
    sharer.shareScreenshotWithText(nullptr);
    w.advance(9.9);
    EXPECT_FALSE(w.log.contains("did not appear"));
    w.advance(0.2);
    int lines = 0;
    for (const auto& l : w.log.lines()) lines += l.find("did not appear within 10 s") != std::string::npos;
    EXPECT_EQ(lines, 1);
    w.advance(30);
    lines = 0;
    for (const auto& l : w.log.lines()) lines += l.find("did not appear within 10 s") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(w.share.shared.empty());
}

}  // namespace
}  // namespace qw
