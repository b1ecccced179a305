// The game in a browser tab: the canvas fills the page at the device's pixel
// ratio (the game reaches the page's edges around the centred 9:16 design),
// touches are fingers and the mouse is one, the phone's tilt comes from the
// page's orientation events (U turns it on a keyboard), typing goes through a
// hidden text field so a phone shows its keyboard, the store lives in the
// page's IndexedDB, and no frame runs while nothing moves.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backends/ads/simulated_ads.h"

namespace qw {

struct WebOptions {
    std::string dataDir;    // "" : the IndexedDB-backed folder
    std::string assetsDir;  // "" : the assets packed with the page
    bool adsOff = false;    // the "off" ad network instead of the simulated one
    SimulatedAdSettings ads{};
    // The page's query settings (key, value), stored before the game starts.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Starts the frame loop and returns at once; the browser drives it from then
// on. Non-zero when the game could not start.
int runWeb(const WebOptions& options);

}  // namespace qw
