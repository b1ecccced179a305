/*
 * Looks through the desktop's settings in turn until one says whether less motion is wanted; each
 * parser gives yes, no or nothing, and nothing passes the question on. The GNOME and GTK settings
 * say whether animations are on, so their parsers return the opposite. askForLessMotionAhead runs
 * the whole chain on its own thread and hands back a function that reads the one stored result.
 */
#include "backends/desktop/desktop_motion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <future>
#include <sstream>

#include "backends/desktop/desktop_program.h"
#include "platform/files.h"

namespace qw {

namespace {

std::string trimmed(std::string s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    // base() of the reverse search points just past the last non-space character, so the erase
    // takes only the trailing blanks.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value of `key` in `section` of an ini text; the last one counts, as the
// desktops read them.
std::optional<std::string> iniValue(const std::string& text, const std::string& section, const std::string& key) {
    std::istringstream in(text);
    std::string line, current;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // A lone "[" fails the second test, so the line has at least two characters and size() - 2
        // cannot wrap around.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find('=');
        if (current == section && eq != std::string::npos && trimmed(line.substr(0, eq)) == key)
            found = trimmed(line.substr(eq + 1));
    }
    return found;
}

// Nothing for a file that is missing or is not one (a FIFO would hold up the start).
std::string fileText(const std::string& path) { return readFile(path, FileKind::DesktopSetting).text; }

}  // namespace

MotionSources currentMotionSources() {
    MotionSources s;
    // A relative path counts as unset, and HOME is tried instead. With neither absolute,
    // configHome stays empty and no settings file is read.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') s.configHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/') s.configHome = std::string(home) + "/.config";
    return s;
}

std::optional<bool> lessMotionFromGsettings(const std::string& output) {
    const std::string v = trimmed(output);
    if (v == "false") return true;
    if (v == "true") return false;
    return std::nullopt;
}

std::optional<bool> lessMotionFromGtkIni(const std::string& text) {
    const auto v = iniValue(text, "Settings", "gtk-enable-animations");
    if (!v) return std::nullopt;
    const std::string s = lower(*v);
    if (s == "false" || s == "0") return true;
    if (s == "true" || s == "1") return false;
    return std::nullopt;
}

std::optional<bool> lessMotionFromKdeGlobals(const std::string& text) {
    const auto v = iniValue(text, "KDE", "AnimationDurationFactor");
    if (!v || v->empty()) return std::nullopt;
    char* end = nullptr;
    const double factor = std::strtod(v->c_str(), &end);
    // Trailing text such as "0.5x" is no answer. The negated comparison turns away NaN as well as
    // negatives; factor < 0 would let NaN through.
    if (*end != '\0' || !(factor >= 0)) return std::nullopt;
    return factor == 0;
}

bool desktopAsksForLessMotion(const MotionSources& sources) {
    if (!sources.gsettings.empty())
        if (const auto out = programOutput({sources.gsettings, "get", "org.gnome.desktop.interface", "enable-animations"},
                                           sources.secondsToWait))
            if (const auto v = lessMotionFromGsettings(*out)) return *v;
    // Without a folder the paths below would start at the file system's root.
    if (sources.configHome.empty()) return false;
    if (const auto v = lessMotionFromGtkIni(fileText(sources.configHome + "/gtk-3.0/settings.ini"))) return *v;
    if (const auto v = lessMotionFromGtkIni(fileText(sources.configHome + "/gtk-4.0/settings.ini"))) return *v;
    if (const auto v = lessMotionFromKdeGlobals(fileText(sources.configHome + "/kdeglobals"))) return *v;
    return false;
}

std::function<bool()> askForLessMotionAhead(MotionSources sources) {
    // A shared_future because get() on a plain future works only once, and std::function needs a
    // callable it can copy.
    std::shared_future<bool> answer =
        std::async(std::launch::async, [sources = std::move(sources)] { return desktopAsksForLessMotion(sources); })
            .share();
    return [answer] { return answer.get(); };
}

}  // namespace qw
