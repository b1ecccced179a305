/*
 * Stores each payload before answering with the preset result.
 */
#include "backends/headless/recording_share.h"

namespace qw {

bool RecordingShareSheet::share(const SharePayload& payload) {
    shared.push_back(payload);
    return succeeds;
}

}  // namespace qw
