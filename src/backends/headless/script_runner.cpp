/*
 * Plays a parsed script against a headless game and stops at the first command that fails.
 * runScript reads and parses the file, builds the runtime, stores the caller's settings and hands
 * the commands to ScriptRunner::run, which passes them to execute one by one. The game starts
 * late, at the first command that is not a setup command, because preferences have to be stored
 * before it. Checks return false through fail, which keeps the message with its file and line in
 * failure_ for runScript to print. The result is 0 for a pass, 1 for a failed command or start, 2
 * for an unreadable script, 3 for a refused runtime.
 */
#include "backends/headless/script_runner.h"

#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string_view>

#include "backends/screen_query.h"
#include "engine/ui/events.h"
#include "game/game_manager.h"
#include "platform/files.h"
#include "platform/prefs_keys.h"

namespace qw {

namespace {

using Kind = ScriptCommand::Kind;

// Whether `text` is `pattern`, where each "*" stands for any run of
// characters (a link's other characters, "?" among them, are themselves).
bool matchesStars(std::string_view pattern, std::string_view text) {
    // Splits at the first star and recurses on what follows it. "a*c" against "abc" checks the
    // "a", then tries "c" against "bc" and against "c", which matches.
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == text;
    // A text shorter than the part before the star fails here too, so below this line `star` is at
    // most text.size() and the substr calls cannot throw.
    if (text.substr(0, star) != pattern.substr(0, star)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    // The bound includes text.size(), so a star may stand for nothing and a closing star matches:
    // "ab*" on "ab" tries the empty rest against the empty tail.
    for (size_t from = star; from <= text.size(); ++from)
        if (matchesStars(rest, text.substr(from))) return true;
    return false;
}

// A text as a script would write it, so a message can be pasted back.
std::string inQuotes(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        // Only quotes and backslashes get a backslash in front. A newline becomes the two
        // characters \n, which keeps a message on one line.
        if (c == '"' || c == '\\') r += '\\';
        if (c == '\n') r += "\\n";
        else r += c;
    }
    return r + "\"";
}

// For messages only: one decimal, and none for a whole number, so 2.345 gives "2.3" and 3.0 gives
// "3". Comparisons elsewhere use the unrounded values, so two numbers that print alike may still
// differ.
std::string number(double v) {
    std::ostringstream s;
    s << std::round(v * 10) / 10;
    return s.str();
}

std::string point(Vec2 p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }

// Items are quoted one by one, so a text with a comma in it still reads as one item, and an empty
// text shows as "" rather than vanishing.
std::string listOf(const std::vector<std::string>& items) {
    if (items.empty()) return "(none)";
    std::string r;
    for (const auto& s : items) r += (r.empty() ? "" : ", ") + inQuotes(s);
    return r;
}

// The text fields a player could type into now.
std::vector<InputField*> visibleFields(const Scene& scene) {
    std::vector<InputField*> fields;
    // Goes through the press targets instead of all fields, so a field that is not visible or not
    // interactable is left out. type relies on this to decide whether there is just one candidate.
    for (ObjectId id : visiblePressTargets(scene))
        if (auto* f = scene.getComponent<InputField>(id); f && isInteractable(f->gameObject())) fields.push_back(f);
    return fields;
}

// The scene keeps the focus as an id, and that object may have been switched off since. Such a
// field counts as no focus, so type and submit do not send text or Enter to it.
InputField* focusedField(const Scene& scene) {
    auto* f = scene.getComponent<InputField>(scene.focusedField);
    return f && f->gameObject().activeInHierarchy() ? f : nullptr;
}

}  // namespace

// The value expectPrefInt assumes for a key that is not stored. It has to agree with what the game
// itself falls back on, or a check on an untouched preference would give the wrong answer; keys
// not listed count as 0.
int defaultPrefInt(const std::string& key) {
    if (key == keys::kPuzzleNumber) return keys::kDefaultPuzzleNumber;
    if (key == keys::kHintKey) return keys::kDefaultHints;
    return 0;
}

// The same for string preferences. The switches are kept as words, "false" and "ON", not as
// numbers, and keys not listed count as the empty string.
std::string defaultPrefString(const std::string& key) {
    if (key == keys::kRateUsPressed) return "false";
    if (key == keys::kSoundIs || key == keys::kMusicIs || key == keys::kVibrationIs) return "ON";
    return "";
}

// Nothing starts here; run boots the game when a command first needs it. An empty screenshotsDir
// means the current folder.
ScriptRunner::ScriptRunner(HeadlessRuntime& runtime, std::string file, std::string screenshotsDir, std::ostream& out)
    : rt_(runtime), file_(std::move(file)), screenshotsDir_(std::move(screenshotsDir)), out_(out) {}

int ScriptRunner::run(const Script& script) {
    // Without a simulated network the pointer is null, and the run counts as one without ads.
    const ScriptCommand::Ads mode = rt_.simulatedAds() ? ScriptCommand::Ads::With : ScriptCommand::Ads::Without;
    for (const ScriptCommand& c : script.commands) {
        // A line for the other mode is passed over before anything else happens, so it cannot
        // start the game or fail.
        if (c.ads != ScriptCommand::Ads::Either && c.ads != mode) continue;
        // Set before boot, so that a failed start is reported on the line that caused it.
        current_ = &c;
        // Setup commands skip the boot, which lets several preferences be stored first. A failed
        // boot ends the run before the command is tried.
        if (!isSetupCommand(c.kind) && !booted_ && !boot()) return 1;
        if (!execute(c)) return 1;
    }
    // With no current command, a failure in the boot below is reported as "FILE:end:" instead of
    // on the last line played. It also leaves no pointer into the script after the run.
    current_ = nullptr;
    // A script of preferences alone still starts the game, so it cannot pass unplayed.
    if (!booted_ && !boot()) return 1;
    return 0;
}

// The return value is false in every case, so a check can write `return fail(...)`. A later call
// replaces the message, so callers have to stop after the first.
bool ScriptRunner::fail(const std::string& why) {
    failure_ = file_ + ":" + (current_ ? std::to_string(current_->line) : std::string("end")) + ": " + why;
    return false;
}

bool ScriptRunner::boot() {
    // Set before the attempt, so booted_ says that a start was tried, not that it worked. run
    // gives up when boot returns false.
    booted_ = true;
    if (std::string error = rt_.boot(); !error.empty()) return fail("the game could not start: " + error);
    return true;
}

// Numbers are read by index with no check on their count, so the parser must fill in the optional
// ones as well: a drag needs five numbers even when its SECONDS is not written, and a clock needs
// three.
bool ScriptRunner::execute(const ScriptCommand& c) {
    const auto& n = c.numbers;
    switch (c.kind) {
        case Kind::PrefInt:
            // Setup commands do not boot the game, so this triggers only when an earlier command
            // already did. The preference is refused rather than stored behind the back of a
            // running game.
            if (booted_) return fail("pref-int after the game started");
            rt_.prefs().setInt(c.name, c.value);
            return true;
        case Kind::PrefString:
            if (booted_) return fail("pref-string after the game started");
            rt_.prefs().setString(c.name, c.text);
            return true;
        case Kind::Clock:
            rt_.system().setLocalTime(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]));
            return true;
        case Kind::Wait:
            rt_.advance(n[0]);
            return true;
        case Kind::Tap:
            rt_.tap({static_cast<float>(n[0]), static_cast<float>(n[1])});
            return true;
        case Kind::Drag:
            // The fifth number is the duration in seconds, which drag turns into a count of
            // frames.
            return drag({static_cast<float>(n[0]), static_cast<float>(n[1])},
                        {static_cast<float>(n[2]), static_cast<float>(n[3])}, n[4]);
        case Kind::Press: return press(c.name);
        case Kind::Type: return type(c.name);
        case Kind::Submit: return submit();
        case Kind::Tilt:
            rt_.tilt({static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])});
            return true;
        case Kind::Key: {
            if (c.name == "Escape" || c.name == "Back") {  // a phone's Back key does what Escape does
                // Only sets a flag on the next input and plays no frame itself, unlike type and
                // submit below.
                rt_.engine().nextInput().back = true;
                return true;
            }
            // U turns the phone over from whichever way up it is now.
            const bool upsideDown = rt_.engine().nextInput().acceleration.y > 0;
            // Every name other than Escape and Back ends up here, so the parser has to let through
            // only the names meant. An acceleration of exactly 0 in y counts as upright and goes
            // to 1.
            rt_.tilt({0, upsideDown ? -1.f : 1.f, 0});
            return true;
        }
        case Kind::ExpectText: return expectText(c.name, true);
        case Kind::ExpectNoText: return expectText(c.name, false);
        case Kind::ExpectPuzzle: return expectPuzzle(c.value);
        case Kind::ExpectPrefInt: return expectPrefInt(c.name, c.value);
        case Kind::ExpectPrefString: return expectPrefString(c.name, c.text);
        case Kind::Screenshot: return screenshot(c.name);
        case Kind::Dump: dump(); return true;
        case Kind::AdNetwork: return adNetwork(c.name, n[0]);
        case Kind::ExpectOpenedUrl: return expectOpenedUrl(c.name);
        case Kind::ExpectShared: return expectShared(c.name, c.text);
        case Kind::ExpectEvent: return expectEvent(c.name, c.text, c.value);
        case Kind::ExpectFile: return expectFile(c.name);
        case Kind::Kill:
            // As kill -9 ends a game: nothing of the game runs after it, no
            // destructor, no close of the store; what it kept must be on disk.
            out_.flush();
            // Does not return, so run reports no result. The flush has to come first, because
            // _Exit runs no destructor that would write out what the stream still holds.
            std::_Exit(kKilledStatus);
        case Kind::WaitWithout: return waitWithout(n[0], c.name, c.text);
        case Kind::ExpectInterstitials: return expectInterstitials(c.value);
        case Kind::ExpectInterstitialsApart: return expectInterstitialsApart(n[0]);
    }
    // Reached only by a kind without a case above. The switch has no default label, so a compiler
    // that checks switches over enums can point out a new Kind left out here.
    return fail("unhandled command");
}

