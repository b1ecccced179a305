// The desktop's notices: a share's, laid out as the renderer draws it, with
// the file's name whole on a line of its own however long the path; and the
// upside-down one, clear of every button where the phone is turned over.
#include "backends/sdl/notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "backends/headless/headless_runtime.h"
#include "backends/headless/script.h"
#include "backends/headless/script_runner.h"
#include "backends/screen_query.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/temp_dir.h"
#include "engine/ui/widgets.h"
#include "support/test_support.h"

namespace qw {
namespace {

class ShareNotice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(test::startOffscreenVideo(), ""); }
    static void TearDownTestSuite() { test::stopOffscreenVideo(); }
    void SetUp() override {
        window_ = SDL_CreateWindow("notice", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(rt_.log(), sdl_, QW_SOURCE_ASSETS);
    }
    void TearDown() override {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
    }

    HeadlessRuntime rt_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(ShareNotice, SaysWhereAndKeepsTheFilesNameWholeOnALineOfItsOwn) {
    const ObjectId notice = makeShareNotice(rt_.scene());
    GameObject* text = rt_.scene().find("Notice/Text", notice);
    ASSERT_NE(text, nullptr);
    const std::string outbox = "/home/player/.local/share/Quizzlewick/quizzlewick/outbox/";
    for (const std::string& name : {std::string("2027-01-01_12-11-19_screenshot.png"),
                                   std::string("2027-01-01_12-11-19_a-screenshot-named-at-length-in-the-scene-2.png")}) {
        Label& l = *text->get<Label>();
        l.text = shareNoticeText(outbox + name);
        const FittedText laid = renderer_->layoutLabel(l, text->size());
        EXPECT_TRUE(laid.fits) << name;
        EXPECT_EQ(laid.lines, (std::vector<std::string>{"Shared to the outbox folder:", name}));
    }
}

// A share that did not reach the outbox is told in the same notice, whole:
// a full disk in two short lines, anything else by its reason.
TEST_F(ShareNotice, SaysWhenAShareWasNotMadeAndWhy) {
    const ObjectId notice = makeShareNotice(rt_.scene());
    GameObject* text = rt_.scene().find("Notice/Text", notice);
    ASSERT_NE(text, nullptr);
    Label& l = *text->get<Label>();
    l.text = notSharedNoticeText("cannot write /home/player/outbox/a.png (File too large)", true);
    FittedText laid = renderer_->layoutLabel(l, text->size());
    EXPECT_TRUE(laid.fits);
    EXPECT_EQ(laid.lines, (std::vector<std::string>{"Not shared: the disk is full.", "Make some room and share again."}));
    l.text = notSharedNoticeText("the screen could not be captured", false);
    laid = renderer_->layoutLabel(l, text->size());
    EXPECT_EQ(laid.lines, (std::vector<std::string>{"Not shared:", "the screen could not be captured"}));
}

// The notice shows while the U key holds the phone upside down, as it does
// through the upside-down puzzles and their completion panel: it covers none
// of the buttons and fields on screen there (it once covered Replay).
void expectNoticeClearOfEveryButton(HeadlessRuntime& rt, const std::string& when) {
    Scene& scene = rt.scene();
    const ObjectId notice = makeUpsideDownNotice(scene);
    scene.get(notice)->setActive(true);
    const ScreenRect box = screenRect(scene, *scene.find("Notice", notice));
    int targets = 0;
    for (ObjectId id : visiblePressTargets(scene)) {
        const GameObject& o = *scene.get(id);
        const ScreenRect r = screenRect(scene, o);
        ++targets;
        EXPECT_TRUE(r.x1 <= box.x0 || r.x0 >= box.x1 || r.y1 <= box.y0 || r.y0 >= box.y1)
            << when << ": the notice [" << box.y0 << ", " << box.y1 << "] covers " << accessibleName(o) << " ["
            << r.y0 << ", " << r.y1 << "]";
    }
    EXPECT_GT(targets, 3) << when;
    scene.destroyImmediate(notice);
}

TEST(UpsideDownNotice, CoversNoButtonOnThePuzzlesOrTheCompletionPanel) {
    test::TempDir shots;
    for (int n : {30, 68, 76}) {
        HeadlessRuntime rt;
        std::ostringstream out;
        ScriptRunner runner{rt, "t.play", shots.file("shots"), out};
        const std::string start = "pref-int PuzzleNumber " + std::to_string(n) + "\npref-string RateUsPressed \"true\"\nwait 0.5";
        ASSERT_EQ(runner.run(parseScript(start)), 0) << runner.failure();
        expectNoticeClearOfEveryButton(rt, "on puzzle " + std::to_string(n));
        if (n != 30) continue;
        const Script solved = parseScript("press \"Type your answer\"\ntype \"79\"\npress \"Submit\"\nwait 2.5\n"
                                          "press \"Continue\"\nwait 4\nexpect-text \"Luckily, you turned your phone upside down!\"");
        ASSERT_EQ(runner.run(solved), 0) << runner.failure();
        expectNoticeClearOfEveryButton(rt, "on the completion panel");
    }
}

}  // namespace
}  // namespace qw
