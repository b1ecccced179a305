// The desktop's notice of a share, laid out as the renderer draws it: the
// file's name stands whole on a line of its own, however long the path.
#include "backends/sdl/notice.h"

#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/headless_runtime.h"
#include "backends/sdl/sdl_renderer.h"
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

}  // namespace
}  // namespace qw