bool ScriptRunner::drag(Vec2 from, Vec2 to, double seconds) {
    // At least one step, so a drag of 0 seconds still moves to its end and the division below is
    // never by zero. With a frame of 1/60 s, 0.5 s would give 30 steps; the press and the release
    // add a frame each.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / HeadlessRuntime::kFrame)));
    rt_.down(0, from);
    rt_.frames(1);
    // Starts at 1 because the press has already been at `from`. With 4 steps t is 0.25, 0.5, 0.75
    // and 1, so the last move lands on `to` before the release.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        rt_.move(0, from + (to - from) * t);
        rt_.frames(1);
    }
    rt_.up(0, to);
    rt_.frames(1);
    return true;
}

// Finds the element by name, then makes sure a tap at its centre would reach it, and only then
// taps. A button that is off the screen or under a panel fails the script instead of the tap
// landing on something else.
bool ScriptRunner::press(const std::string& name) {
    Scene& scene = rt_.scene();
    const ObjectId target = findPressable(scene, name);
    if (target.isNone()) {
        // Sorts the visible targets to explain the failure: the interactable ones are offered as
        // names that would work, and a disabled one with the wanted name changes the message.
        bool seenDisabled = false;
        std::vector<std::string> pressable;
        for (ObjectId id : visiblePressTargets(scene)) {
            const GameObject& o = *scene.get(id);
            if (isInteractable(o)) pressable.push_back(accessibleName(o));
            else seenDisabled = seenDisabled || accessibleName(o) == name;
        }
        std::string why = "press " + inQuotes(name) + ": ";
        why += seenDisabled ? "it is visible but not interactable" : "no visible element has that name";
        return fail(why + "; pressable: " + listOf(pressable));
    }
    const Vec2 centre = screenRect(scene, *scene.get(target)).centre();
    const float w = static_cast<float>(HeadlessRuntime::kWidth), h = static_cast<float>(HeadlessRuntime::kHeight);
    // The edges count as on the screen: a centre at exactly x = w passes, one beyond it fails.
    if (centre.x < 0 || centre.y < 0 || centre.x > w || centre.y > h)
        return fail("press " + inQuotes(name) + ": its centre " + point(centre) + " is off the screen");
    // Compares the object that would handle the press, not the one that was hit, so a hit on
    // another object still counts when its press goes to the target.
    const ObjectId handler = pressHandlerFor(scene, uiHit(scene, centre));
    if (handler != target) {
        const GameObject* cover = scene.get(handler);
        std::string what = cover ? cover->path() : std::string("nothing");
        if (cover && isPressTarget(*cover)) what += " (" + inQuotes(accessibleName(*cover)) + ")";
        return fail("press " + inQuotes(name) + ": its centre " + point(centre) + " is covered by " + what);
    }
    rt_.tap(centre);
    return true;
}

