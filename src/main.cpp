// quizzlewick: the desktop game, or with --headless --play FILE the same game
// driven by a script on the headless runtime.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "backends/desktop/desktop_app.h"
#include "backends/assets_dir.h"
#include "backends/sdl/app_icon.h"
#include "backends/headless/script_runner.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#ifdef __EMSCRIPTEN__
#include "backends/web/web_app.h"
#else
#include <iostream>

#include "backends/desktop/progress_transfer.h"
#include "backends/headless/content_check.h"
#include "backends/sdl/sdl_system.h"
#endif

namespace {

void usage() {
    std::printf("Quizzlewick: %zu trick puzzles.\n\n", qw::puzzleCatalog().size());
    // puts prints the text as it stands, so a percent sign added to the help needs no doubling;
    // only the count above goes through printf.
    std::puts(
        "usage: quizzlewick [--data-dir DIR] [--ads simulated|off] [--ad-fill RATE] [--ad-latency SECONDS]\n"
        "                   [--text-size SIZE] [--reduce-motion on|off] [--watch] [--puzzle N]\n"
        "       quizzlewick --headless --play FILE [--data-dir DIR] [--screenshots DIR] [--ads ...]\n"
        "       quizzlewick --check-content [--assets DIR]\n"
        "\n"
        "options:\n"
        "  --data-dir DIR     where progress and settings are kept (default: the per-user data folder;\n"
        "                     headless: a fresh empty folder for each run)\n"
        "  --headless         run without a window, on a fixed 1/120 s clock, 1080 x 1920 screen\n"
        "  --play FILE        play FILE, a script of touches and expectations (needs --headless)\n"
        "  --screenshots DIR  where the script's screenshots go (default: the current folder)\n"
        "  --assets DIR       the game's assets folder (default: the installed one, else the one it was built with)\n"
        "  --frame-log FILE   desktop: a line in FILE for every frame shown, with the time (for measuring)\n"
        "  --watch            desktop: a template the screen uses, saved on disk, shows at once (for puzzle\n"
        "                     authors; see docs/puzzles.md); one that does not load shows what is wrong\n"
        "  --puzzle N         desktop: start on puzzle N, unlocked, as if the player had gone there (kept\n"
        "                     in the data folder: an author uses one of their own, --data-dir DIR)\n"
        "  --check-content    load every puzzle headless and print one line per problem in the content\n"
        "                     (file, place in the file, what); exit 0 when there is none\n"
        "  --quit-after-first-frame  desktop: quit once the first screen is shown (for measuring)\n"
        "  --ads simulated|off  the ad network: simulated, a test network inside the game (default),\n"
        "                     or off, where no ad ever loads\n"
        "  --ad-fill RATE     share of the simulated network's loads that bring an ad, 0..1 (default 1)\n"
        "  --ad-latency SECONDS  game time from an ad load to its answer (default 0.5)\n"
        "  --text-size normal|large|largest  the text size, kept for later runs as the menu keeps it\n"
        "  --reduce-motion on|off  no flips, celebration or pop-ins (on); kept for later runs\n"
        "  --export-progress FILE  write this data folder's progress code to FILE, for another phone or computer\n"
        "  --import-progress FILE  replace this data folder's progress with the code in FILE, once you type yes;\n"
        "                     the progress it replaces is kept aside\n"
        "  --undo-import      bring back the progress the last import replaced (once)\n"
        "  --write-icon FILE  write the game's icon (256 x 256 PNG) to FILE and quit (for packaging)\n"
        "  --help             this text\n"
        "\n"
        "keys (desktop):\n"
        "  mouse              one finger; a touch screen gives real multi-touch\n"
        "  U                  turn the phone upside down and back (a banner shows while it is)\n"
        "  Escape             close the topmost panel (a phone's Back key does the same)\n"
        "  F12                save a screenshot into the data folder and share it (the outbox folder)\n");
}

// A number in [min, max], or nothing.
std::optional<double> numberIn(const std::string& text, double min, double max) {
    // strtod leaves end at the first character it could not use, so text after the number is
    // refused: "0.5s" stops at the "s". Empty text needs its own test, because end then already
    // points at the terminator and v is 0, which could pass for a number.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The range test is a negated "inside" so that "nan", which strtod accepts, is refused too:
    // comparisons with it are false.
    if (text.empty() || *end != '\0' || !(v >= min && v <= max)) return std::nullopt;
    return v;
}

}  // namespace

