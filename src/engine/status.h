// What a step that may go wrong hands back: nothing when it went well, else
// one line saying what went wrong, for a message that adds where. It cannot
// be dropped unread, and success is never an empty text a caller must know of.
#pragma once

#include <string>
#include <utility>

namespace qw {

class [[nodiscard]] Status {
public:
    Status() = default;  // it went well
    static Status failed(std::string why) {
        Status s;
        s.why_ = why.empty() ? std::string("failed") : std::move(why);
        return s;
    }

    bool ok() const { return why_.empty(); }
    explicit operator bool() const { return ok(); }
    // What went wrong; "" when it went well.
    const std::string& why() const { return why_; }
    // The same failure with `where` in front ("item 2: "); a success stays one.
    Status within(const std::string& where) const { return ok() ? Status{} : failed(where + why_); }

private:
    std::string why_;
};

inline Status fail(std::string why) { return Status::failed(std::move(why)); }

}  // namespace qw
