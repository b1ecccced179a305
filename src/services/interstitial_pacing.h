// When an interstitial may come: only at a break of play (the player leaving a
// completion panel, opening the menu), one a break at most, none before the
// player has solved a few puzzles, none until a stretch of play has passed
// since the last one closed, and never over another ad or a dialog of the
// game. Bookkeeping only: the ads facade tells it the game time played and
// what came and went, and keeps its one number in the store.
#pragma once

#include <optional>

namespace qw {

struct PacingSettings {
    double minIntervalSeconds = 90;  // of play, from one interstitial closing to the next opening
    int solvesBeforeFirst = 3;       // puzzles solved before the first interstitial of an install
};

class InterstitialPacing {
public:
    // Why a placement shows nothing; None: it may show.
    enum class Hold { None, TooFewSolves, TooSoon, OnePerBreak, Covered };

    explicit InterstitialPacing(PacingSettings settings = {}) : settings_(settings) {}
    const PacingSettings& settings() const { return settings_; }

    // Seconds of play since the last interstitial closed, as kept between
    // runs; none when this install has not shown one yet.
    void restore(std::optional<double> playedSinceLast) { sinceLast_ = playedSinceLast; }
    std::optional<double> playedSinceLast() const { return sinceLast_; }

    // Game time that passed, in seconds. It counts from the last close on,
    // never while an interstitial is up.
    void played(double seconds);
    // The player reached a new break: it may have its one interstitial.
    void beginBreak() { shownThisBreak_ = false; }
    // `solved`: puzzles solved in this install; `covered`: another ad or a
    // dialog of the game is up (an interstitial never goes over or under one).
    Hold hold(int solved, bool covered) const;
    void shown();
    void closed();
    bool up() const { return up_; }

    // A word for the debug log.
    static const char* why(Hold hold);

private:
    PacingSettings settings_;
    std::optional<double> sinceLast_;
    bool up_ = false;
    bool shownThisBreak_ = false;
};

}  // namespace qw
