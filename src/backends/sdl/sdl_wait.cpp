/*
 * Splits a wait into a coarse and a fine phase against one deadline, so oversleeping in the first
 * shortens the second.
 */
#include "backends/sdl/sdl_wait.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "backends/frame_loop.h"

namespace qw {

bool waitForEvent(double seconds, SDL_Event& e) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto clock = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    const double deadline = clock() + seconds;
    const int coarse = FrameLoop::coarseWaitMs(seconds);
    if (coarse < 0) return SDL_WaitEvent(&e) != 0;
    if (coarse > 0 && SDL_WaitEventTimeout(&e, coarse) != 0) return true;
    for (;;) {
        // Polled before the time is checked, so a wait of zero still takes an event that is
        // already queued.
        if (SDL_PollEvent(&e) != 0) return true;
        const double left = deadline - clock();
        if (left <= 0) return false;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, FrameLoop::kFineSleep)));
    }
}

}  // namespace qw
