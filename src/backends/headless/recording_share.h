// Headless share sheet: records every payload it is handed, for tests and
// scripted playthroughs to check.
#pragma once

#include <vector>

#include "platform/share.h"

namespace qw {

class RecordingShareSheet : public ShareSheet {
public:
    RecordingShareSheet() = default;

    bool share(const SharePayload& payload) override;

    std::vector<SharePayload> shared;  // in order, whatever share answered
    bool succeeds = true;              // what share answers
};

}  // namespace qw