bool ScriptRunner::type(const std::string& text) {
    Scene& scene = rt_.scene();
    // A field that already has focus takes the text as it is; the search and the cover check below
    // are only for when none has.
    if (!focusedField(scene)) {
        const auto fields = visibleFields(scene);
        // Focus is given without being asked only when there is a single candidate. With none or
        // several the script fails, as picking one would be a guess.
        if (fields.size() != 1) {
            std::vector<std::string> names;
            for (auto* f : fields) names.push_back(accessibleName(f->gameObject()));
            return fail("type " + inQuotes(text) + ": no text field has focus and there " +
                        (fields.empty() ? std::string("is no visible one") : "are several: " + listOf(names)));
        }
        // A player taps the field first: one under a panel cannot be reached.
        const GameObject& field = fields[0]->gameObject();
        const Vec2 centre = screenRect(scene, field).centre();
        const ObjectId handler = pressHandlerFor(scene, uiHit(scene, centre));
        if (handler != field.id()) {
            const GameObject* cover = scene.get(handler);
            return fail("type " + inQuotes(text) + ": no text field has focus and the one on screen, " +
                        inQuotes(accessibleName(field)) + ", is covered by " + (cover ? cover->path() : "nothing"));
        }
        // Sets the focus directly and sends no tap. It must come before rt_.type, which is given
        // only the text and not the field.
        fields[0]->focus();
    }
    rt_.type(text);
    // One frame, so the game has handled the text before the next command looks at the screen.
    rt_.frames(1);
    return true;
}

