// What the player has done, as the store keeps it: the puzzle being played,
// which puzzles are open and solved, and which hints were paid for. The one
// place that knows these rules; the game manager, the hints and the gallery
// ask it. A plain object over the scene's store: make one where it is needed.
#pragma once

#include <string>

namespace qw {

class Scene;

// "LEVELS/P" followed by n: where puzzle n's template is.
std::string puzzleResourcePath(int n);

class Progress {
public:
    explicit Progress(Scene& scene) : scene_(scene) {}

    // The puzzles in the game: one for each row of the catalogue it plays.
    int count() const;
    // Puzzle n is in the game: 1 to count(), and its template is there.
    bool exists(int n) const;

    // The puzzle to play: the stored "PuzzleNumber", brought to the nearest
    // puzzle of the game (an old or edited store may hold any number).
    int current() const;
    // Stores n as the puzzle to play; a number that is not a puzzle of the
    // game is refused with a log line, so none is ever stored.
    void setCurrent(int n);
    // The puzzle after the current one becomes current, and open; false, with
    // nothing changed, when the current one is the last.
    bool advance();

    bool isUnlocked(int n) const;
    bool isSolved(int n) const;
    // Puzzle n is solved now: its flag, the next puzzle's unlock (none after
    // the last) and its first solve record, counting the hint bought for it.
    void markSolved(int n);

    // A hint paid for stays paid for: showing it again costs nothing.
    bool hintBought(int n) const;
    void buyHint(int n);

private:
    Scene& scene_;
};

}  // namespace qw
