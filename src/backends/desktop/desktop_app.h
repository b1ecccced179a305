// The desktop game: a resizable portrait window on SDL2, the mouse as one
// finger and SDL finger events as real multi-touch, the frame loop paced to
// the scene's target frame rate, and the services of the desktop.
#pragma once

#include <string>

namespace qw {

struct DesktopOptions {
    std::string dataDir;    // "" : the per-user folder
    std::string assetsDir;  // "" : the source tree's assets
};

// Runs until the window closes; the process exit code.
int runDesktop(const DesktopOptions& options);

}  // namespace qw
