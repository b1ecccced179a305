/*
 * Reads the settings file into a GameSettings that starts out with its defaults, and overwrites a
 * field only after the entry has passed its check. A file that cannot be read or parsed, or whose
 * top level is no object, returns those defaults at once; after that each entry is judged alone,
 * so one bad value does not cost the others. The link builders here rely on the host having been
 * checked during loading, and encode only the application id themselves.
 */
#include "services/game_settings.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/template/loader.h"
#include "platform/files.h"

namespace qw {

namespace {

// A host name: letters, digits, dots and dashes, nothing that could add a
// path, a port, a user or a query to the link.
bool plainHost(const std::string& s) {
    // The unsigned char matters: isalnum is undefined for negative values, which a plain char can
    // hold for bytes from 0x80 up. "play.google.com:80" fails at the colon, "play.google.com/x" at
    // the slash.
    if (s.empty() || s.size() > 253) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    return true;
}

// An https or http address without spaces or control characters.
bool webAddress(const std::string& s) {
    if (s.rfind("https://", 0) != 0 && s.rfind("http://", 0) != 0) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// A day of play is the longest wait that still means something.
template <class Complain>
void readPacing(const nlohmann::json& p, PacingSettings& out, Complain&& complain) {
    if (!p.is_object()) {
        complain("ads.interstitials must be an object; keeping a " + std::to_string(int(out.minIntervalSeconds)) +
                 " s interval after " + std::to_string(out.solvesBeforeFirst) + " puzzles");
        return;
    }
    if (p.contains("minIntervalSeconds")) {
        const auto& v = p["minIntervalSeconds"];
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 86400) out.minIntervalSeconds = v.get<double>();
        else complain("ads.interstitials.minIntervalSeconds must be a number of seconds from 0 to 86400; keeping " +
                      std::to_string(int(out.minIntervalSeconds)));
    }
    if (p.contains("solvesBeforeFirst")) {
        const auto& v = p["solvesBeforeFirst"];
        // The range is tested as long long before the cast to int, so a huge number is refused
        // rather than cut down to a small one. A value written as 3.0 is no integer to the JSON
        // library and is refused too.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1000)
            out.solvesBeforeFirst = static_cast<int>(v.get<long long>());
        else complain("ads.interstitials.solvesBeforeFirst must be a whole number from 0 to 1000; keeping " +
                      std::to_string(out.solvesBeforeFirst));
    }
}

}  // namespace

std::string percentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half of the byte gives the first digit, the low half the second: '&' is
            // 0x26, so 2 and 6 give "%26". Text in UTF-8 is encoded byte by byte, and the unsigned
            // char keeps both table indexes within 0 to 15.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string storePageUrl(const std::string& scheme, const std::string& host, const std::string& applicationId) {
    // Scheme and host go in as they are, so the host must already be a plain one. An id "a&b" ends
    // the link as "id=a%26b" and cannot start a second parameter.
    return scheme + "://" + host + "/store/apps/details?id=" + percentEncode(applicationId);
}

GameSettings loadGameSettings(const std::string& file, Log& log) {
    GameSettings s;
    auto complain = [&](const std::string& what) { log.warning("settings: " + file + ": " + what); };
    const FileText text = readFile(file, FileKind::Settings);
    if (!text) {
        complain("cannot be read (" + text.reason() + "); using the built-in defaults (test ad units, test mode on)");
        return s;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.text);
    } catch (const nlohmann::json::exception& e) {
        // A parse error, or a number too large for a double (1e400).
        complain(std::string("is not valid JSON (") + e.what() + "); using the built-in defaults");
        return s;
    }
    if (!j.is_object()) {
        complain("is not a JSON object; using the built-in defaults");
        return s;
    }
    // Copies a text entry into out. An absent key is silent and leaves out alone; an empty text or
    // another type leaves it alone too, but with a warning that quotes the value kept.
    auto text_ = [&](const nlohmann::json& from, const char* key, const std::string& where, std::string& out) {
        if (!from.contains(key)) return;
        if (from[key].is_string() && !from[key].get<std::string>().empty()) out = from[key].get<std::string>();
        else complain(where + key + " must be a non-empty text; keeping " + (out.empty() ? "none" : "\"" + out + "\""));
    };
    if (j.contains("ads")) {
        const auto& a = j["ads"];
        if (!a.is_object()) {
            complain("ads must be an object; keeping the test ad units");
        } else {
            text_(a, "appId", "ads.", s.adAppId);
            text_(a, "bannerId", "ads.", s.adBannerId);
            text_(a, "rewardedVideoId", "ads.", s.adRewardedVideoId);
            text_(a, "onLoadingId", "ads.", s.onLoadingId);
            text_(a, "onGameCompleteId", "ads.", s.onGameCompleteId);
            text_(a, "onSettingsId", "ads.", s.onSettingsId);
            if (a.contains("testMode")) {
                if (a["testMode"].is_boolean()) s.testMode = a["testMode"].get<bool>();
                else complain("ads.testMode must be true or false; keeping true");
            }
            if (a.contains("interstitials")) readPacing(a["interstitials"], s.interstitials, complain);
        }
    }
    // Works on a copy, so a host that fails plainHost never reaches s and the warning can still
    // name the default. With no entry the copy is the default itself, which passes without a
    // message.
    std::string host = s.storeWebHost;
    text_(j, "storeWebHost", "", host);
    if (plainHost(host)) s.storeWebHost = host;
    else complain("storeWebHost must be a plain host name (letters, digits, dots, dashes); keeping " + s.storeWebHost);
    // Empty or absent: the page shipped with the game.
    if (j.contains("privacyPolicyUrl")) {
        const auto& v = j["privacyPolicyUrl"];
        if (v.is_string() && (v.get<std::string>().empty() || webAddress(v.get<std::string>())))
            s.privacyPolicyUrl = v.get<std::string>();
        else
            complain("privacyPolicyUrl must be empty or an https:// or http:// address without spaces; "
                     "showing the page shipped with the game");
    }
    if (j.contains("rateUsEvery")) {
        const auto& v = j["rateUsEvery"];
        if (v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 1000)
            s.rateUsEvery = static_cast<int>(v.get<long long>());
        else
            complain("rateUsEvery must be a whole number of puzzles from 1 to 1000; keeping " +
                     std::to_string(s.rateUsEvery));
    }
    return s;
}

// The resource comes without folder or extension: "settings" in the folder "assets" becomes
// "assets/settings.json". A scene without templates reads from the current folder.
GameSettings loadGameSettings(Scene& scene, const std::string& resource) {
    std::string dir = scene.templates() ? scene.templates()->assetsDir() : std::string(".");
    if (dir.empty() || dir.back() != '/') dir += '/';  // the folder's own separator, not a second one in messages
    return loadGameSettings(dir + resource + ".json", scene.log());
}

}  // namespace qw
