// The icon is drawn from the game's own template: a square picture with the
// top bar's indigo round the hint counter's yellow tile.
#include "backends/sdl/app_icon.h"

#include <gtest/gtest.h>

#include "backends/assets_dir.h"
#include "backends/temp_dir.h"

namespace qw {
namespace {

SDL_Color pixel(SDL_Surface* s, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(AppIcon, IsTheTileOnTheIndigoSquare) {
    Log log;
    SurfacePtr icon = renderAppIcon(log, defaultAssetsDir(), 64);
    ASSERT_NE(icon, nullptr) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    const SDL_Color corner = pixel(icon.get(), 1, 1);
    EXPECT_EQ(corner.r, 0x3D);
    EXPECT_EQ(corner.g, 0x3B);
    EXPECT_EQ(corner.b, 0x8E);
    const SDL_Color tile = pixel(icon.get(), 16, 32);  // left of the question mark
    EXPECT_EQ(tile.r, 0xFF);
    EXPECT_EQ(tile.g, 0xE8);
    EXPECT_EQ(tile.b, 0xA3);
}

TEST(AppIcon, AMissingTemplateSaysSo) {
    test::TempDir empty;
    Log log;
    log.setEchoLevel(LogLevel::Error);
    EXPECT_EQ(renderAppIcon(log, empty.path(), 64), nullptr);
    EXPECT_TRUE(log.contains("ICON/AppIcon"));
    EXPECT_FALSE(writeAppIcon(log, empty.path(), 64, empty.path() + "/icon.png"));
}

}  // namespace
}  // namespace qw
