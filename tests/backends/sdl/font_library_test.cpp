/*
 * Checks the font cache with fonts and without: a size asked for twice gives the same font, and a
 * folder without fonts gives null for each request and a single log line. The first test needs the
 * text and emoji fonts in the default folders and fails on a machine that lacks them.
 */
#include "backends/sdl/font_library.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(FontLibrary, OpensEachSizeOnceAndTheEmojiFontOnce) {
    Log log;
    FontLibrary fonts(log, FontLibrary::defaultFolders());
    ASSERT_TRUE(fonts.hasText());
    ASSERT_TRUE(fonts.hasEmoji());
    TTF_Font* regular = fonts.text(false, 48);
    TTF_Font* bold = fonts.text(true, 48);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(fonts.text(false, 48), regular);
    EXPECT_EQ(fonts.emoji(), fonts.emoji());
    // The bitmap emoji font renders colour pixels through Blended.
    SDL_Surface* s = TTF_RenderUTF8_Blended(fonts.emoji(), "🍎", SDL_Color{255, 255, 255, 255});
    ASSERT_NE(s, nullptr);
    // The height is that of the font's own bitmaps; emoji() takes no size.
    EXPECT_EQ(s->h, 128);
    SDL_FreeSurface(s);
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
    // Both missing fonts share this line, and the failed requests above add none.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("DejaVuSans.ttf"));
    EXPECT_TRUE(log.contains("NotoColorEmoji.ttf"));
    EXPECT_TRUE(log.contains(nowhere));
}

}  // namespace
}  // namespace qw
