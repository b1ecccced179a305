/*
 * Checks that one open face per style serves every text size, instead of a file opened for each.
 * The first test follows the count of opened files and the pointers handed out, the second
 * compares the resized face with a font opened directly at that size, and the last looks in a
 * folder that does not exist. As text() returns the same pointer for each size, asking for a new
 * size changes what an earlier pointer draws: use the face before asking again. The first two
 * tests need the DejaVu and Noto emoji fonts installed.
 */
#include "backends/sdl/font_library.h"

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(FontLibrary, OpensEachFileOnceAndTheEmojiFontOnce) {
    Log log;
    FontLibrary fonts(log, FontLibrary::defaultFolders());
    ASSERT_TRUE(fonts.hasText());
    ASSERT_TRUE(fonts.hasEmoji());
    // The text faces are opened only when first asked for, so the count is 1 here and 3 once
    // regular and bold have been used.
    EXPECT_EQ(fonts.filesOpened(), 1) << "the emoji font, at start";
    TTF_Font* regular = fonts.text(false, 48);
    TTF_Font* bold = fonts.text(true, 48);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(fonts.text(false, 48), regular);
    EXPECT_EQ(fonts.emoji(), fonts.emoji());
    for (int px = 10; px < 200; px += 7) {
        EXPECT_EQ(fonts.text(false, px), regular);
        EXPECT_EQ(fonts.text(true, px), bold);
    }
    EXPECT_EQ(fonts.filesOpened(), 3) << "DejaVu Sans, its bold, the emoji font: each once";
    // The bitmap emoji font renders colour pixels through Blended.
    SDL_Surface* s = TTF_RenderUTF8_Blended(fonts.emoji(), "🍎", SDL_Color{255, 255, 255, 255});
    ASSERT_NE(s, nullptr);
    // The emoji face keeps its own size: 128 high, although the last text size asked for was 199.
    EXPECT_EQ(s->h, 128);
    SDL_FreeSurface(s);
    EXPECT_TRUE(log.lines().empty());
}

// One face set to each size measures and draws as a font opened at that size,
// whatever size it had before, up and down, regular and bold.
TEST(FontLibrary, EachSizeOfTheOneFaceIsTheSizeAsOpened) {
    Log log;
    FontLibrary fonts(log, FontLibrary::defaultFolders());
    ASSERT_TRUE(fonts.hasText());
    const std::string folder = "/usr/share/fonts/truetype/dejavu/";
    const char* text = "Quizzlewick 42, jumpy QX";
    for (bool bold : {false, true}) {
        // The size 40 comes back after 41 and after 1, so anything left over from the size before
        // would show as a difference.
        for (int px : {40, 12, 96, 41, 40, 200, 1, 40}) {
            TTF_Font* face = fonts.text(bold, px);
            ASSERT_NE(face, nullptr);
            // Opened from the file anew for each size, as the measure of what the shared face
            // should give.
            FontPtr opened(TTF_OpenFont((folder + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).c_str(), px));
            ASSERT_NE(opened, nullptr);
            const std::string at = std::string(bold ? "bold " : "") + std::to_string(px) + " px";
            EXPECT_EQ(TTF_FontHeight(face), TTF_FontHeight(opened.get())) << at;
            EXPECT_EQ(TTF_FontLineSkip(face), TTF_FontLineSkip(opened.get())) << at;
            EXPECT_EQ(TTF_FontAscent(face), TTF_FontAscent(opened.get())) << at;
            int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
            ASSERT_EQ(TTF_SizeUTF8(face, text, &w1, &h1), 0);
            ASSERT_EQ(TTF_SizeUTF8(opened.get(), text, &w2, &h2), 0);
            EXPECT_EQ(w1, w2) << at;
            EXPECT_EQ(h1, h2) << at;
            SurfacePtr a(TTF_RenderUTF8_Blended(face, text, SDL_Color{0, 0, 0, 255}));
            SurfacePtr b(TTF_RenderUTF8_Blended(opened.get(), text, SDL_Color{0, 0, 0, 255}));
            ASSERT_TRUE(a && b) << at;
            ASSERT_EQ(a->w, b->w) << at;
            ASSERT_EQ(a->h, b->h) << at;
            // Rows are compared one by one over their visible pixels, 4 bytes each, since the
            // padding up to the pitch is not part of the picture.
            bool same = true;
            for (int y = 0; y < a->h && same; ++y)
                same = std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                                   static_cast<uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) == 0;
            EXPECT_TRUE(same) << at << ": drawn differently";
        }
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(FontLibrary, MissingFontsAreOneLogLineAndNoFonts) {
    Log log;
    const std::string nowhere = (std::filesystem::temp_directory_path() / "qw-no-fonts-here").string();
    FontLibrary fonts(log, {nowhere});
    EXPECT_FALSE(fonts.hasText());
    EXPECT_FALSE(fonts.hasEmoji());
    EXPECT_EQ(fonts.text(false, 40), nullptr);
    EXPECT_EQ(fonts.emoji(), nullptr);
    // Counted after the calls to text and emoji, so those must return null without logging again.
    // The single line names both missing files and the folder searched.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("DejaVuSans.ttf"));
    EXPECT_TRUE(log.contains("NotoColorEmoji.ttf"));
    EXPECT_TRUE(log.contains(nowhere));
}

}  // namespace
}  // namespace qw
