// The yardstick for the desktop game's start-up, memory and motion figures: a
// bare SDL2 + SDL_ttf program with the game's window size and the renderer the
// game picks for it (SDL's software renderer straight into the window's
// framebuffer for a phone-sized window, the accelerated one above 1.2 million
// pixels) that draws a line of DejaVu text and a colour emoji, then waits for
// events. bench/measure.sh runs both.
//   qw_bare_window [--frame-log FILE] [--quit-after-first-frame] [--animate]
// --animate moves the text for ever, each frame paced to 120 a second by
// SDL_Delay to the millisecond, as a bare program would: the motion yardstick.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string frameLog;
    bool quitAfterFirst = false, animate = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame-log") == 0 && i + 1 < argc) frameLog = argv[++i];
        else if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) quitAfterFirst = true;
        else if (std::strcmp(argv[i], "--animate") == 0) animate = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    // The same size rule as the game: 85% of the display's height, 9:16.
    SDL_DisplayMode mode;
    int h = 960;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) h = std::clamp(mode.h * 85 / 100, 480, 1920);
    const int w = h * 9 / 16;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window) return 1;
    // The game's choice of renderer, so both pay for the same drawing stack.
    int pw = w, ph = h;
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    SDL_Renderer* renderer = nullptr;
    if (static_cast<long>(pw) * ph <= 1'200'000) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) return 1;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
    TTF_Font* emojiFont = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 109);
    SDL_Texture* text = nullptr;
    SDL_Texture* emoji = nullptr;
    SDL_Rect textRect{}, emojiRect{};
    auto make = [&](TTF_Font* f, const char* s, SDL_Texture*& tex, SDL_Rect& r) {
        if (!f) return;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s, SDL_Color{46, 42, 79, 255});
        if (!surface) return;
        tex = SDL_CreateTextureFromSurface(renderer, surface);
        r = {0, 0, surface->w, surface->h};
        SDL_FreeSurface(surface);
    };
    make(font, "Quizzlewick", text, textRect);
    make(emojiFont, "\xF0\x9F\x8D\x89", emoji, emojiRect);  // a watermelon
    emojiRect.w = emojiRect.h = w / 6;
    std::FILE* log = frameLog.empty() ? nullptr : std::fopen(frameLog.c_str(), "w");
    int frame = 0;
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 255, 246, 236, 255);
        SDL_RenderClear(renderer);
        textRect.x = (w - textRect.w) / 2 + (animate ? (frame % 120) - 60 : 0);
        textRect.y = h / 3;
        if (text) SDL_RenderCopy(renderer, text, nullptr, &textRect);
        emojiRect.x = (w - emojiRect.w) / 2;
        emojiRect.y = h / 2;
        if (emoji) SDL_RenderCopy(renderer, emoji, nullptr, &emojiRect);
        SDL_RenderPresent(renderer);
        ++frame;
        if (log) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(log, "present %lld\n", static_cast<long long>(ns.count()));
            std::fflush(log);
        }
    };
    draw();
    bool running = !quitAfterFirst;
    SDL_Event e;
    Uint64 next = SDL_GetTicks64() + 8;
    while (running) {
        if (animate) {
            // 120 a second in whole milliseconds: 8, 8, 9 ms.
            const Uint64 now = SDL_GetTicks64();
            if (now < next) SDL_Delay(static_cast<Uint32>(next - now));
            next += (frame % 3 == 2) ? 9 : 8;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) running = false;
            draw();
            continue;
        }
        if (!SDL_WaitEvent(&e)) break;
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    if (log) std::fclose(log);
    if (text) SDL_DestroyTexture(text);
    if (emoji) SDL_DestroyTexture(emoji);
    if (font) TTF_CloseFont(font);
    if (emojiFont) TTF_CloseFont(emojiFont);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
