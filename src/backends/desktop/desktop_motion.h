// Whether the desktop the game runs on asks for less motion on screen. SDL
// has no such question, so it is asked of the desktop's own settings: GNOME's
// "enable-animations" (through the gsettings program, started with a fixed
// argument list and never a shell), then GTK's settings.ini, then KDE's
// animation speed. The first that answers decides; none answering means no.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qw {

struct MotionSources {
    std::string gsettings = "gsettings";  // the program, looked up on PATH when it has no slash
    std::string configHome;               // XDG_CONFIG_HOME, or ~/.config
    double secondsToWait = 1.0;           // a gsettings that hangs is given up on
};

// Where the running desktop keeps its settings.
MotionSources currentMotionSources();

// gsettings' answer to "get org.gnome.desktop.interface enable-animations":
// "false" asks for less motion; anything but true/false is no answer.
std::optional<bool> lessMotionFromGsettings(const std::string& output);
// settings.ini's [Settings] gtk-enable-animations (false/0 ask for less motion).
std::optional<bool> lessMotionFromGtkIni(const std::string& text);
// kdeglobals' [KDE] AnimationDurationFactor (0 turns animations off).
std::optional<bool> lessMotionFromKdeGlobals(const std::string& text);

bool desktopAsksForLessMotion(const MotionSources& sources);
// desktopAsksForLessMotion asked at once on a worker thread, so that the
// start-up does not wait for gsettings (tens of milliseconds); the function
// returned waits for the answer and gives it, as often as it is called.
std::function<bool()> askForLessMotionAhead(MotionSources sources);

}  // namespace qw