bool ScriptRunner::submit() {
    if (!focusedField(rt_.scene())) return fail("submit: no text field has focus (type or press one first)");
    rt_.enter();
    rt_.frames(1);
    return true;
}

bool ScriptRunner::expectText(const std::string& text, bool shown) {
    const auto texts = visibleTexts(rt_.scene());
    // Compares the whole text, with no wildcards: "Level" does not match a label that reads "Level
    // 3". Both expect-text and expect-no-text use this search.
    const auto hit = std::find_if(texts.begin(), texts.end(), [&](const ShownText& t) { return t.text == text; });
    if (shown && hit == texts.end()) {
        std::vector<std::string> all;
        for (const auto& t : texts) all.push_back(t.text);
        return fail("expected the text " + inQuotes(text) + " on screen; visible texts: " + listOf(all));
    }
    if (!shown && hit != texts.end()) {
        const GameObject* o = rt_.scene().get(hit->object);
        return fail("expected no text " + inQuotes(text) + " on screen, but " + (o ? o->path() : "?") + " shows it at " +
                    point(screenRect(rt_.scene(), *o).centre()));
    }
    return true;
}

bool ScriptRunner::expectPuzzle(int n) {
    // Null when the scene has no game manager, which is reported as a failure of its own rather
    // than as a wrong number.
    const GameManager* gm = GameManager::instance;
    if (!gm) return fail("expected puzzle " + std::to_string(n) + "; the scene has no game manager");
    if (gm->loadedPuzzleNumber() == n) return true;
    // A loaded number of 0 means that no puzzle is loaded.
    std::string found = gm->loadedPuzzleNumber() ? "puzzle " + std::to_string(gm->loadedPuzzleNumber()) : "none loaded";
    // Tells a puzzle that is merely late, where a longer wait may help, from a wrong one.
    if (gm->isLoading()) found += " (a puzzle is still loading)";
    return fail("expected puzzle " + std::to_string(n) + ", found " + found);
}

