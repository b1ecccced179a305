// The yardstick for the headless runtime's start-up: a bare SDL2 + SDL_ttf
// program on the offscreen driver that draws one puzzle's texts (the first
// puzzle's title and question, its sums, in DejaVu regular and bold) and a
// colour emoji onto the headless screen (1080 x 1920) with SDL's software
// renderer, reads the picture back and writes it as one PNG with libpng's fast
// setting, as the game's screenshots are written. bench/measure.sh runs both.
//   qw_bare_headless OUT.png
#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr const char* kFonts = "/usr/share/fonts/truetype/";

void text(SDL_Renderer* r, TTF_Font* font, const char* s, int y, Uint32 wrap = 0) {
    if (!font) return;
    SDL_Surface* surface = wrap ? TTF_RenderUTF8_Blended_Wrapped(font, s, SDL_Color{46, 42, 79, 255}, wrap)
                                : TTF_RenderUTF8_Blended(font, s, SDL_Color{46, 42, 79, 255});
    if (!surface) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
    const SDL_Rect at{(kWidth - surface->w) / 2, y, surface->w, surface->h};
    SDL_RenderCopy(r, t, nullptr, &at);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qw_bare_headless OUT.png\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    const std::string dejavu = std::string(kFonts) + "dejavu/";
    TTF_Font* bold = TTF_OpenFont((dejavu + "DejaVuSans-Bold.ttf").c_str(), 64);
    TTF_Font* regular = TTF_OpenFont((dejavu + "DejaVuSans.ttf").c_str(), 56);
    TTF_Font* big = TTF_OpenFont((dejavu + "DejaVuSans-Bold.ttf").c_str(), 140);
    TTF_Font* emoji = TTF_OpenFont((std::string(kFonts) + "noto/NotoColorEmoji.ttf").c_str(), 109);

    SDL_SetRenderDrawColor(r, 255, 246, 236, 255);
    SDL_RenderClear(r);
    text(r, bold, "Puzzle 1", 120);
    text(r, regular, "2 + 2 = 5 is not true. Use the spare 1 to make the line true!", 300, 960);
    text(r, big, "2 + 2 = 5", 800);
    text(r, bold, "spare ONE", 1300);
    if (emoji) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(emoji, "\xF0\x9F\x8D\x89", SDL_Color{255, 255, 255, 255})) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            const SDL_Rect at{(kWidth - 200) / 2, 1500, 200, 200};
            SDL_RenderCopy(r, t, nullptr, &at);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(s);
        }
    }
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kWidth * 4) != 0) return 1;
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i)
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = rgba[4 * i + c];
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = kWidth;
    info.height = kHeight;
    info.format = PNG_FORMAT_RGB;
    info.flags = PNG_IMAGE_FLAG_FAST;
    const bool written = png_image_write_to_file(&info, argv[1], 0, rgb.data(), 0, nullptr) != 0;
    for (TTF_Font* f : {bold, regular, big, emoji})
        if (f) TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return written ? 0 : 1;
}
