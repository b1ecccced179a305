// Asking again for an ad whose load failed or came back empty (a phone
// briefly offline, a network with nothing to give): after 2 s of game time,
// then 4, 8, 16 and 32 s, then every 60 s; a load that brings an ad starts
// the count over. One of these for each ad the facade keeps.
#pragma once

namespace qw {

class LoadRetry {
public:
    static constexpr double kFirstSeconds = 2;
    static constexpr double kLongestSeconds = 60;

    // A load went out; its answer is not in yet.
    void asked();
    // It came back empty: returns how long to wait before asking again.
    double failed(double now);
    // It brought an ad.
    void loaded();

    // A load is out and has not answered.
    bool out() const { return out_; }
    // A retry is waiting for its time.
    bool waiting() const { return at_ >= 0; }
    bool due(double now) const { return waiting() && now + 1e-6 >= at_; }
    // Neither out nor waiting: nothing will ask unless someone does.
    bool idle() const { return !out_ && !waiting(); }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
    bool out_ = false;
    double at_ = -1;  // game time of the next ask; < 0 none
};

}  // namespace qw