bool ScriptRunner::expectPrefInt(const std::string& key, int value) {
    PreferenceStore& prefs = rt_.prefs();
    // A key that is not stored is compared by its default, so a check can pass before the game has
    // written anything. On failure the message says whether the value was stored or assumed.
    const int found = prefs.getInt(key, defaultPrefInt(key));
    if (found == value) return true;
    return fail("expected " + key + " = " + std::to_string(value) + ", found " + std::to_string(found) +
                (prefs.hasKey(key) ? "" : " (not stored: the default)"));
}

bool ScriptRunner::expectPrefString(const std::string& key, const std::string& value) {
    PreferenceStore& prefs = rt_.prefs();
    const std::string found = prefs.getString(key, defaultPrefString(key));
    if (found == value) return true;
    return fail("expected " + key + " = " + inQuotes(value) + ", found " + inQuotes(found) +
                (prefs.hasKey(key) ? "" : " (not stored: the default)"));
}

bool ScriptRunner::screenshot(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = screenshotsDir_.empty() ? fs::current_path() : fs::path(screenshotsDir_);
    std::error_code ec;
    // An error here is not looked at, and with `ec` passed it does not throw. If the folder cannot
    // be made, the write below fails and reports the path.
    fs::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    if (!rt_.screenshot(path)) return fail("screenshot " + name + ": could not write " + path);
    return true;
}

bool ScriptRunner::adNetwork(const std::string& setting, double value) {
    SimulatedAdNetwork* ads = rt_.simulatedAds();
    if (!ads) return fail("ad-network " + setting + ": this run has the ad network off (--ads off)");
    // Any setting but "fill" is taken as the latency, so the parser has to refuse other words.
    if (setting == "fill") ads->setFillRate(value);
    else ads->setLatency(value);
    return true;
}

// Records the failure itself when there is no network, so callers only return false on null and
// must not call fail again.
SimulatedAdNetwork* ScriptRunner::adsFor(const char* command) {
    SimulatedAdNetwork* ads = rt_.simulatedAds();
    if (!ads) fail(std::string(command) + ": this run has the ad network off (--ads off)");
    return ads;
}

bool ScriptRunner::waitWithout(double seconds, const std::string& text, const std::string& other) {
    // Looked at before the first frame and after each one, as wait plays them.
    const int frames = static_cast<int>(std::ceil(seconds / HeadlessRuntime::kFrame - 1e-6));
    const double start = rt_.scene().time();
    // Looks once more than it plays: with 2 frames it checks at i = 0, 1 and 2 and advances in
    // between. The loop ends on equality, so `frames` must not be negative.
    for (int i = 0;; ++i) {
        const auto texts = visibleTexts(rt_.scene());
        auto find = [&](const std::string& t) {
            return std::find_if(texts.begin(), texts.end(), [&](const ShownText& s) { return s.text == t; });
        };
        const auto hit = find(text);
        // With a second text, both must be on screen in the same look; either one alone is
        // allowed. With none, the first text is enough to fail.
        const bool both = hit != texts.end() && (other.empty() || find(other) != texts.end());
        if (both) {
            const GameObject* o = rt_.scene().get(hit->object);
            std::string what = inQuotes(text) + " showed";
            if (!other.empty()) what += " together with " + inQuotes(other);
            return fail("wait-without: " + what + " " + number(rt_.scene().time() - start) +
                        " s into the wait (at " + number(rt_.scene().time()) + " s, " + (o ? o->path() : "?") + ")");
        }
        if (i == frames) return true;
        rt_.frames(1);
    }
}

