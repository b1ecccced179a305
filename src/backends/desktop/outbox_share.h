// Desktop share sheet: there is no system dialog, so a shared file is copied
// into <data>/outbox/ under a name that begins with the time (a saved
// screenshot's own name already does), with a .txt beside it that holds the
// subject and text. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/log.h"
#include "platform/share.h"

namespace qw {

class OutboxShareSheet : public ShareSheet {
public:
    // dataPath: the persistent data folder; the outbox is made inside it when needed.
    OutboxShareSheet(Log& log, std::string dataPath);

    // False, with one log line, when the file is missing, not a regular file
    // or cannot be copied; an empty file name shares the text alone.
    bool share(const SharePayload& payload) override;
    void notShared(const std::string& why, bool noRoom) override;

    const std::string& outboxPath() const { return outbox_; }
    // Told where each delivered share went (the copy, or the note of a text alone).
    std::function<void(const std::string& where)> onDelivered;
    // Told of each share that did not reach the outbox, why (for the log's
    // reader) and whether the disk is full (which the player is told as such).
    std::function<void(const std::string& why, bool noRoom)> onRefused;

private:
    Log& log_;
    std::string outbox_;  // ends with a separator
};

}  // namespace qw
