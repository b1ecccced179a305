// quizzlewick: the desktop game, or with --headless --play FILE the same game
// driven by a script on the headless runtime.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/desktop/desktop_app.h"
#include "backends/headless/script_runner.h"

namespace {

void usage() {
    std::puts(
        "Quizzlewick: 78 trick puzzles.\n"
        "\n"
        "usage: quizzlewick [--data-dir DIR]\n"
        "       quizzlewick --headless --play FILE [--data-dir DIR] [--screenshots DIR]\n"
        "\n"
        "options:\n"
        "  --data-dir DIR     where progress and settings are kept (default: the per-user data folder;\n"
        "                     headless: a fresh empty folder for each run)\n"
        "  --headless         run without a window, on a fixed 1/120 s clock, 1080 x 1920 screen\n"
        "  --play FILE        play FILE, a script of touches and expectations (needs --headless)\n"
        "  --screenshots DIR  where the script's screenshots go (default: the current folder)\n"
        "  --assets DIR       the game's assets folder (default: the one it was built with)\n"
        "  --frame-log FILE   desktop: write a line to FILE for every frame shown (for measuring)\n"
        "  --quit-after-first-frame  desktop: quit once the first screen is shown (for measuring)\n"
        "  --help             this text\n"
        "\n"
        "keys (desktop):\n"
        "  mouse              one finger; a touch screen gives real multi-touch\n"
        "  U                  turn the phone upside down and back (a banner shows while it is)\n"
        "  F12                save a screenshot into the data folder\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    qw::ScriptOptions script;
    qw::DesktopOptions desktop;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quizzlewick: %s needs a value (see --help)\n", a.c_str());
                std::exit(2);
            }
            out = argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--play") {
            value(script.file);
        } else if (a == "--data-dir") {
            value(script.dataDir);
            desktop.dataDir = script.dataDir;
        } else if (a == "--screenshots") {
            value(script.screenshotsDir);
        } else if (a == "--frame-log") {
            value(desktop.frameLog);
        } else if (a == "--quit-after-first-frame") {
            desktop.quitAfterFirstFrame = true;
        } else if (a == "--assets") {
            value(script.assetsDir);
            desktop.assetsDir = script.assetsDir;
        } else {
            std::fprintf(stderr, "quizzlewick: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (headless) {
        if (script.file.empty()) {
            std::fprintf(stderr, "quizzlewick: --headless needs --play FILE (see --help)\n");
            return 2;
        }
        return qw::runScript(script);
    }
    if (!script.file.empty()) {
        std::fprintf(stderr, "quizzlewick: --play runs headless; add --headless\n");
        return 2;
    }
    return qw::runDesktop(desktop);
}