bool ScriptRunner::expectInterstitials(int count) {
    SimulatedAdNetwork* ads = adsFor("expect-interstitials");
    if (!ads) return false;
    std::vector<std::string> seen;
    // Video ads are left out, and an interstitial counts as soon as it is in the list, closed or
    // not. The count has to match exactly, so one too many fails as well.
    for (const auto& a : ads->shown())
        if (!a.video) seen.push_back(number(a.opened) + " s");
    if (static_cast<int>(seen.size()) == count) return true;
    return fail("expected " + std::to_string(count) + " interstitials shown, found " + std::to_string(seen.size()) +
                ", opened at: " + listOf(seen));
}

// Measures from the closing of one interstitial to the opening of the next, in the order of the
// list. With fewer than two there is no gap to measure and the check passes.
bool ScriptRunner::expectInterstitialsApart(double seconds) {
    SimulatedAdNetwork* ads = adsFor("expect-interstitials-apart");
    if (!ads) return false;
    const SimulatedAdNetwork::ShownAd* before = nullptr;
    for (const auto& a : ads->shown()) {
        if (a.video) continue;
        if (before) {
            // A negative closing time means the ad is still up. This has to be tested before the
            // subtraction, which would otherwise give a meaningless gap. The last ad may still be
            // open, as none follows it.
            if (before->closed < 0)
                return fail("an interstitial opened at " + number(a.opened) + " s while the one opened at " +
                            number(before->opened) + " s was still up");
            // The margin forgives rounding in the times. With 60 seconds asked for, an ad closed
            // at 40 and the next opened at 99.5 are 59.5 apart and fail.
            if (a.opened - before->closed < seconds - 1e-6)
                return fail("interstitials " + number(a.opened - before->closed) + " s apart, expected at least " +
                            number(seconds) + ": one closed at " + number(before->closed) + " s, the next opened at " +
                            number(a.opened) + " s");
        }
        before = &a;
    }
    return true;
}

bool ScriptRunner::expectOpenedUrl(const std::string& url) {
    const auto& opened = rt_.system().openedUrls;
    // Looks through all the links recorded, not just the latest, so an earlier one can satisfy the
    // check. Only the script's side may hold stars.
    if (std::any_of(opened.begin(), opened.end(), [&](const std::string& o) { return matchesStars(url, o); })) return true;
    return fail("expected the link " + inQuotes(url) + " opened; opened: " + listOf(opened));
}

bool ScriptRunner::expectShared(const std::string& subject, const std::string& text) {
    std::vector<std::string> seen;
    for (const SharePayload& p : rt_.share().shared) {
        // The subject and the text must match in the same share. The file is not compared, but the
        // message lists it.
        if (p.subject == subject && p.text == text) return true;
        seen.push_back(p.subject + " / " + p.text + " / " + p.file);
    }
    return fail("expected a share with the subject " + inQuotes(subject) + " and the text " + inQuotes(text) +
                "; shared (subject / text / file): " + listOf(seen));
}

bool ScriptRunner::expectEvent(const std::string& name, const std::string& parameter, int value) {
    std::vector<std::string> seen;
    for (const auto& e : rt_.analytics().events) {
        // Without a parameter the name alone decides and the value is ignored. With one, the name,
        // parameter and value must all belong to the same event.
        if (e.name == name && (parameter.empty() || (e.parameter == parameter && e.value == value))) return true;
        seen.push_back(e.parameter.empty() ? e.name : e.name + " " + e.parameter + "=" + std::to_string(e.value));
    }
    std::string what = inQuotes(name);
    if (!parameter.empty()) what += " with " + parameter + " = " + std::to_string(value);
    return fail("expected the analytics event " + what + "; logged: " + listOf(seen));
}

