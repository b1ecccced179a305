// Waiting for SDL's next event until a frame is due, to a fraction of a
// millisecond (FrameLoop::coarseWaitMs): asleep in SDL for the whole
// milliseconds, then short sleeps polling for events up to the deadline.
// Main thread only.
#pragma once

#include <SDL.h>

namespace qw {

// Waits at most `seconds` (FrameLoop::kForever: until an event comes); true
// with `e` filled when an event came before the deadline.
bool waitForEvent(double seconds, SDL_Event& e);

}  // namespace qw