// Reads the whole command line first, then picks one thing to run: moving progress, the content
// check, a headless script or the game itself. --help and --write-icon act as soon as they are
// met, so options after them are not read. A refused command line ends with status 2; the run
// chosen gives its own status.
int main(int argc, char** argv) {
    bool headless = false;
    // Both sets are filled as the options are read, since --headless may come after options it
    // affects; what both kinds of run use is stored in each.
    qw::ScriptOptions script;
    qw::DesktopOptions desktop;
    std::string exportFile, importFile;
    bool undo = false;
    bool checkContent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Puts the next argument in out and moves i past it, so the loop does not read the value
        // as an option. Whatever follows is taken, even with dashes in front: "--play --headless"
        // names a script called --headless. The lambda cannot return from main, hence the exit.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quizzlewick: %s needs a value (see --help)\n", a.c_str());
                std::exit(2);
            }
            out = argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage();
            std::printf("\nassets folder in use by default: %s\n", qw::defaultAssetsDir().c_str());
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--play") {
            value(script.file);
        } else if (a == "--data-dir") {
            value(script.dataDir);
            // Empty would mean the player's own folder (or a fresh one, headless):
            // never what a script whose variable went unset meant.
            if (script.dataDir.empty()) {
                std::fprintf(stderr, "quizzlewick: --data-dir needs a folder name, not an empty one\n");
                return 2;
            }
            desktop.dataDir = script.dataDir;
        } else if (a == "--screenshots") {
            value(script.screenshotsDir);
        } else if (a == "--write-icon") {
            std::string file;
            value(file);
            qw::Log log;
            // Only an --assets given earlier on the line counts here, because this returns before
            // the rest is read.
            return qw::writeAppIcon(log, desktop.assetsDir.empty() ? qw::defaultAssetsDir() : desktop.assetsDir, 256, file)
                       ? 0
                       : 1;
        } else if (a == "--frame-log") {
            value(desktop.frameLog);
        } else if (a == "--quit-after-first-frame") {
            desktop.quitAfterFirstFrame = true;
        } else if (a == "--ads") {
            std::string which;
            value(which);
            if (which != "simulated" && which != "off") {
                std::fprintf(stderr, "quizzlewick: --ads takes simulated or off, not %s\n", which.c_str());
                return 2;
            }
            // The comparison is done first and its result goes to both: "off" makes both true,
            // "simulated" sets both back to false, so the last --ads wins.
            script.adsOff = desktop.adsOff = which == "off";
        } else if (a == "--ad-fill" || a == "--ad-latency") {
            std::string text;
            value(text);
            const bool fill = a == "--ad-fill";
            // The upper bound follows the option: 1.5 is refused as a share of loads but accepted
            // as seconds of latency. The bounds themselves are allowed.
            const auto v = numberIn(text, 0, fill ? 1 : 60);
            if (!v) {
                std::fprintf(stderr, "quizzlewick: %s takes a number from 0 to %s, not %s\n", a.c_str(),
                             fill ? "1" : "60", text.c_str());
                return 2;
            }
            (fill ? script.ads.fillRate : script.ads.latency) = *v;
            // Copies the whole struct, so a rate and a latency both reach the desktop options, in
            // whichever order they were given.
            desktop.ads = script.ads;
        } else if (a == "--text-size" || a == "--reduce-motion") {
            // The menu's own settings, stored under the menu's keys and values.
            std::string which;
            value(which);
            const bool size = a == "--text-size";
            const bool known = size ? which == "normal" || which == "large" || which == "largest"
                                    : which == "on" || which == "off";
            if (!known) {
                std::fprintf(stderr, "quizzlewick: %s takes %s, not %s\n", a.c_str(),
                             size ? "normal, large or largest" : "on or off", which.c_str());
                return 2;
            }
            // Sizes are stored as typed, but on and off become ON and OFF: reduceMotion() matches
            // those capitals exactly, and a stored "on" would count as no choice and leave the
            // answer to the platform.
            const std::string stored = size ? which : which == "on" ? "ON" : "OFF";
            script.settings.emplace_back(size ? qw::keys::kTextSize : qw::keys::kReduceMotion, stored);
            desktop.settings = script.settings;
        } else if (a == "--export-progress" || a == "--import-progress") {
            // A reference, so the value lands in exportFile or importFile itself; which of them is
            // non-empty later decides what is run.
            std::string& file = a == "--export-progress" ? exportFile : importFile;
            value(file);
            // An empty name would read as the flag not given, and the game
            // would start instead of saying what went wrong.
            if (file.empty()) {
                std::fprintf(stderr, "quizzlewick: %s needs a file name, not an empty one\n", a.c_str());
                return 2;
            }
        } else if (a == "--watch") {
            desktop.watch = true;
        } else if (a == "--puzzle") {
            std::string text;
            value(text);
            const auto n = numberIn(text, 1, static_cast<double>(qw::puzzleCatalog().size()));
            // numberIn has already held the value to the catalog's range, so the cast to int fits.
            // Comparing back refuses fractions: 2.5 becomes 2 and differs, while 3.0 passes as 3.
            if (!n || *n != static_cast<int>(*n)) {
                std::fprintf(stderr, "quizzlewick: --puzzle takes a puzzle number from 1 to %zu, not %s\n",
                             qw::puzzleCatalog().size(), text.c_str());
                return 2;
            }
            // At least 1 by now, so the test of desktop.puzzle against headless below sees it as
            // given.
            desktop.puzzle = static_cast<int>(*n);
        } else if (a == "--check-content") {
            checkContent = true;
        } else if (a == "--undo-import") {
            undo = true;
        } else if (a == "--assets") {
            value(script.assetsDir);
            desktop.assetsDir = script.assetsDir;
        } else {
            std::fprintf(stderr, "quizzlewick: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
#ifndef __EMSCRIPTEN__
    if (!exportFile.empty() || !importFile.empty() || undo) {
        // Each term counts as 0 or 1, so the sum is the number of requests: export with import
        // makes 2 and is refused, undo alone makes 1 and goes on.
        if (headless || (!exportFile.empty() + !importFile.empty() + undo) > 1) {
            std::fprintf(stderr, "quizzlewick: --export-progress, --import-progress and --undo-import go alone\n");
            return 2;
        }
        // An empty --data-dir was refused above, so an empty name here means none was given, and
        // the per-user folder is used.
        const std::string dir = desktop.dataDir.empty() ? qw::sdlPrefPath("Quizzlewick", "quizzlewick") : desktop.dataDir;
        if (!exportFile.empty()) return qw::exportProgress(dir, exportFile, std::cout, std::cerr);
        if (!importFile.empty()) return qw::importProgress(dir, importFile, std::cin, std::cout, std::cerr);
        // Undo needs no test of its own: one of the three was asked for, and the other two have
        // returned.
        return qw::undoImport(dir, std::cout, std::cerr);
    }
#else
    // The page has no command line of its own; these come only from a desktop.
    if (!exportFile.empty() || !importFile.empty() || undo) {
        std::fprintf(stderr, "quizzlewick: moving progress by file needs the desktop game\n");
        return 2;
    }
#endif
    if (checkContent) {
        if (headless || !script.file.empty() || desktop.watch) {
            std::fprintf(stderr, "quizzlewick: --check-content goes alone (with --assets DIR at most)\n");
            return 2;
        }
#ifndef __EMSCRIPTEN__
        return qw::runContentCheck(script.assetsDir.empty() ? qw::defaultAssetsDir() : script.assetsDir, std::cout);
#else
        std::fprintf(stderr, "quizzlewick: the content check runs on the desktop build\n");
        return 2;
#endif
    }
    // Both values are stored only in the desktop options, which runScript is not given, so a
    // headless run would drop them without a word.
    if ((desktop.watch || desktop.puzzle) && headless) {
        std::fprintf(stderr, "quizzlewick: --watch and --puzzle are for the desktop window (a script sets PuzzleNumber)\n");
        return 2;
    }
    if (headless) {
        if (script.file.empty()) {
            std::fprintf(stderr, "quizzlewick: --headless needs --play FILE (see --help)\n");
            return 2;
        }
        return qw::runScript(script);
    }
    // Reached only without --headless, where the script would go unread and the game would open as
    // if none had been named.
    if (!script.file.empty()) {
        std::fprintf(stderr, "quizzlewick: --play runs headless; add --headless\n");
        return 2;
    }
#ifdef __EMSCRIPTEN__
    // Passed by position, so the order must match the type runWeb takes. The frame log, --watch,
    // --puzzle and quitting after the first frame are not handed over.
    return qw::runWeb({desktop.dataDir, desktop.assetsDir, desktop.adsOff, desktop.ads, desktop.settings});
#else
    return qw::runDesktop(desktop);
#endif
}
