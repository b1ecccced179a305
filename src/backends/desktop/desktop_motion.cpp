/*
 * Answers whether the desktop asks for less motion by trying sources in a fixed order: a settings
 * program's output, the GTK 3 and GTK 4 ini files, then the KDE globals. Each text goes through a
 * parser that says yes, no or nothing, and the first definite answer ends the search. When no
 * source answers, the result is false and motion stays on. Nothing is cached, so a call may start
 * a child process and wait for it.
 */
#include "backends/desktop/desktop_motion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace qw {

namespace {

std::string trimmed(std::string s) {
    // The unsigned char parameter keeps bytes above 127 from reaching isspace as negative values,
    // which is undefined.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    // The backward search's base() is the position just past the last non-space character.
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
        // One character can't be both brackets, so a match has at least two and the length below
        // can't wrap.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find('=');
        // Splits at the first '=', so a value may itself contain one; an empty value is still
        // found, as an empty string.
        if (current == section && eq != std::string::npos && trimmed(line.substr(0, eq)) == key)
            found = trimmed(line.substr(eq + 1));
    }
    return found;
}

// An unreadable file gives the same empty text as an empty one, in which the parsers find no key.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the program prints to stdout, or nothing when it cannot be started,
// fails or takes longer than `seconds`. The argument list is fixed here.
std::optional<std::string> programOutput(const std::string& program, double seconds) {
    std::array<int, 2> pipeFds{-1, -1};
    // Close-on-exec keeps both pipe ends out of the started program; the copy made on its stdout
    // lacks the flag and stays open.
    if (pipe2(pipeFds.data(), O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string prog = program, verb = "get", schema = "org.gnome.desktop.interface", key = "enable-animations";
    std::array<char*, 5> argv{prog.data(), verb.data(), schema.data(), key.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never report end of file.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string out;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Recomputed each round, so interrupted polls and output arriving in pieces share one
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        std::array<char, 256> buf{};
        const ssize_t n = read(pipeFds[0], buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf.data(), static_cast<size_t>(n));
        // Counted as a timeout so that the child is killed and its output dropped.
        if (out.size() > 4096) {  // no answer is this long
            timedOut = true;
            break;
        }
    }
    close(pipeFds[0]);
    // Must come before waitpid, which would otherwise wait on a child that is still running.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace

MotionSources currentMotionSources() {
    MotionSources s;
    // Only absolute paths count; with neither variable usable, configHome keeps its default.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') s.configHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/') s.configHome = std::string(home) + "/.config";
    return s;
}

// The setting says whether animations are on, so the answer is reversed: "false\n" is trimmed and
// gives true.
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
    // strtod turns an empty string into 0 with nothing left over, which would read as a request
    // for less motion.
    if (!v || v->empty()) return std::nullopt;
    char* end = nullptr;
    const double factor = std::strtod(v->c_str(), &end);
    // Trailing text, negatives and NaN give no answer; "0" gives true and "2" false.
    if (*end != '\0' || !(factor >= 0)) return std::nullopt;
    return factor == 0;
}

bool desktopAsksForLessMotion(const MotionSources& sources) {
    if (!sources.gsettings.empty())
        if (const auto out = programOutput(sources.gsettings, sources.secondsToWait))
            if (const auto v = lessMotionFromGsettings(*out)) return *v;
    // With an empty folder the paths below would start at the file system root.
    if (sources.configHome.empty()) return false;
    if (const auto v = lessMotionFromGtkIni(fileText(sources.configHome + "/gtk-3.0/settings.ini"))) return *v;
    if (const auto v = lessMotionFromGtkIni(fileText(sources.configHome + "/gtk-4.0/settings.ini"))) return *v;
    if (const auto v = lessMotionFromKdeGlobals(fileText(sources.configHome + "/kdeglobals"))) return *v;
    return false;
}

}  // namespace qw
