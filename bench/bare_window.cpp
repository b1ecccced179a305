// The yardstick for the desktop game's start-up and idle figures: a bare SDL2
// + SDL_ttf program with the game's window size that draws one frame (a line
// of DejaVu text) and then waits for events. bench/measure.sh runs both.
//   qw_bare_window [--frame-log FILE] [--quit-after-first-frame]
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string frameLog;
    bool quitAfterFirst = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame-log") == 0 && i + 1 < argc) frameLog = argv[++i];
        else if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) quitAfterFirst = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    // The same size rule as the game: 85% of the display's height, 9:16.
    SDL_DisplayMode mode;
    int h = 960;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) h = std::clamp(mode.h * 85 / 100, 480, 1920);
    const int w = h * 9 / 16;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
    std::FILE* log = frameLog.empty() ? nullptr : std::fopen(frameLog.c_str(), "w");
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 255, 246, 236, 255);
        SDL_RenderClear(renderer);
        if (font) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Quizzlewick", SDL_Color{46, 42, 79, 255});
            SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
            if (t) {
                const SDL_Rect r{(w - s->w) / 2, h / 3, s->w, s->h};
                SDL_RenderCopy(renderer, t, nullptr, &r);
                SDL_DestroyTexture(t);
            }
            SDL_FreeSurface(s);
        }
        SDL_RenderPresent(renderer);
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
    while (running && SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    if (log) std::fclose(log);
    if (font) TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
