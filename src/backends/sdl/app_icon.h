// The game's icon, drawn from its own art: the template "ICON/AppIcon" (the
// top bar's indigo, the hint counter's yellow tile, a question mark) drawn by
// the game's renderer into a square picture. The desktop sets it as the window
// icon; the build writes it as the icon file that the package installs.
// Main thread only.
#pragma once

#include <string>

#include "backends/sdl/sdl_resources.h"
#include "engine/log.h"

namespace qw {

// A `size` x `size` RGBA picture; null with a log line when the template or
// the drawing fails.
SurfacePtr renderAppIcon(Log& log, const std::string& assetsDir, int size);

// renderAppIcon written as a PNG file; false with a log line.
bool writeAppIcon(Log& log, const std::string& assetsDir, int size, const std::string& path);

}  // namespace qw