bool ScriptRunner::expectFile(const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    // Looks only at the folder itself, not below it. If it cannot be opened, `ec` takes the error,
    // the loop does not run and the message lists "(none)".
    for (const auto& entry : std::filesystem::directory_iterator(rt_.dataDir(), ec)) {
        const std::string name = entry.path().filename().string();
        // fnmatch follows shell rules, so besides the star, "?" and "[...]" are special here,
        // unlike in matchesStars. A folder with a fitting name does not count, though the message
        // lists it.
        if (entry.is_regular_file(ec) && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        names.push_back(name);
    }
    // Folder order is unspecified, so sorting keeps the message the same from run to run.
    std::sort(names.begin(), names.end());
    return fail("expected a file " + inQuotes(pattern) + " in the data folder; it holds: " + listOf(names));
}

void ScriptRunner::dump() {
    Scene& scene = rt_.scene();
    out_ << file_ << ":" << (current_ ? current_->line : 0) << ": dump at " << number(scene.time()) << " s\n";
    walkInDrawOrder(scene, [&](GameObject& o) {
        if (!isVisible(scene, o)) return true;
        std::string kind, name;
        // The first kind that fits wins, so a button that also carries an image is printed once,
        // as a button. Labels and images must be enabled as well; objects with none of the four
        // are not printed.
        if (o.get<Button>()) kind = "button", name = accessibleName(o);
        else if (auto* f = o.get<InputField>()) kind = "field", name = accessibleName(o) + " = " + inQuotes(f->text);
        else if (auto* l = o.get<Label>(); l && l->enabled) kind = "label", name = l->text;
        else if (auto* i = o.get<Image>(); i && i->enabled) {
            // Emoji and pictures name themselves: the gallery's lock, the hint bulb.
            const Sprite& sprite = i->activeSprite();
            kind = "image", name = sprite.kind == Sprite::Kind::Emoji ? sprite.emoji
                                   : sprite.kind == Sprite::Kind::Png ? sprite.file : "";
        }
        else return true;
        const ScreenRect r = screenRect(scene, o);
        // Prints the corner and then the size, not two corners: x from 10 to 110 and y from 20 to
        // 60 reads "[10, 20, 100 x 40]".
        out_ << "  " << kind << " " << inQuotes(name) << " [" << number(r.x0) << ", " << number(r.y0) << ", "
             << number(r.x1 - r.x0) << " x " << number(r.y1 - r.y0) << "]"
             << (isPressTarget(o) ? (isInteractable(o) ? " interactable" : " not interactable") : "") << "  "
             << o.path() << "\n";
        return true;
    });
}

int runScript(const ScriptOptions& options, std::ostream& out, std::ostream& err) {
    const FileText text = readFile(options.file, FileKind::Script);
    if (!text) {
        // A missing file needs no further reason. For the next two errors `why` is worded to
        // follow "it", so the word is put in front; other reasons stand alone.
        err << options.file << ": the script cannot be read"
            << (text.error == FileError::Missing                                         ? std::string()
                : text.error == FileError::NotRegular || text.error == FileError::TooLarge ? " (it " + text.why + ")"
                                                                                           : " (" + text.why + ")")
            << "\n";
        return 2;
    }
    const Script script = parseScript(text.text);
    if (!script.ok()) {
        err << options.file << ":" << script.errorLine << ": " << script.error << "\n";
        return 2;
    }
    HeadlessOptions ho;
    ho.assetsDir = options.assetsDir;
    ho.dataDir = options.dataDir;
    ho.adsOff = options.adsOff;
    ho.ads = options.ads;
    HeadlessRuntime rt(ho);
    // Has to be asked before the runtime is used. A refusal gets its own status, so a caller can
    // tell it from a script that failed.
    if (!rt.refusal().empty()) {
        err << "quizzlewick: " << rt.refusal() << "\n";
        return 3;
    }
    // Stored before the script runs, so a pref-string line for the same key replaces the setting
    // given here.
    for (const auto& [key, value] : options.settings) rt.prefs().setString(key, value);
    ScriptRunner runner(rt, options.file, options.screenshotsDir, out);
    const int code = runner.run(script);
    // The failure goes to `err` while dumps go to `out`, so the two can be kept apart.
    if (code != 0) err << runner.failure() << "\n";
    return code;
}

int runScript(const ScriptOptions& options) { return runScript(options, std::cout, std::cerr); }

}  // namespace qw
