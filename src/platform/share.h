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
};

}  // namespace qw
