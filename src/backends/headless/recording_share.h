// Headless share sheet: records every payload it is handed, for tests and
// scripted playthroughs to check.
#pragma once

#include <string>
#include <vector>

#include "platform/share.h"

namespace qw {

class RecordingShareSheet : public ShareSheet {
public:
    RecordingShareSheet() = default;

    bool share(const SharePayload& payload) override;
    void notShared(const std::string& why, bool noRoom) override;

    std::vector<SharePayload> shared;  // in order, whatever share answered
    bool succeeds = true;              // what share answers
    std::vector<std::string> notMade;  // each share the game could not make, why ("no room: " first when full)
};

}  // namespace qw
