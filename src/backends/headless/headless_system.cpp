/*
 * Stands in for the desktop's services with a clock kept as seconds since midnight and a log of
 * requested links.
 */
#include "backends/headless/headless_system.h"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {

constexpr double kDay = 24 * 60 * 60;

// Brings any count of seconds into [0, 86400): 90000 becomes 3600, and -30 becomes 86370.
double wrapDay(double seconds) {
    double s = std::fmod(seconds, kDay);
    if (s < 0) s += kDay;
    return s >= kDay ? 0 : s;  // fmod of a tiny negative can round up to a whole day
}

}  // namespace

HeadlessSystemServices::HeadlessSystemServices(std::string dataPath, std::string applicationId)
    : dataPath_(withTrailingSeparator(std::move(dataPath))),
      applicationId_(applicationId.empty() ? kDefaultApplicationId : std::move(applicationId)) {}

bool HeadlessSystemServices::openURL(const std::string& url) {
    // Recorded before the scheme is checked, so refused links are listed too.
    openedUrls.push_back(url);
    const std::string scheme = linkScheme(url);
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
        if (log) log->warning("system: could not open " + url + " (nothing here opens " + scheme + ": links)");
        return false;
    }
    if (!launchSucceeds && log) log->warning("system: could not open " + url + " (this run's system refuses links)");
    return launchSucceeds;
}

LocalTime HeadlessSystemServices::localTime() const {
    // Fractions are dropped: 36600.9 gives 36600, which reads 10:10:00.
    const int whole = static_cast<int>(std::floor(secondsOfDay_));
    return {whole / 3600, whole / 60 % 60, whole % 60};
}

void HeadlessSystemServices::setLocalTime(int hour, int minute, int second) {
    // Replaces the whole clock, including any fraction of a second that advance() had built up.
    secondsOfDay_ = wrapDay(hour * 3600.0 + minute * 60.0 + second);
}

void HeadlessSystemServices::advance(double seconds) { secondsOfDay_ = wrapDay(secondsOfDay_ + seconds); }

}  // namespace qw
