// The desktop game: a resizable portrait window on SDL2, the mouse as one
// finger and SDL finger events as real multi-touch, a frame loop that draws
// only what changed and sleeps otherwise, and the services of the desktop.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backends/ads/simulated_ads.h"

namespace qw {

struct DesktopOptions {
    std::string dataDir;    // "" : the per-user folder
    std::string assetsDir;  // "" : the source tree's assets
    // For measurements: a line for every frame presented, and quitting once
    // the first screen is on show.
    std::string frameLog;
    bool quitAfterFirstFrame = false;
    bool adsOff = false;    // the "off" ad network instead of the simulated one
    // Templates changed on disk are loaded again as they are saved (for puzzle authors).
    bool watch = false;
    // Starts on this puzzle, unlocked (0: the stored one); kept as progress.
    int puzzle = 0;
    SimulatedAdSettings ads{};
    // Settings given on the command line (key, value), stored before the game starts.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Runs until the window closes; the process exit code.
int runDesktop(const DesktopOptions& options);

}  // namespace qw
