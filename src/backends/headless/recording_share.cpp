/*
 * Keeps each share, made or not, and answers with the result the test chose.
 */
#include "backends/headless/recording_share.h"

namespace qw {

bool RecordingShareSheet::share(const SharePayload& payload) {
    shared.push_back(payload);
    return succeeds;
}

void RecordingShareSheet::notShared(const std::string& why, bool noRoom) {
    notMade.push_back((noRoom ? "no room: " : "") + why);
}

}  // namespace qw
