// Scripted play: runs the real game headless and executes a plain-text script
// of touches, waits and expectations, as a tester would play it.
// Exit codes: 0 every expectation held, 1 the first one failed, 2 the script
// could not be read (unknown command, bad argument), naming the line.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_runtime.h"
#include "backends/headless/script.h"

namespace qw {

struct ScriptOptions {
    std::string file;
    std::string dataDir;         // "" : a fresh empty data folder
    std::string screenshotsDir;  // "" : the current folder
    std::string assetsDir;       // "" : the source tree's assets
    bool adsOff = false;         // --ads off
    SimulatedAdSettings ads{};   // --ad-fill, --ad-latency
    // Settings given on the command line (key, value), stored before the game starts.
    std::vector<std::pair<std::string, std::string>> settings;
};

// The exit status of a script's `kill`, as a shell reports a game ended by
// kill -9.
inline constexpr int kKilledStatus = 137;

// Reads and plays options.file; failures go to stderr, `dump` to stdout.
int runScript(const ScriptOptions& options);
int runScript(const ScriptOptions& options, std::ostream& out, std::ostream& err);

// Plays parsed commands on a runtime that has not booted yet; the game boots
// at the first command that is not a preference. Tests use it to look at the
// runtime afterwards.
class ScriptRunner {
public:
    ScriptRunner(HeadlessRuntime& runtime, std::string file, std::string screenshotsDir, std::ostream& out);

    // 0 when every command ran and every expectation held; 1 at the first
    // that did not, with failure() saying "FILE:LINE: " and what and why.
    int run(const Script& script);
    const std::string& failure() const { return failure_; }
    bool booted() const { return booted_; }

private:
    bool execute(const ScriptCommand& c);
    bool boot();
    bool fail(const std::string& why);

    bool press(const std::string& name);
    bool type(const std::string& text);
    bool submit();
    bool drag(Vec2 from, Vec2 to, double seconds);
    bool expectText(const std::string& text, bool shown);
    bool expectPuzzle(int n);
    bool expectPrefInt(const std::string& key, int value);
    bool expectPrefString(const std::string& key, const std::string& value);
    bool screenshot(const std::string& name);
    bool adNetwork(const std::string& setting, double value);
    bool expectOpenedUrl(const std::string& url);
    bool expectShared(const std::string& subject, const std::string& text);
    bool expectEvent(const std::string& name, const std::string& parameter, int value);
    bool expectFile(const std::string& pattern);
    bool waitWithout(double seconds, const std::string& text, const std::string& other);
    bool expectInterstitials(int count);
    bool expectInterstitialsApart(double seconds);
    SimulatedAdNetwork* adsFor(const char* command);
    void dump();

    HeadlessRuntime& rt_;
    std::string file_;
    std::string screenshotsDir_;
    std::ostream& out_;
    const ScriptCommand* current_ = nullptr;
    std::string failure_;
    bool booted_ = false;
};

// What a key the game remembers reads as when it was never written.
int defaultPrefInt(const std::string& key);
std::string defaultPrefString(const std::string& key);

}  // namespace qw
