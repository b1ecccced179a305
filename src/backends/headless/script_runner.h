// Scripted play: runs the real game headless and executes a plain-text script
// of touches, waits and expectations, as a tester would play it.
// Exit codes: 0 every expectation held, 1 the first one failed, 2 the script
// could not be read (unknown command, bad argument), naming the line.
#pragma once

#include <string>

namespace qw {

struct ScriptOptions {
    std::string file;
    std::string dataDir;         // "" : a fresh empty data folder
    std::string screenshotsDir;  // "" : the current folder
    std::string assetsDir;       // "" : the source tree's assets
};

int runScript(const ScriptOptions& options);

}  // namespace qw
