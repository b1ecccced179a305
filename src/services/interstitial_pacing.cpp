/*
 * Decides whether an interstitial may show from three pieces of state: one being up, one already
 * shown in this break, and the play time since the last close.
 */
#include "services/interstitial_pacing.h"

namespace qw {

void InterstitialPacing::played(double seconds) {
    // Until a first interstitial has closed, or a stored time is restored, there is no clock to
    // advance. Written as !(seconds > 0), the test also drops NaN.
    if (up_ || !sinceLast_ || !(seconds > 0)) return;
    *sinceLast_ += seconds;
}

InterstitialPacing::Hold InterstitialPacing::hold(int solved, bool covered) const {
    if (up_ || covered) return Hold::Covered;
    if (shownThisBreak_) return Hold::OnePerBreak;
    if (solved < settings_.solvesBeforeFirst) return Hold::TooFewSolves;
    // A hair of rounding in the summed frames must not hold one back a whole break.
    if (sinceLast_ && *sinceLast_ + 1e-6 < settings_.minIntervalSeconds) return Hold::TooSoon;
    return Hold::None;
}

void InterstitialPacing::shown() {
    up_ = true;
    shownThisBreak_ = true;
}

void InterstitialPacing::closed() {
    // A close without a matching shown must not set the clock back to zero.
    if (!up_) return;
    up_ = false;
    sinceLast_ = 0.0;
}

const char* InterstitialPacing::why(Hold hold) {
    switch (hold) {
        case Hold::None: return "may show";
        case Hold::TooFewSolves: return "too few puzzles solved yet";
        case Hold::TooSoon: return "too soon after the last one";
        case Hold::OnePerBreak: return "this break has had one";
        case Hold::Covered: return "an ad or a dialog is up";
    }
    return "?";
}

}  // namespace qw
