// Share sheet: a file, a subject and a text handed to the system's share
// dialog. Desktop: written to an outbox folder; headless: recorded.
#pragma once

#include <string>

namespace qw {

struct SharePayload {
    std::string file;
    std::string subject;
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual bool share(const SharePayload& payload) = 0;
    // What the game meant to share could not be made (its picture could not
    // be written): a sheet that tells the player of a share tells of this
    // too. `noRoom`: the storage is full.
    virtual void notShared(const std::string& why, bool noRoom) {
        (void)why;
        (void)noRoom;
    }
};

}  // namespace qw
