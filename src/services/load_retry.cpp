/*
 * Works out the wait before the next load of an ad from the failures in a row.
 */
#include "services/load_retry.h"

#include <algorithm>

namespace qw {

void LoadRetry::asked() {
    out_ = true;
    at_ = -1;
}

double LoadRetry::failed(double now) {
    out_ = false;
    double wait = kFirstSeconds;
    // After five failures the doubling reaches 64, which is cut to 60; stopping there keeps the
    // wait bounded however many failures follow.
    for (int i = 0; i < failures_ && wait < kLongestSeconds; ++i) wait *= 2;
    wait = std::min(wait, kLongestSeconds);
    ++failures_;
    at_ = now + wait;
    return wait;
}

void LoadRetry::loaded() {
    out_ = false;
    at_ = -1;
    failures_ = 0;
}

}  // namespace qw
